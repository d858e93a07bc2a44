/*
 * Checks the rules that tie one editor box to another: what a frequency, channel name, record
 * type, status or polarisation does to the boxes around it, and how a picker matches a box's text
 * and writes it back. The functions under test take values, in one case a station list, and return
 * a decision, so no form is built. QtTest first runs a slot ending in _data to fill a table, then
 * the slot of the same name once per row, which fetches the columns by name. Optional texts keep
 * "nothing changes" apart from "the text becomes empty".
 */
#include "TestSupport.h"
#include "editor/mLinkedFields.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"

#include <QtTest>

using namespace mLinkedFields;

// QtTest keeps table cells by their meta type, so a type used in addColumn and QFETCH has to be
// known to Qt's type system first.
Q_DECLARE_METATYPE(std::optional<QString>)
using Flags = std::array<bool, StatusCount>;
// The macro splits its arguments at commas, and std::array<bool, StatusCount> contains one.
// Declaring the alias instead keeps it a single argument.
Q_DECLARE_METATYPE(Flags)

namespace {

// "-": none; any other text: that text.
std::optional<QString> Maybe(const char* text) {
    // QLatin1String compares the characters, not the pointers. An empty literal is not "-", so
    // Maybe("") is a present but empty text, while Maybe("-") is no value at all.
    if (QLatin1String(text) == QLatin1String("-")) return std::nullopt;
    return QString::fromLatin1(text);
}

// The braces start every flag at false, so a row lists just the indexes that are set. The index is
// not range-checked: each number must lie from 0 to StatusCount - 1.
Flags FlagsOf(std::initializer_list<int> set) {
    Flags flags{};
    for (int i : set)
        flags[std::size_t(i)] = true;
    return flags;
}

// The order matters, because the picker rows expect positions in this list: AFG is 1, B is 2, BEL
// is 3. Codes are padded to three characters before " - ", and the first item, three blanks,
// stands for no country.
QStringList CountryItems() {
    return {QStringLiteral("   "), QStringLiteral("AFG - Afghanistan"), QStringLiteral("B   - Brazil"),
            QStringLiteral("BEL - Belgium")};
}

} // namespace

