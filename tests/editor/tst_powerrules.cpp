#include "DraftText.h"
#include "EditorFixture.h"
#include "TestSupport.h"
#include "editor/mPowerRules.h"
#include "model/cBCStation.h"
#include "model/mGlobals.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

using mDraftValue::Number;
using mDraftValue::Source;
using mPowerRules::Powers;

int PolarisationOf(const QString& letter) {
    return letter == u"H"   ? bcpHorizontal
           : letter == u"V" ? bcpVertical
           : letter == u"M" ? bcpMixed
                            : bcpNone;
}

// "M 3 1 5.1": polarisation, H, V and total in dBkW ("-" for none).
void SetPowers(cBCStation& s, const QString& text) {
    const QStringList parts = text.split(u' ');
    const auto value = [](const QString& part) { return part == u"-" ? UnsetValue : part.toDouble(); };
    s.setPolarisation(PolarisationOf(parts[0]));
    s.setERPH(value(parts[1]));
    s.setERPV(value(parts[2]));
    s.setTotalERP(value(parts[3]));
}
std::unique_ptr<cBCStation> Record(const QString& text) {
    auto record = std::make_unique<cBCStation>();
    SetPowers(*record, text);
    return record;
}

// A record's stored powers in the form SetPowers takes.
QString StoredPowers(const cBCStation& s) {
    const char* letters = "-HVM";
    const auto value = [](double v) {
        return v > UnsetValue ? QString::number(v, 'g', 10) : QStringLiteral("-");
    };
    return QString(QLatin1Char(letters[s.Polarisation()])) + u' ' + value(s.ERPH()) + u' ' + value(s.ERPV()) +
           u' ' + value(s.Clone()->TotalERP());
}

QString Text(const Powers& p) {
    const char* letters = "-HVM";
    return QString(QLatin1Char(letters[p.Polarisation])) + u' ' + DraftText(p.H) + u' ' + DraftText(p.V) +
           u' ' + DraftText(p.Total);
}

// Edits, separated by ";": "H 20" / "V 4" / "T 8" typed ("H" alone empties
// the box), "pick V" a polarisation.
void Apply(Powers& powers, const Powers& loaded, const QString& edits) {
    for (const QString& edit : edits.split(u';', Qt::SkipEmptyParts)) {
        const QStringList parts = edit.trimmed().split(u' ');
        if (parts[0] == u"pick") {
            mPowerRules::PolarisationChosen(powers, PolarisationOf(parts[1]), loaded);
            continue;
        }
        const std::optional<double> value =
            parts.size() > 1 ? std::optional(parts[1].toDouble()) : std::nullopt;
        if (parts[0] == u"T")
            mPowerRules::TotalTyped(powers, value, value.has_value());
        else
            mPowerRules::PlaneTyped(powers, parts[0] == u"H" ? 0 : 1, value, value.has_value());
    }
}

} // namespace

