/*
 * Checks how cBCStation turns stored codes into display texts, letters and colours, and how it
 * turns text or a station name back into a code. Each table-driven test is a pair: a _data slot
 * fills the rows, and the slot with the same base name runs once per row and fetches the columns
 * by name and type. The other slots follow a single station through defaults and successive
 * changes. Stations are local to the test functions, so no row inherits state from an earlier one.
 */
#include "TestSupport.h"
#include "model/cBCStation.h"

#include <QtTest>

// Qt Test finds the tests through the meta-object, so they have to stay private slots, and
// renaming one half of a _data pair breaks the link between rows and test.
class TestValueSets : public QObject {
    Q_OBJECT
private slots:
    // Qt Test reserves this name and runs the slot once, before the first test.
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    // Case is ignored and both words and single letters are accepted, with "M" and "c" both giving
    // 3. Input is not trimmed: " H" gives 0, the same result as empty or unknown text.
    void stringToPolarisation_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::newRow("h lower") << "h" << 1;
        QTest::newRow("HORIZONTAL") << "HORIZONTAL" << 1;
        QTest::newRow("Vertical") << "Vertical" << 2;
        QTest::newRow("v") << "v" << 2;
        QTest::newRow("Mixed") << "Mixed" << 3;
        QTest::newRow("M") << "M" << 3;
        QTest::newRow("c lower") << "c" << 3;
        QTest::newRow("leading blank") << " H" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("other") << "X" << 0;
    }
    void stringToPolarisation() {
        QFETCH(QString, text);
        QFETCH(int, code);
        QCOMPARE(cBCStation::StringToPolarisation(text), code);
    }

    // Codes outside 1 to 3 give an empty text but a single blank as the character, so the two
    // results differ for 0 and 4.
    void polarisationTexts_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("character");
        QTest::newRow("none") << 0 << "" << " ";
        QTest::newRow("horizontal") << 1 << "Horizontal" << "H";
        QTest::newRow("vertical") << 2 << "Vertical" << "V";
        QTest::newRow("mixed") << 3 << "Mixed" << "M";
        QTest::newRow("four") << 4 << "" << " ";
    }
    void polarisationTexts() {
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(QString, character);
        cBCStation s;
        s.setPolarisation(code);
        QCOMPARE(s.PolarisationToString(), text);
        QCOMPARE(s.PolarisationToString(code), text);
        QCOMPARE(s.PolarisationToChar(), character);
    }

    // Codes 8, 9 and above share the letter "U", so a letter cannot always be turned back into its
    // code. Above 9 the text is empty while the letter stays "U".
    void status_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("character");
        QTest::newRow("0") << 0 << "On-air" << "O";
        QTest::newRow("1") << 1 << "Planned and coordinated" << "C";
        QTest::newRow("2") << 2 << "Planned but not coordinated" << "I";
        QTest::newRow("3") << 3 << "Suppressed" << "S";
        QTest::newRow("4") << 4 << "Temporary" << "T";
        QTest::newRow("5") << 5 << "Published" << "P";
        QTest::newRow("6") << 6 << "Recorded" << "R";
        QTest::newRow("7") << 7 << "Notified" << "N";
        QTest::newRow("8") << 8 << "Other" << "U";
        QTest::newRow("9") << 9 << "Unknown" << "U";
        QTest::newRow("10") << 10 << "" << "U";
        QTest::newRow("12") << 12 << "" << "U";
    }
    void status() {
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(QString, character);
        cBCStation s;
        QCOMPARE(s.StatusToString(code), text);
        QCOMPARE(s.StatusToChar(code), character);
        s.setAssignmentStatus(code);
        // A negative argument selects the stored status. In row 3, -1 gives "Suppressed" and -5
        // gives "S", both from the value just set.
        QCOMPARE(s.StatusToString(-1), text);
        QCOMPARE(s.StatusToChar(-5), character);
    }

    // A new station reads "Undefined", which differs from code 0, "In-use". Unknown codes give an
    // empty string.
    void recordType() {
        cBCStation s;
        QCOMPARE(s.TypeToString(), QStringLiteral("Undefined"));
        QCOMPARE(s.TypeToString(0), QStringLiteral("In-use"));
        QCOMPARE(s.TypeToString(1), QStringLiteral("Licensed"));
        QCOMPARE(s.TypeToString(2), QStringLiteral("International"));
        QCOMPARE(s.TypeToString(5), QString());
        QCOMPARE(s.TypeToString(10), QString());
    }

    void content() {
        cBCStation s;
        QCOMPARE(s.Content(), -1);
        QCOMPARE(s.ContentToString(), QString());
        QCOMPARE(s.ContentToString(6), QStringLiteral("BBC Nan Gaidheal"));
        QCOMPARE(s.ContentToString(13), QStringLiteral("Independent Local Radio"));
        QCOMPARE(s.ContentToString(14), QString());
        s.setStationName(QStringLiteral("classic fm"));
        s.NameToContent();
        QCOMPARE(s.Content(), 11);
        // The station still holds content 11 here, so the -1 below shows that a name without a
        // match clears the old value. The whole name must match, ignoring case: "classic fm" is
        // found, "Classic FM 2" is not.
        s.setStationName(QStringLiteral("Classic FM 2"));
        s.NameToContent();
        QCOMPARE(s.Content(), -1);
        s.setStationName(QStringLiteral("BBC Radio 1"));
        s.NameToContent();
        QCOMPARE(s.Content(), 0);
    }

    // Several sources share a colour, for example 5, 6 and 7, so a colour does not identify its
    // source. Unknown codes put their number into the text, while -1 has its own wording.
    void dataSource_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("colour");
        QTest::newRow("-2") << -2 << "Unrecognised (-2)" << 0;
        QTest::newRow("-1") << -1 << "Undefined" << 0;
        QTest::newRow("0") << 0 << "User defined" << 0;
        QTest::newRow("1") << 1 << "ATDI Station2" << 255;
        QTest::newRow("2") << 2 << "EBU LEGBAC binary" << 65535;
        QTest::newRow("3") << 3 << "StatList" << 16776960;
        QTest::newRow("4") << 4 << "LEGBAC ASCII" << 16512;
        QTest::newRow("5") << 5 << "TechReg licensed" << 49151;
        QTest::newRow("6") << 6 << "TechReg commissioned" << 49151;
        QTest::newRow("7") << 7 << "TechReg RTPG" << 49151;
        QTest::newRow("8") << 8 << "SBS" << 16711935;
        QTest::newRow("9") << 9 << "BRIFIC" << 65280;
        QTest::newRow("10") << 10 << "eNotice" << 65280;
        QTest::newRow("11") << 11 << "Wiesbaden 95" << 4227327;
        QTest::newRow("12") << 12 << "Chester 97" << 16711680;
        QTest::newRow("13") << 13 << "LS Telcom CHIRplus_BC" << 255;
        QTest::newRow("14") << 14 << "Unrecognised (14)" << 0;
    }
    void dataSource() {
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(int, colour);
        cBCStation s;
        s.setSource(code);
        QCOMPARE(s.GetDataSourceString(), text);
        QCOMPARE(s.GetDataSourceColour(), colour);
        // The second station has no source set, so its results must come from the argument.
        // Negative codes are checked only through the stored source.
        if (code >= 0) {
            cBCStation other;
            QCOMPARE(other.GetDataSourceString(code), text);
            QCOMPARE(other.GetDataSourceColour(code), colour);
        }
    }
    void ownColourWins() {
        cBCStation s;
        QCOMPARE(s.GetDataSourceString(), QStringLiteral("User defined"));
        s.setColour(255);
        QCOMPARE(s.GetDataSourceColour(9), 255);
        // Zero counts as a colour of its own: the result is 0, not the 65280 that source 9 gives
        // in the table above.
        s.setColour(0);
        QCOMPARE(s.GetDataSourceColour(9), 0);
    }

    void codes_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("update");
        QTest::addColumn<QString>("plan");
        QTest::newRow("a") << "a" << "Addition" << "";
        QTest::newRow("m lower") << "m" << "Modification" << "";
        QTest::newRow("S") << "S" << "Suppression" << "";
        QTest::newRow("X") << "X" << "" << "";
        QTest::newRow("1") << "1" << "" << "GE84 Plan";
        QTest::newRow("2") << "2" << "" << "Appendix 11";
        QTest::newRow("0") << "0" << "" << "";
        QTest::newRow("3") << "3" << "" << "";
        QTest::newRow("empty") << "" << "" << "";
    }
    void codes() {
        QFETCH(QString, code);
        QFETCH(QString, update);
        QFETCH(QString, plan);
        cBCStation s;
        // The same string goes into both fields, so each row also checks that a code known to one
        // lookup gives empty text in the other, as "1" does for the update code.
        s.setUpdateCode(code);
        s.setPLANAPDX(code);
        QCOMPARE(s.UpdateCodeToString(), update);
        QCOMPARE(s.PLANAPDXToString(), plan);
    }
};

// Provides a main() with a QCoreApplication, so the tests run without a display. The moc include
// after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestValueSets)
#include "tst_valuesets.moc"