class TestLinkedFields : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    // The rows sit on the band edges. 87.5 and 108 both still give the Legbac frame, and so do
    // 174, 240, 470 and 862 for the GE06D one, so the limits themselves belong to the bands.
    // Between the bands the boxes stay as they are, which is neither enabling nor disabling them.
    void serviceFrames_data() {
        QTest::addColumn<double>("frequency");
        QTest::addColumn<int>("frame");
        QTest::addColumn<int>("legbacBoxes"); // 1 enabled, 0 disabled, -1 unchanged
        QTest::newRow("87.5") << 87.5 << int(ServiceFrame::Legbac) << 1;
        QTest::newRow("108") << 108.0 << int(ServiceFrame::Legbac) << 1;
        // One kHz past the upper edge is already outside, so the limit may not be rounded to whole
        // MHz.
        QTest::newRow("108.001") << 108.001 << int(ServiceFrame::PlanSpecific) << -1;
        QTest::newRow("174") << 174.0 << int(ServiceFrame::PlanSpecificGE06D) << 0;
        QTest::newRow("240") << 240.0 << int(ServiceFrame::PlanSpecificGE06D) << 0;
        QTest::newRow("240.5") << 240.5 << int(ServiceFrame::PlanSpecific) << -1;
        QTest::newRow("470") << 470.0 << int(ServiceFrame::PlanSpecificGE06D) << 0;
        QTest::newRow("862") << 862.0 << int(ServiceFrame::PlanSpecificGE06D) << 0;
        QTest::newRow("863") << 863.0 << int(ServiceFrame::PlanSpecific) << -1;
        // An empty frequency box reaches the rule as 0.0 and is handled like a frequency outside
        // the bands.
        QTest::newRow("empty box") << 0.0 << int(ServiceFrame::PlanSpecific) << -1;
    }
    void serviceFrames() {
        QFETCH(double, frequency);
        QFETCH(int, frame);
        QFETCH(int, legbacBoxes);
        const ServiceFrameChoice choice = ServiceFrameFor(frequency);
        QCOMPARE(int(choice.frame), frame);
        // Presence is compared first. QCOMPARE leaves the slot when it fails, so the dereference
        // in the next line happens only on an optional that holds a value.
        QCOMPARE(choice.legbacBoxesEnabled.has_value(), legbacBoxes >= 0);
        if (legbacBoxes >= 0) QCOMPARE(*choice.legbacBoxesEnabled, legbacBoxes == 1);
    }

    // The box is filled in only while it holds nothing above 0. The band default comes first, and
    // where the frequency has none, the record's own bandwidth is used.
    void defaultBandwidth_data() {
        QTest::addColumn<double>("box");
        QTest::addColumn<double>("frequency");
        QTest::addColumn<double>("record");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("100 MHz") << 0.0 << 100.0 << 0.0 << Maybe("300");
        QTest::newRow("200 MHz") << 0.0 << 200.0 << 0.0 << Maybe("1536");
        QTest::newRow("500 MHz") << 0.0 << 500.0 << 0.0 << Maybe("8000");
        // 861 MHz still has the GE06D frame, since that reaches up to 862, but it has no default
        // bandwidth any more. The two rules therefore have different upper limits and can't share
        // one band test.
        QTest::newRow("861 MHz keeps the record's") << 0.0 << 861.0 << 7000.0 << Maybe("7000");
        // Without a default and without a stored bandwidth the answer is the text "0", not "no
        // change".
        QTest::newRow("861 MHz, record without one") << 0.0 << 861.0 << 0.0 << Maybe("0");
        QTest::newRow("box above 0 never replaced") << 7000.0 << 100.0 << 0.0 << Maybe("-");
        QTest::newRow("negative box replaced") << -5.0 << 100.0 << 0.0 << Maybe("300");
    }
    void defaultBandwidth() {
        QFETCH(double, box);
        QFETCH(double, frequency);
        QFETCH(double, record);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(BandwidthAfterFrequency(box, frequency, record), expected);
    }

    // An answer that names no channel changes nothing at all. For a known channel the frequency is
    // replaced, but the bandwidth only if the box is empty or still holds the default of the old
    // frequency. A value the user chose is kept.
    void channelEntry_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<double>("oldFrequency");
        QTest::addColumn<double>("box");
        QTest::addColumn<std::optional<QString>>("frequency"); // "-": nothing changes
        QTest::addColumn<std::optional<QString>>("bandwidth"); // "-": box kept
        QTest::newRow("empty answer") << "" << 100.0 << 300.0 << Maybe("-") << Maybe("-");
        QTest::newRow("unknown name") << "ZZ" << 100.0 << 300.0 << Maybe("-") << Maybe("-");
        QTest::newRow("number 12: no UHF channel") << "12" << 100.0 << 300.0 << Maybe("-") << Maybe("-");
        QTest::newRow("number 99: no UHF channel") << "99" << 100.0 << 300.0 << Maybe("-") << Maybe("-");
        QTest::newRow("number 21.5") << "21.5" << 100.0 << 300.0 << Maybe("-") << Maybe("-");
        QTest::newRow("one digit") << "5" << 100.0 << 0.0 << Maybe("-") << Maybe("-");
        // 300 is the default at 100 MHz, so the box counts as untouched and moves on to 8000. UHF
        // channels are 8 MHz apart: 21 is 474, 40 is 474 + 19 * 8 = 626, and 69 is 474 + 48 * 8 =
        // 858.
        QTest::newRow("UHF 21 from FM default") << "21" << 100.0 << 300.0 << Maybe("474") << Maybe("8000");
        QTest::newRow("UHF 21, empty box") << "21" << 0.0 << 0.0 << Maybe("474") << Maybe("8000");
        QTest::newRow("UHF 69 with its own bandwidth")
            << "69" << 100.0 << 7000.0 << Maybe("858") << Maybe("-");
        // The old default and the new one are both 8000, so no new text is reported even though
        // the box is open to replacement.
        QTest::newRow("UHF 40 from UHF default") << "40" << 500.0 << 8000.0 << Maybe("626") << Maybe("-");
        // The lower-case letter is accepted, and 8000 is the default at 500 MHz, so it gives way
        // to the 1536 of the new band.
        QTest::newRow("block 12D from UHF default")
            << "12d" << 500.0 << 8000.0 << Maybe("229.072") << Maybe("1536");
        QTest::newRow("block 5A kept with a user bandwidth")
            << "5A" << 500.0 << 7000.0 << Maybe("174.928") << Maybe("-");
        // 300 is the default here too, but the new frequency of 50.5 has none to offer, so the box
        // is left alone.
        QTest::newRow("Band I channel: no default") << "E2" << 100.0 << 300.0 << Maybe("50.5") << Maybe("-");
    }
    void channelEntry() {
        QFETCH(QString, answer);
        QFETCH(double, oldFrequency);
        QFETCH(double, box);
        QFETCH(std::optional<QString>, frequency);
        QFETCH(std::optional<QString>, bandwidth);
        const std::optional<ChannelEntry> entry = EnterChannel(answer, oldFrequency, box);
        // For a rejected answer both sides are empty and the slot ends below. After that point the
        // expected frequency is known to be present and can be dereferenced.
        QCOMPARE(entry.has_value(), frequency.has_value());
        if (!entry) return;
        QCOMPARE(entry->frequencyText, *frequency);
        // The channel box gets the answer as typed: "12d" stays "12d", although it was matched
        // without regard to case.
        QCOMPARE(entry->channelText, answer);
        QCOMPARE(entry->bandwidthText, bandwidth);
    }

    // An answer counts only if it is written exactly like an existing index. "007" and " 7" would
    // both read as the number 7, yet they are refused, so converting to a number before the lookup
    // would break these rows.
    void planReference_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("existing index") << "7" << Maybe("7");
        QTest::newRow("index 0") << "0" << Maybe("0");
        QTest::newRow("missing index") << "8" << Maybe("-");
        QTest::newRow("empty") << "" << Maybe("-");
        QTest::newRow("leading zeros") << "007" << Maybe("-");
        QTest::newRow("blank first") << " 7" << Maybe("-");
        QTest::newRow("letters") << "abc" << Maybe("-");
        QTest::newRow("negative") << "-7" << Maybe("-");
    }
    void planReference() {
        QFETCH(QString, answer);
        QFETCH(std::optional<QString>, expected);
        // The list holds indexes 0 and 7 under keys with the prefix "ID:", while the answers come
        // without it. Index 0 is there to show that zero is a valid reference and not a sign for
        // "none".
        cBCStations stations;
        stations.Add(std::make_shared<cBCStation>(), QStringLiteral("ID:0"));
        stations.Add(std::make_shared<cBCStation>(), QStringLiteral("ID:7"));
        QCOMPARE(PlanReference(answer, stations), expected);
    }

    void statusOptions_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<Flags>("before");
        QTest::addColumn<Flags>("enabled");
        QTest::addColumn<Flags>("marked");
        // The flags are indexed by status, 0 to 9. The restricted set leaves out 2, 5, 6 and 7,
        // which In-use and Licensed records may not have.
        const Flags all = FlagsOf({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        const Flags restricted = FlagsOf({0, 1, 3, 4, 8, 9});
        const Flags none{};
        QTest::newRow("In-use disables 2, 5, 6, 7") << TypeInUse << all << restricted << none;
        QTest::newRow("Licensed") << TypeLicensed << all << restricted << none;
        QTest::newRow("International marks the re-enabled")
            << TypeInternational << restricted << all << FlagsOf({2, 5, 6, 7});
        QTest::newRow("Undefined enables without marks") << TypeUndefined << restricted << all << none;
        QTest::newRow("none selected") << -1 << restricted << all << none;
        // A mark means "was disabled, is enabled now", so it depends on the state before the
        // click. Starting from none, all six statuses of the restricted set are marked. Undefined
        // and no selection enable options too, but without marking them.
        QTest::newRow("In-use after all disabled") << TypeInUse << none << restricted << restricted;
    }
    void statusOptions() {
        QFETCH(int, type);
        QFETCH(Flags, before);
        QFETCH(Flags, enabled);
        QFETCH(Flags, marked);
        const StatusOptions options = StatusOptionsFor(type, before);
        QCOMPARE(options.enabled, enabled);
        QCOMPARE(options.marked, marked);
    }

    void operationalLink() {
        // A type click selects "Unknown", whose status rule unticks the flag.
        QCOMPARE(StatusAfterTypeClick, 9);
        QCOMPARE(OperationalForStatus(StatusAfterTypeClick), 0);
        // Running through all the statuses shows that on air is the only one that sets the flag,
        // and that the others clear it instead of leaving it alone.
        for (int status = 0; status < StatusCount; ++status)
            QCOMPARE(OperationalForStatus(status), status == StatusOnAir ? 1 : 0);
        QCOMPARE(OperationalForInUseDate(true), 1);
        QCOMPARE(OperationalForInUseDate(false), 0);
    }

    // Each text holds four flags in the order given above. "1001" for Horizontal reads: H enabled,
    // V disabled, H kept, V cleared. A plane is cleared exactly when it is disabled. Codes outside
    // 1 to 3 behave like no polarisation, with both planes open.
    void polarisation_data() {
        QTest::addColumn<int>("code");      // from the box's text, and the picker's item
        QTest::addColumn<QString>("boxes"); // H enabled, V enabled, H cleared, V cleared
        QTest::addColumn<QString>("plots"); // H enabled, V enabled, H reset, V reset
        QTest::newRow("none") << 0 << "1100"
                              << "1100";
        QTest::newRow("Horizontal") << 1 << "1001"
                                    << "1001";
        QTest::newRow("Vertical") << 2 << "0110"
                                  << "0110";
        QTest::newRow("Mixed") << 3 << "1100"
                               << "1100";
        QTest::newRow("last empty item") << 4 << "1100"
                                         << "1100";
        QTest::newRow("no selection") << -1 << "1100"
                                      << "1100";
    }
    void polarisation() {
        QFETCH(int, code);
        QFETCH(QString, boxes);
        QFETCH(QString, plots);
        // QString::number turns a bool into "0" or "1". Comparing the joined text shows all four
        // flags in one failure message.
        auto bits = [](bool a, bool b, bool c, bool d) {
            return QString::number(a) + QString::number(b) + QString::number(c) + QString::number(d);
        };
        const PowerBoxes p = PowerBoxesFor(code);
        QCOMPARE(bits(p.erphEnabled, p.erpvEnabled, p.clearErph, p.clearErpv), boxes);
        const PatternPlots q = PatternPlotsFor(code);
        QCOMPARE(bits(q.hrphEnabled, q.hrpvEnabled, q.resetHrph, q.resetHrpv), plots);
    }

    void pickerSelection_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("selected");
        // Two items are empty, at positions 0 and 4. An empty box has to select the last one,
        // whereas the empty country box selects position 0.
        const QStringList polarisation = {"", "Horizontal", "Vertical", "Mixed", ""};
        QTest::newRow("AFG") << int(PickerKind::CountryCode) << CountryItems() << "AFG" << 1;
        // "B" must find Brazil and not stop at BEL, so the whole code is compared and not just the
        // beginning of the item.
        QTest::newRow("one-letter code") << int(PickerKind::CountryCode) << CountryItems() << "B" << 2;
        QTest::newRow("empty country box") << int(PickerKind::CountryCode) << CountryItems() << "" << 0;
        // A coordination box holds a longer label than the picker's item, so the match rests on
        // the code BEL, not on the full text.
        QTest::newRow("coordination label")
            << int(PickerKind::Coordination) << CountryItems() << "BEL (Belgium) - Coordination pending" << 3;
        QTest::newRow("unknown code") << int(PickerKind::CountryCode) << CountryItems() << "XYZ" << -1;
        QTest::newRow("polarisation") << int(PickerKind::WholeText) << polarisation << " Vertical " << 2;
        QTest::newRow("empty polarisation: last empty item")
            << int(PickerKind::WholeText) << polarisation << "" << 4;
        QTest::newRow("empty hemisphere box: no item")
            << int(PickerKind::WholeText) << QStringList{"N", "S"} << "" << -1;
    }
    void pickerSelection() {
        QFETCH(int, kind);
        QFETCH(QStringList, items);
        QFETCH(QString, box);
        QFETCH(int, selected);
        QCOMPARE(PickerSelection(PickerKind(kind), items, box), selected);
    }

    void pickerWriteBack_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("box");
        QTest::addColumn<std::optional<QString>>("written");
        // The enum travels as int, because the columns are declared as int; the slot casts it
        // back.
        const int country = int(PickerKind::CountryCode);
        const int coordination = int(PickerKind::Coordination);
        const int whole = int(PickerKind::WholeText);
        QTest::newRow("same country code") << country << true << "AFG - Afghanistan"
                                           << "AFG" << Maybe("-");
        QTest::newRow("another country") << country << true << "BEL - Belgium"
                                         << "AFG" << Maybe("BEL");
        // The padding belongs to the item, not to the code: "F   - France" is written as "F".
        QTest::newRow("one-letter code written unpadded") << country << true << "F   - France"
                                                          << "AFG" << Maybe("F");
        QTest::newRow("same one-letter code") << country << true << "B   - Brazil"
                                              << "B" << Maybe("-");
        // The country is the same, but a coordination box takes the item's whole text, so the
        // differing label is written. For a country box the same code means no change.
        QTest::newRow("coordination label rewritten") << coordination << true << "BEL - Belgium"
                                                      << "BEL (Belgium)" << Maybe("BEL - Belgium");
        QTest::newRow("hemisphere") << whole << true << "S"
                                    << "N" << Maybe("S");
        // Clicking into an empty box and out again changes nothing.
        QTest::newRow("empty country box, no choice") << country << false << "   "
                                                      << "" << Maybe("-");
        QTest::newRow("empty coordination box, no choice") << coordination << false << "   "
                                                           << "" << Maybe("-");
        // The picker has no empty item here and shows "N" over an empty box. Only the chosen flag
        // keeps that "N" from being written.
        QTest::newRow("empty hemisphere box, no choice") << whole << false << "N"
                                                         << "" << Maybe("-");
        QTest::newRow("other country, no choice") << country << false << "BEL - Belgium"
                                                  << "AFG" << Maybe("-");
    }
    void pickerWriteBack() {
        QFETCH(int, kind);
        QFETCH(bool, chosen);
        QFETCH(QString, picker);
        QFETCH(QString, box);
        QFETCH(std::optional<QString>, written);
        QCOMPARE(PickerWriteBack(PickerKind(kind), chosen, picker, box), written);
    }
};

// The guiless main creates no widget application, which is enough because no widget is used. The
// moc include has to follow, since the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestLinkedFields)
#include "tst_linkedfields.moc"