// The rules of the polarisation, the plane powers and the total, over a
// table of records and edits with no window; and the power boxes typed into
// through the window.
class TestPowerRules : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }
    void cleanup() { g_PowerUnitIndex = 0; }

    void rules_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("edits");
        QTest::addColumn<QString>("expected");
        // The load.
        QTest::newRow("horizontal with its plane") << "H 10 - 10"
                                                   << ""
                                                   << "H 10 - 10";
        QTest::newRow("horizontal holding only a total") << "H - - 10"
                                                         << ""
                                                         << "H 10r - 10";
        QTest::newRow("mixed holding only a total: half each") << "M - - 6"
                                                               << ""
                                                               << "M 3r 3r 6";
        QTest::newRow("mixed with one plane is not filled") << "M 3 - 5"
                                                            << ""
                                                            << "M 3 - 5";
        QTest::newRow("no powers at all") << "M - - -"
                                          << ""
                                          << "M - - -";
        // Typing a plane.
        QTest::newRow("a plane typed moves the total to the sum") << "M 3 1 5.1"
                                                                  << "H 10"
                                                                  << "M 10u 1 10.5u";
        QTest::newRow("a lone plane gives its power") << "H 10 - 10"
                                                      << "H 12.25"
                                                      << "H 12.25u - 12.25u";
        QTest::newRow("a fill beside a typed plane becomes the user's") << "M - - 6"
                                                                        << "H 5"
                                                                        << "M 5u 3u 7.1u";
        QTest::newRow("an emptied plane leaves the total") << "M 3 1 5.1"
                                                           << "H"
                                                           << "M -u 1 5.1";
        // Typing the total.
        QTest::newRow("a total over a lone plane sets it") << "V - 10 10"
                                                           << "T 12"
                                                           << "V - 12u 12u";
        QTest::newRow("a total over filled planes refills them") << "M - - 6"
                                                                 << "T 10"
                                                                 << "M 7r 7r 10u";
        QTest::newRow("a total over no plane power fills the planes") << "V - - -"
                                                                      << "T 5"
                                                                      << "V - 5r 5u";
        QTest::newRow("a total over two planes moves both") << "M 10 10 13"
                                                            << "T 16"
                                                            << "M 13u 13u 16u";
        // The record's rule judges the sum in tenths: planes that sum to
        // 5.35 in full lie 0.042 from 5.308, but their tenths 5.4 do not.
        QTest::newRow("a total near their sum that its tenths miss moves both") << "M 2 2 5"
                                                                                << "T 5.35; T 5.308"
                                                                                << "M 2.298u 2.298u 5.308u";
        QTest::newRow("a total that is their sum moves nothing") << "M 10.75 10.25 13.5"
                                                                 << "T 13.5"
                                                                 << "M 10.75 10.25 13.5u";
        // The polarisation keeps the total the form shows.
        QTest::newRow("loaded mixed, then vertical") << "M 3 1 5.1"
                                                     << "pick V"
                                                     << "V 3 5.1u 5.1";
        QTest::newRow("fills stay fills") << "M - - 6"
                                          << "pick H"
                                          << "H 6r - 6";
        QTest::newRow("a typed total, then a polarisation") << "M 24 24 27"
                                                            << "pick H; H 30; pick V"
                                                            << "V 24 30u 30u";
        QTest::newRow("a plane brought back shares the total") << "V - 10 10"
                                                               << "pick M"
                                                               << "M 7u 7u 10";
        // Shares 3 dB below 10.24 sum to 10.3 in tenths: exact halves hold.
        QTest::newRow("a plane brought back shares a total in hundredths") << "V - 10.24 10.24"
                                                                           << "pick M"
                                                                           << "M 7.23u 7.23u 10.24";
        QTest::newRow("back on the record's polarisation and total, the record's planes") << "M 3 1 5.1"
                                                                                          << "pick V; pick M"
                                                                                          << "M 3 1 5.1";
        QTest::newRow("back on the record's polarisation with another total") << "M 3 1 5.1"
                                                                              << "pick V; T 8; pick M"
                                                                              << "M 5u 5u 8u";
        QTest::newRow("a fill typed total, then vertical") << "M - - 6"
                                                           << "T 10; pick V"
                                                           << "V - 10r 10u";
    }

    void rules() {
        QFETCH(QString, record);
        QFETCH(QString, edits);
        QFETCH(QString, expected);
        const Powers loaded = mPowerRules::Loaded(*Record(record));
        Powers powers = loaded;
        Apply(powers, loaded, edits);
        QCOMPARE(Text(powers), expected);
    }

    void typedPowers_data() {
        QTest::addColumn<QString>("record");
        // "H 13.35" typed and Tab ("H" empties), "pick M"; "dBW" first: the
        // window shows the powers in dBW.
        QTest::addColumn<QString>("edits");
        QTest::addColumn<QString>("refusal"); // the line of OK's refusal; empty: OK writes
        QTest::addColumn<QString>("written"); // the record after OK (as it was: not stamped)
        const QString mixed = QStringLiteral("M 10.75 10.25 13.5");
        // A text that is no number, or out of range, stays in its box; OK
        // names the box, and the record is unchanged.
        QTest::newRow("x in H") << mixed << "H x"
                                << "H ERP (dBkW): Enter a number between -40 and 40" << mixed;
        QTest::newRow("- in H") << mixed << "H -"
                                << "H ERP (dBkW): Enter a number between -40 and 40" << mixed;
        QTest::newRow(". in V") << mixed << "V ."
                                << "V ERP (dBkW): Enter a number between -40 and 40" << mixed;
        QTest::newRow("- in the total") << mixed << "T -"
                                        << "Total ERP (dBkW): Enter a number between -40 and 40" << mixed;
        QTest::newRow("1.2.3 in H") << mixed << "H 1.2.3"
                                    << "H ERP (dBkW): Enter a number between -40 and 40" << mixed;
        QTest::newRow("40.5 in V") << mixed << "V 40.5"
                                   << "V ERP (dBkW): Enter a value between -40 and 40" << mixed;
        // The value goes in as typed, in full.
        QTest::newRow("13.35 in H of a horizontal record") << "H 10 - 10"
                                                           << "H 13.35"
                                                           << ""
                                                           << "H 13.35 - 13.35";
        QTest::newRow("10.83 over 10.75 (shown 10.8)") << mixed << "H 10.83"
                                                       << ""
                                                       << "M 10.83 10.25 13.6";
        QTest::newRow("a total with more digits than shown, over planes it fits") << mixed << "T 13.54"
                                                                                  << ""
                                                                                  << "M 10.75 10.25 13.54";
        // Planes filled from the total follow it: the record keeps the total alone.
        QTest::newRow("a total finer than tenths over planes filled from the total") << "M - - 6"
                                                                                     << "T 4.041"
                                                                                     << ""
                                                                                     << "M - - 4.041";
        // Typed as the box shows a finer stored value, it is no edit; in
        // another text that reads so, it is written.
        QTest::newRow("10.8 over 10.75 (shown 10.8)") << mixed << "H 10.8"
                                                      << ""
                                                      << "M 10.75 10.25 13.5";
        QTest::newRow("10.80 over 10.75 (shown 10.8)") << mixed << "H 10.80"
                                                       << ""
                                                       << "M 10.8 10.25 13.5";
        QTest::newRow("10.0 over 10.04 (shown 10.0)") << "H 10.04 - 10.04"
                                                      << "H 10.0"
                                                      << ""
                                                      << "H 10.04 - 10.04";
        QTest::newRow("10 over 10.04 (shown 10.0)") << "H 10.04 - 10.04"
                                                    << "H 10"
                                                    << ""
                                                    << "H 10 - 10";
        // A fill typed as it shows is the user's, and the other fill with it.
        QTest::newRow("7 over a fill of 7.0") << "M - - 10"
                                              << "H 7"
                                              << ""
                                              << "M 7 7 10";
        // An emptied plane, then a polarisation of two planes: the planes
        // are the fills of the total, and OK writes no plane power.
        QTest::newRow("H emptied, then mixed") << "H 10 - 10"
                                               << "H; pick M"
                                               << ""
                                               << "M - - 10";
        // Mixed chosen over a total in hundredths: the planes share it as
        // the record's rule takes them.
        QTest::newRow("mixed chosen over a total in hundredths") << "V - 10.24 10.24"
                                                                 << "pick M"
                                                                 << ""
                                                                 << "M 7.229700043 7.229700043 10.24";
        // A total the typed-total rule keeps the planes under is one OK
        // writes: both judge the planes' sum in tenths (3.4 and 13.3).
        QTest::newRow("H -2.05, then a total its planes' tenths hold") << "M 2 2 5"
                                                                       << "H -2.05; T 3.37"
                                                                       << ""
                                                                       << "M -2.05 2 3.37";
        QTest::newRow("13.25 over planes of 10.3") << "M 10.3 10.3 13.3"
                                                   << "T 13.25"
                                                   << ""
                                                   << "M 10.3 10.3 13.25";
        // Typed in dBW as the box shows the record's power, it is the
        // record's power: no edit.
        QTest::newRow("32.1 dBW over H 2.1 dBkW") << "H 2.1 - 2.1"
                                                  << "dBW; H 32.1"
                                                  << ""
                                                  << "H 2.1 - 2.1";
        QTest::newRow("40.3 dBW over a total of 10.3 dBkW") << "M 7.3 7.3 10.3"
                                                            << "dBW; T 40.3"
                                                            << ""
                                                            << "M 7.3 7.3 10.3";
        QTest::newRow("32.15 dBW over H 2.1 dBkW") << "H 2.1 - 2.1"
                                                   << "dBW; H 32.15"
                                                   << ""
                                                   << "H 2.15 - 2.15";
    }

    void typedPowers() {
        QFETCH(QString, record);
        QFETCH(QString, edits);
        QFETCH(QString, refusal);
        QFETCH(QString, written);
        QStringList steps = edits.split(u';', Qt::SkipEmptyParts);
        if (!steps.isEmpty() && steps.first() == u"dBW") {
            g_PowerUnitIndex = 1;
            steps.removeFirst();
        }
        EditorFixture e;
        auto station = e.Add(1, QStringLiteral("Hilltop"));
        SetPowers(*station, record);
        station->setLastModifiedBy(QStringLiteral("HOST\\before"));
        const QString before = station->StationToString(false);
        e.Open(0);
        cRecordForm& f = e.form();
        QLineEdit* typedBox = nullptr;
        QString typed;
        for (const QString& edit : steps) {
            const QStringList parts = edit.trimmed().split(u' ');
            if (parts[0] == u"pick") {
                e.Focus(f.txtPolarisation);
                QVERIFY(f.cmbPolarisation->isVisible());
                const int item = f.cmbPolarisation->findText(
                    parts[1] == u"M" ? QStringLiteral("Mixed") : parts[1], Qt::MatchStartsWith);
                QVERIFY(item >= 0);
                f.cmbPolarisation->setCurrentIndex(item);
                emit f.cmbPolarisation->activated(item);
                e.Key(Qt::Key_Tab);
                continue;
            }
            typedBox = parts[0] == u"H" ? f.txtERPH : parts[0] == u"V" ? f.txtERPV : f.txtTotalERP;
            typed = parts.value(1);
            e.Focus(typedBox);
            if (typed.isEmpty())
                e.Key(Qt::Key_Delete);
            else
                QTest::keyClicks(typedBox, typed);
            e.Key(Qt::Key_Tab);
        }
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        if (refusal.isEmpty()) {
            QVERIFY2(!e.window.isVisible(), qPrintable(e.ui.Messages.join(u'\n')));
            QCOMPARE(StoredPowers(*station), written);
            // Powers as the record holds them are no edit: nothing written, no stamp.
            QCOMPARE(station->StationToString(false) == before, written == record);
            return;
        }
        QVERIFY(e.window.isVisible());
        QCOMPARE(e.ui.Messages.size(), 1);
        QVERIFY2(e.ui.Messages[0].split(u'\n').contains(refusal), qPrintable(e.ui.Messages[0]));
        // The box keeps what was typed, every character of it.
        QCOMPARE(typedBox->text(), typed);
        QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
        QCOMPARE(station->StationToString(false), before);
    }

    void fromUnit_data() {
        QTest::addColumn<double>("shown");
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("power");
        // The decimal shown less the offset, read once: the double nearest
        // to it, where subtracting doubles misses by a last bit.
        QTest::newRow("32.1 dBW") << 32.1 << 30.0 << 2.1;
        QTest::newRow("40.3 dBW") << 40.3 << 30.0 << 10.3;
        QTest::newRow("32.15 dBW") << 32.15 << 30.0 << 2.15;
        QTest::newRow("-10.5 dBW") << -10.5 << 30.0 << -40.5;
        QTest::newRow("dBkW as shown") << 2.1000000000000014 << 0.0 << 2.1000000000000014;
    }

    void fromUnit() {
        QFETCH(double, shown);
        QFETCH(double, offset);
        QFETCH(double, power);
        const double got = mPowerRules::FromUnit(shown, offset);
        QVERIFY2(got == power, qPrintable(QString::number(got, 'g', 17)));
    }

    // What OK writes for a plane: the user's value, none for a fill, else
    // the record's.
    void written() {
        QCOMPARE(mPowerRules::Written({10.75, Source::User}, 3), 10.75);
        QCOMPARE(mPowerRules::Written({3, Source::Rule}, 3), double(UnsetValue));
        QCOMPARE(mPowerRules::Written({8, Source::Record}, 3), 3.0);
    }
};

QTEST_MAIN(TestPowerRules)
#include "tst_powerrules.moc"
