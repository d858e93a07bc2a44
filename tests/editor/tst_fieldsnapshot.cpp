/*
 * Checks a text form of a screen's controls, one CR LF-ended line per property with its name,
 * index, property and value. Expected texts are written out as literals and then read back, so
 * writer and reader are tested against the format and not just against each other. The same lines
 * feed the tests of control order and of which controls get painted when two texts differ. Smaller
 * tests cover values with their own inner syntax: held numbers and country states. The helpers at
 * the top build and compare lines; apart from the shared environment set up first, no test relies
 * on another.
 */
#include "TestSupport.h"
#include "editor/mFieldSnapshot.h"

#include <QtTest>

using mFieldSnapshot::ControlId;
using mFieldSnapshot::Line;

// The painted column is stored and fetched by type through Qt's meta-type system. The macro has to
// stand at global scope, ahead of the slots that use the type.
Q_DECLARE_METATYPE(QList<ControlId>)

namespace {

// An index of -1 marks a control that belongs to no array; it is written as an empty second field,
// as in "txtSiteName,,Text,ALPHA".
Line Text(const QString& name, const QString& value, int index = -1) {
    return {name, index, QStringLiteral("Text"), value};
}
// Besides check boxes, options and date pickers, this property also carries the record lines
// ("Held ..." and "Derived") tested further down.
Line Value(const QString& name, const QString& value, int index = -1) {
    return {name, index, QStringLiteral("Value"), value};
}
Line Colour(const QString& name, const QString& value) {
    return {name, -1, QStringLiteral("BackColor"), value};
}

// A small form: a text box, an array member, a check box, an option, a date
// picker, the colour swatch and a pattern plot.
QList<Line> KnownForm() {
    // The plot appears twice, under Value and under Text, so a name and index alone do not
    // identify a line. The two filled indexes, 12 and 2, cover array members.
    return {Text(QStringLiteral("txtSiteName"), QStringLiteral("ALPHA")),
            Text(QStringLiteral("txtEffHgt"), QStringLiteral("245"), 12),
            Value(QStringLiteral("chkOperational"), QStringLiteral("1")),
            Value(QStringLiteral("optType"), QStringLiteral("True"), 2),
            Value(QStringLiteral("dtEntry"), QStringLiteral("Null")),
            Colour(QStringLiteral("picColour"), QStringLiteral("-2147483633")),
            Value(QStringLiteral("plotHRPH"), QStringLiteral("[0;1;2]")),
            Text(QStringLiteral("plotHRPH"), QStringLiteral("0 0|10 1|20 2"))};
}

// Order counts: the same lines in another sequence are not equal. The size check comes first
// because the loop indexes both lists by the length of the first.
bool SameLines(const QList<Line>& a, const QList<Line>& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].index != b[i].index || a[i].property != b[i].property ||
            a[i].value != b[i].value)
            return false;
    return true;
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in order of declaration. A
// slot ending in _data fills the table for the slot of the same name without that ending, which
// then runs once per row; the column names must match those given to QFETCH.
class TestFieldSnapshot : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    void knownFormText() {
        // Compared with a literal, since a mistake made alike by Write and Read would cancel out
        // in a round trip. The last line ends in CR LF too.
        QCOMPARE(mFieldSnapshot::Write(KnownForm()), QStringLiteral("txtSiteName,,Text,ALPHA\r\n"
                                                                    "txtEffHgt,12,Text,245\r\n"
                                                                    "chkOperational,,Value,1\r\n"
                                                                    "optType,2,Value,True\r\n"
                                                                    "dtEntry,,Value,Null\r\n"
                                                                    "picColour,,BackColor,-2147483633\r\n"
                                                                    "plotHRPH,,Value,[0;1;2]\r\n"
                                                                    "plotHRPH,,Text,0 0|10 1|20 2\r\n"));
        // No lines give an empty text, not a lone line end.
        QCOMPARE(mFieldSnapshot::Write({}), QString());
        QVERIFY(SameLines(mFieldSnapshot::Read(mFieldSnapshot::Write(KnownForm())), KnownForm()));
    }

    // Separators inside a value stay inside it: the value comes back whole
    // and never forms a line of another control.
    void separatorsInValues_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("comma") << "ALPHA, BETA"
                               << "ALPHA%2C BETA";
        QTest::newRow("comma at the end") << "ALPHA,"
                                          << "ALPHA%2C";
        // CR and LF are encoded one by one, so the pair becomes %0D%0A and either one alone is
        // still covered by the next row.
        QTest::newRow("CR LF") << "first\r\nsecond"
                               << "first%0D%0Asecond";
        QTest::newRow("lone LF and CR") << "a\nb\rc"
                                        << "a%0Ab%0Dc";
        // Left as it is, this value would end its line after "note" and add a complete four-field
        // line for txtFrequency.
        QTest::newRow("a line of another control") << "note\r\ntxtFrequency,,Text,99"
                                                   << "note%0D%0AtxtFrequency%2C%2CText%2C99";
        // The percent sign must be encoded too. Otherwise a typed "%2C" would come back as a
        // comma; written as "%252C" it decodes once, to "%2C".
        QTest::newRow("percent") << "50% %2C"
                                 << "50%25 %252C";
        QTest::newRow("backslash kept") << "PC\\user"
                                        << "PC\\user";
        QTest::newRow("empty") << ""
                               << "";
    }
    void separatorsInValues() {
        QFETCH(QString, value);
        QFETCH(QString, written);
        // The second line shows that the value under test neither swallows nor shifts what follows
        // it.
        const QList<Line> form = {Text(QStringLiteral("txtComments"), value),
                                  Text(QStringLiteral("txtSiteName"), QStringLiteral("after"))};
        const QString text = mFieldSnapshot::Write(form);
        QCOMPARE(text, QStringLiteral("txtComments,,Text,") + written +
                           QStringLiteral("\r\ntxtSiteName,,Text,after\r\n"));
        QVERIFY(SameLines(mFieldSnapshot::Read(text), form));
    }

    void reading_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected"); // name|index|property|value
        QTest::newRow("empty") << "" << QStringList();
        // A line counts only once its CR LF is there, so a text cut off in the middle of a line
        // loses that line and keeps those before it.
        QTest::newRow("last line without CR LF is not read")
            << "txtSiteName,,Text,A\r\ntxtStationName,,Text,B" << QStringList{"txtSiteName|-1|Text|A"};
        // A short line is skipped by itself; reading goes on with the next one.
        QTest::newRow("fewer than four fields") << "txtSiteName,,Text\r\ntxtStationName,,Text,B\r\n"
                                                << QStringList{"txtStationName|-1|Text|B"};
        // Write encodes commas inside values, so it does not produce such a line itself. The
        // reader keeps "A" and ignores the rest.
        QTest::newRow("after a fourth comma dropped") << "txtSiteName,,Text,A,B\r\n"
                                                      << QStringList{"txtSiteName|-1|Text|A"};
        QTest::newRow("unknown property") << "txtSiteName,,Caption,A\r\n" << QStringList();
        // A bad index drops the whole line; it is not taken as -1, which would pass the value to a
        // control outside the array.
        QTest::newRow("index that is no number") << "txtEffHgt,x,Text,1\r\ntxtEffHgt,35,Text,2\r\n"
                                                 << QStringList{"txtEffHgt|35|Text|2"};
        // Only the CR LF pair ends a line, so a single LF stays part of the value.
        QTest::newRow("lone LF inside a line") << "txtSiteName,,Text,A\nB\r\n"
                                               << QStringList{"txtSiteName|-1|Text|A\nB"};
    }
    void reading() {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QStringList got;
        for (const Line& l : mFieldSnapshot::Read(text))
            got << l.name + u'|' + QString::number(l.index) + u'|' + l.property + u'|' + l.value;
        QCOMPARE(got, expected);
    }

    void controlOrder() {
        const QStringList& order = mFieldSnapshot::ControlOrder();
        // The set drops duplicates, so equal sizes mean that each name is listed once and has a
        // single rank.
        QCOMPARE(QSet<QString>(order.begin(), order.end()).size(), order.size());
        // A control follows those whose handling sets it.
        const std::pair<const char*, const char*> before[] = {
            {"optType", "optStatus"},        {"optStatus", "chkOperational"},
            {"dtInUse", "chkOperational"},   {"txtPolarisation", "cmbPolarisation"},
            {"cmbPolarisation", "txtERPH"},  {"cmbPolarisation", "txtERPV"},
            {"cmbPolarisation", "plotHRPH"}, {"cmbPolarisation", "plotHRPV"},
            {"txtFrequency", "txtChannel"},  {"txtBandwidth", "txtFrequency"},
            {"txtLonSec", "txtNGR"},         {"txtLatSec", "txtNGR"}};
        // The pairs need not be neighbours; only their relative positions count. On failure the
        // message names the first control of the pair.
        for (const auto& [first, second] : before)
            QVERIFY2(order.indexOf(QLatin1String(first)) < order.indexOf(QLatin1String(second)), first);
        QCOMPARE(mFieldSnapshot::OrderRank(u"optType"), int(order.indexOf(QStringLiteral("optType"))));
        // An unlisted control ranks one past the last listed one, which places it after all of
        // them when sorting.
        QCOMPARE(mFieldSnapshot::OrderRank(u"lblUnknown"), int(order.size()));

        // Index 9 stands before index 0 on purpose: the two optStatus lines share a rank and must
        // keep this order, so the sort has to be stable and must not go by index. The unlisted
        // control starts second and must end last.
        QList<Line> lines = {Value(QStringLiteral("optStatus"), QStringLiteral("True"), 9),
                             Text(QStringLiteral("lblUnknown"), QString()),
                             Value(QStringLiteral("optStatus"), QStringLiteral("False"), 0),
                             Value(QStringLiteral("optType"), QStringLiteral("True"), 0)};
        mFieldSnapshot::SortByControlOrder(lines);
        QCOMPARE(lines[0].name, QStringLiteral("optType"));
        QCOMPARE(lines[1].index, 9);
        QCOMPARE(lines[2].index, 0);
        QCOMPARE(lines[3].name, QStringLiteral("lblUnknown"));
    }

    void highlighting_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QList<ControlId>>("painted");
        const QString site = QStringLiteral("txtSiteName,,Text,ALPHA%2C BETA\r\n");
        QTest::newRow("same form") << site << site << QList<ControlId>{};
        // The texts differ only after the encoded comma; a comparison that stopped there would see
        // "ALPHA" twice and paint nothing.
        QTest::newRow("value with a comma compared whole") << site << "txtSiteName,,Text,ALPHA%2C GAMMA\r\n"
                                                           << QList<ControlId>{{"txtSiteName", -1}};
        QTest::newRow("letter case counts") << site << "txtSiteName,,Text,alpha%2C beta\r\n"
                                            << QList<ControlId>{{"txtSiteName", -1}};
        QTest::newRow("remarks with a line break") << "txtComments,,Text,a%0D%0Ab\r\n"
                                                   << "txtComments,,Text,a%0D%0Ac\r\n"
                                                   << QList<ControlId>{{"txtComments", -1}};
        // Both members share a name, so the index has to take part in matching: 3 is unchanged and
        // only 4 is painted.
        QTest::newRow("array member") << "txtEffHgt,3,Text,100\r\ntxtEffHgt,4,Text,100\r\n"
                                      << "txtEffHgt,3,Text,100\r\ntxtEffHgt,4,Text,101\r\n"
                                      << QList<ControlId>{{"txtEffHgt", 4}};
        // "1" and "1.0" differ as text but are equal as numbers, so nothing is painted.
        QTest::newRow("check box compared as numbers") << "chkDelete,,Value,1\r\n"
                                                       << "chkDelete,,Value,1.0\r\n"
                                                       << QList<ControlId>{};
        QTest::newRow("option") << "optStatus,9,Value,True\r\n"
                                << "optStatus,9,Value,False\r\n"
                                << QList<ControlId>{{"optStatus", 9}};
        // The control painted is not the one that changed: dtEntry is reported as picDtEntry, and
        // picColour in the next row as picPicColour.
        QTest::newRow("date picker paints its marker") << "dtEntry,,Value,Null\r\n"
                                                       << "dtEntry,,Value,01/02/2020\r\n"
                                                       << QList<ControlId>{{"picDtEntry", -1}};
        QTest::newRow("colour paints the strip beside the swatch") << "picColour,,BackColor,255\r\n"
                                                                   << "picColour,,BackColor,65535\r\n"
                                                                   << QList<ControlId>{{"picPicColour", -1}};
        // Both lines of the plot differ, yet one entry is expected; the size check in highlighting
        // fails on a second.
        QTest::newRow("pattern plot once for both lines")
            << "plotHRPH,,Value,[0;1]\r\nplotHRPH,,Text,0 0|10 1\r\n"
            << "plotHRPH,,Value,[0;2]\r\nplotHRPH,,Text,0 0|10 2\r\n"
            << QList<ControlId>{{"plotHRPH", -1}};
        // txtStationName is only in the first text and txtSiteName only in the second; a control
        // without a counterpart is not painted either way.
        QTest::newRow("control missing from the current form") << "txtStationName,,Text,X\r\n"
                                                               << site << QList<ControlId>{};
        // What a record holds is no display: the boxes' texts alone count.
        QTest::newRow("derived beside the same text") << "txtA1Suppression,,Text,78\r\n"
                                                      << "txtA1Suppression,,Text,78\r\n"
                                                         "txtA1Suppression,,Value,Derived\r\n"
                                                      << QList<ControlId>{};
        QTest::newRow("held values that differ under the same text")
            << "txtLonSec,,Text,54\r\ntxtLonSec,,Value,Held -70.6483\r\n"
            << "txtLonSec,,Text,54\r\ntxtLonSec,,Value,Held -70.64831\r\n"
            << QList<ControlId>{};
        // The plot has two Value lines here, its points and its record line, so a record line must
        // be told apart by its value and not by its property.
        QTest::newRow("plot without a pattern beside one with the same points")
            << "plotHRPH,,Value,[0;0]\r\nplotHRPH,,Text,0 0|10 0\r\nplotHRPH,,Value,Derived\r\n"
            << "plotHRPH,,Value,[0;0]\r\nplotHRPH,,Text,0 0|10 0\r\n"
            << QList<ControlId>{};
    }

    // A value held in full reads back as the same doubles.
    void heldValues_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QList<double>>("numbers"); // empty: no held value
        QTest::newRow("a longitude") << "Held -70.6483" << QList<double>{-70.6483};
        QTest::newRow("a pattern") << "Held 0;1.5;-9999" << QList<double>{0, 1.5, -9999};
        QTest::newRow("derived") << "Derived" << QList<double>{};
        // One part that does not parse voids the whole value; the 1 before it is not returned.
        QTest::newRow("not a number") << "Held 1;x" << QList<double>{};
        QTest::newRow("no prefix") << "-70.6483" << QList<double>{};
    }
    void heldValues() {
        QFETCH(QString, value);
        QFETCH(QList<double>, numbers);
        const auto read = mFieldSnapshot::ReadHeldValue(value);
        QCOMPARE(bool(read), !numbers.isEmpty());
        if (read) QCOMPARE(*read, numbers);
        // A record line is recognised by the prefix or the whole derived word alone, so its
        // numbers need not parse. A bare "-70.6483" is an ordinary value.
        QCOMPARE(mFieldSnapshot::IsRecordLine(Value(QStringLiteral("txtLonSec"), value)),
                 value.startsWith(QLatin1String(mFieldSnapshot::HeldPrefix)) ||
                     value == QLatin1String(mFieldSnapshot::DerivedValue));
        // Numbers that are awkward to print: 0.1 + 0.2 has no short decimal form, and 1e-300 would
        // turn into 0 with a fixed count of decimals.
        for (double v : {0.1 + 0.2, -70.6483, 1e-300, 123456789.123})
            QCOMPARE(mFieldSnapshot::ReadHeldValue(mFieldSnapshot::HeldValue({v}))->front(), v);
    }
    // Its rows come from highlighting_data, above the held value slots; the pairing goes by name,
    // not by position.
    void highlighting() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QList<ControlId>, painted);
        const QList<ControlId> got = mFieldSnapshot::ControlsToPaint(before, after);
        // A failed comparison leaves the slot, so past this line both lists have the same length
        // and painted[i] is in range. The order of the painted controls is checked as well.
        QCOMPARE(got.size(), painted.size());
        for (qsizetype i = 0; i < got.size(); ++i) {
            QCOMPARE(got[i].name, painted[i].name);
            QCOMPARE(got[i].index, painted[i].index);
        }
    }

    // A coordination box's country: its code, "=" and its state letter.
    void countryValue_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("code"); // empty: no country
        QTest::addColumn<QString>("status");
        QTest::newRow("rejected") << "D=R"
                                  << "D"
                                  << "R";
        QTest::newRow("pending, three letters") << "HOL=P"
                                                << "HOL"
                                                << "P";
        QTest::newRow("another letter is agreed") << "F=X"
                                                  << "F"
                                                  << "A";
        // The split is at the last "=", giving the code "=" and the state P. Splitting at the
        // first would leave an empty code.
        QTest::newRow("a code holding =") << "==P"
                                          << "="
                                          << "P";
        QTest::newRow("no state") << "F"
                                  << ""
                                  << "";
        QTest::newRow("no code") << "=A"
                                 << ""
                                 << "";
    }
    void countryValue() {
        QFETCH(QString, value);
        QFETCH(QString, code);
        QFETCH(QString, status);
        const auto country = mFieldSnapshot::ReadCountryValue(value);
        // An empty code column stands for a value that must be refused, whether the state is
        // missing ("F") or the code is ("=A").
        QCOMPARE(bool(country), !code.isEmpty());
        if (!country) return;
        QCOMPARE(country->code, code);
        QCOMPARE(country->status, status);
        // Writing back is compared only where reading loses nothing. "F=X" is read as state A and
        // would not come back as X, so it is left out, while a row such as "D=A" would be
        // compared.
        if (status != QLatin1String("A") || value.endsWith(QLatin1String("=A")))
            QCOMPARE(mFieldSnapshot::CountryValue(code, status), value);
    }
};

// Runs the slots under a QCoreApplication, so no display is needed; code called from here must not
// create widgets. The moc include has to follow because the Q_OBJECT class is defined in a source
// file and not in a header.
QTEST_GUILESS_MAIN(TestFieldSnapshot)
#include "tst_fieldsnapshot.moc"
