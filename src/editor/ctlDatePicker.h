#pragma once

#include <QDate>
#include <QWidget>

#include <optional>

class QCheckBox;
class QDateEdit;

// A date picker that may hold no date: a check box in front of the date
// ("DD/MM/YYYY" whatever the locale); clear means no date.
class ctlDatePicker : public QWidget {
    Q_OBJECT
public:
    explicit ctlDatePicker(QWidget* parent = nullptr);

    std::optional<QDate> Value() const;
    // Nothing or an invalid date clears the picker, which then shows
    // today's date greyed (ticking its box gives that date).
    void setValue(const std::optional<QDate>& value);
    // The date as "DD/MM/YYYY"; empty when there is none.
    QString DateText() const;

    QCheckBox* CheckBox() const { return m_Check; }
    QDateEdit* DateEdit() const { return m_Date; }

signals:
    // The user or the program changed the date or its presence.
    void ValueChanged();

private:
    QCheckBox* m_Check;
    QDateEdit* m_Date;
};
