/*
 * Defines an exception that carries a number, a description and an optional source, with factories
 * for common runtime errors. The description is also kept as UTF-8 so that what() can return a
 * plain pointer without converting or failing.
 */
#pragma once

#include <QString>
#include <exception>

// A failure raised by lower code and reported by the caller's own handler,
// carrying a number and a description as the log shows them.
class AppError : public std::exception {
public:
    // m_What reads the member m_Description, since the parameter has been moved from. Members are
    // initialised in the order of declaration, so m_Description must stay declared before m_What.
    AppError(long number, QString description, QString source = QString())
        : m_Number(number), m_Description(std::move(description)), m_Source(std::move(source)),
          m_What(m_Description.toUtf8()) {}

    long Number() const { return m_Number; }
    const QString& Description() const { return m_Description; }
    const QString& Source() const { return m_Source; }
    const char* what() const noexcept override { return m_What.constData(); }

    static AppError InvalidArgument() { return AppError(5, QStringLiteral("Invalid procedure call or argument")); }
    static AppError Overflow() { return AppError(6, QStringLiteral("Overflow")); }
    static AppError DivisionByZero() { return AppError(11, QStringLiteral("Division by zero")); }
    static AppError SubscriptOutOfRange() { return AppError(9, QStringLiteral("Subscript out of range")); }
    static AppError TypeMismatch() { return AppError(13, QStringLiteral("Type mismatch")); }
    static AppError InvalidUseOfNull() { return AppError(94, QStringLiteral("Invalid use of Null")); }

private:
    long m_Number;
    QString m_Description;
    QString m_Source;
    QByteArray m_What;
};
