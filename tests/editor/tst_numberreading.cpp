#include "TestSupport.h"
#include "editor/mFormNumbers.h"
#include "editor/mPatternRules.h"
#include "model/mConvert.h"

#include <QtTest>

#include <clocale>
#include <limits>
#include <optional>

namespace {

using Points = QList<cAntennaPattern::Point>;

constexpr double kInf = std::numeric_limits<double>::infinity();

// Sets the C library's locale (and Qt's default) for the lifetime of the
// guard; `set` is false where the system lacks the locale.
class CLocaleGuard {
public:
    explicit CLocaleGuard(const char* name)
        : m_Previous(std::setlocale(LC_ALL, nullptr)), m_Qt(QLocale(QString::fromLatin1(name))) {
        set = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~CLocaleGuard() { std::setlocale(LC_ALL, m_Previous.constData()); }
    bool set = false;

private:
    QByteArray m_Previous;
    TestSupport::LocaleGuard m_Qt;
};

} // namespace

Q_DECLARE_METATYPE(std::optional<double>)

// Every reader of a typed or stored number reads the same text to the same
// value under every locale: the station file's fields (the leading number),
// the number boxes of both forms, and the lines of the antenna pattern list.
class TestNumberReading : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    void readers_data() {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("leading");
        // What a box reads; no value for a text it refuses. A pattern line
        // "10 <text>" reads the same loss, or is named as unread.
        QTest::addColumn<std::optional<double>>("box");
        const std::optional<double> refused;
        for (const QByteArray& locale : {QByteArray("C"), QByteArray("de_DE.UTF-8")}) {
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow((locale + ": " + name).constData());
            };
            row("point first") << locale << ".5" << 0.5 << std::optional(0.5);
            row("point last") << locale << "5." << 5.0 << std::optional(5.0);
            row("negative point first") << locale << "-.5" << -0.5 << std::optional(-0.5);
            row("comma first") << locale << ",5" << 0.0 << std::optional(0.5);
            row("comma decimal") << locale << "1,5" << 1.0 << std::optional(1.5);
            row("exponent") << locale << "2.5e1" << 25.0 << std::optional(25.0);
            row("too large") << locale << "1.5e400" << kInf << refused;
            row("too large negative") << locale << "-1.5e400" << -kInf << refused;
            row("too small") << locale << "1e-400" << 0.0 << std::optional(0.0);
            row("smallest held") << locale << "3e-324" << std::numeric_limits<double>::denorm_min()
                                 << std::optional(std::numeric_limits<double>::denorm_min());
            row("largest held") << locale << "1.7976931348623157e308" << std::numeric_limits<double>::max()
                                << std::optional(std::numeric_limits<double>::max());
            row("blanks around") << locale << " 5 " << 5.0 << std::optional(5.0);
            row("plus sign") << locale << "+5" << 5.0 << std::optional(5.0);
            row("bare exponent letter") << locale << "5e" << 5.0 << refused;
            row("point alone") << locale << "." << 0.0 << refused;
        }
    }
    void readers() {
        QFETCH(QByteArray, locale);
        QFETCH(QString, text);
        QFETCH(double, leading);
        QFETCH(std::optional<double>, box);
        const CLocaleGuard guard(locale.constData());
        if (!guard.set) QSKIP("The locale is not installed (scripts/setup makes it).");

        QCOMPARE(mConvert::LeadingNumber(text), leading);
        QCOMPARE(mFormNumbers::Number(text), box);

        mPatternRules::Plane plane = mPatternRules::Blank(0);
        mPatternRules::ListEdited(plane, QStringLiteral("0 1\n10 ") + text, false, 1);
        if (box) {
            QCOMPARE(mPatternRules::UnreadLines(plane), QList<int>());
            QCOMPARE(plane.Shown, (Points{{0, 1}, {10, *box}}));
        } else {
            QCOMPARE(mPatternRules::UnreadLines(plane), QList<int>{2});
        }
    }
};

QTEST_MAIN(TestNumberReading)
#include "tst_numberreading.moc"
