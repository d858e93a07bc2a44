/*
 * Tests the rules for a draft's coordinated countries as plain data. A row writes a record, its
 * edits and the expected result as short texts, which the helpers turn into country lists, picks
 * and pastes. Edits change the draft, while the loaded copy stays beside it as the source of a
 * country's recorded state, until an "ok" step makes the written draft the new record. Further
 * tests cover the text a box shows and its reading back, what a copy carries, and the loading from
 * a station.
 */
#include "TestSupport.h"
#include "editor/mCoordinationRules.h"
#include "model/cBCStation.h"
#include "model/cCoordinatedCountries.h"
#include "model/mCountries.h"

#include <QtTest>

namespace {

using mCoordinationRules::Countries;
using mCoordinationRules::Country;
using mCoordinationRules::Origin;

// Countries the country table names, in the order the fixtures use them.
const QStringList kEurope{"AUT", "BEL", "BUL", "CVA", "CYP", "CZE", "D",   "DNK", "E",   "EST", "F",  "FIN",
                          "GRC", "HNG", "HOL", "HRV", "I",   "IRL", "ISL", "LTU", "LUX", "LVA", "MLT"};

// The first `count` of them, agreed: "AUT BEL ...".
QString Europe(int count) {
    // Europe(20) fills the boxes exactly, from AUT to LTU, which makes LUX, LVA and MLT the
    // natural countries beyond them. Several rows cut the leading "AUT " off with mid(4), so the
    // first code has to stay three letters long.
    return kEurope.mid(0, count).join(u' ');
}

// "D=R F I=P": codes with their states (agreed where none is given).
QList<Country> List(const QString& text) {
    // Empty parts are skipped, so an empty text gives an empty list, and value(0) on it yields a
    // default Country. That is how the tests write a box without a country.
    QList<Country> list;
    for (const QString& item : text.split(u' ', Qt::SkipEmptyParts))
        list.append(
            {item.section(u'=', 0, 0), item.contains(u'=') ? item.section(u'=', 1) : QStringLiteral("A")});
    return list;
}

// Writes the state out even when it is agreed. A row may therefore say "I" where the result says
// "I=A", as long as both sides pass through List() and Text() before they are compared.
QString Text(const QList<Country>& list) {
    QStringList items;
    for (const Country& country : list)
        items << country.Code + u'=' + country.State;
    return items.join(u' ');
}

// The boxes of one paste, separated by ",": "0 D=R" a box pasted with its
// country, "0 text:F   - France" a box pasted with its text alone, "20 TUR=P"
// a country beyond the boxes. "all" first pastes every box (those not named
// empty) as a copy of all fields does; "every" the same from a copy of the
// boxes alone; "batch" first pastes without states, as the batch form does.
mCoordinationRules::PasteResult Paste(Countries& draft, const Countries& record, QString items) {
    items = items.trimmed();
    // "all" sets both flags, "every" sets just the second. The rows differ in what follows: a copy
    // of all fields replaces the list without reporting losses, a copy of the boxes alone reports
    // them.
    const bool allFields = items.startsWith(QLatin1String("all"));
    const bool all = allFields || items.startsWith(QLatin1String("every"));
    const bool batch = items.startsWith(QLatin1String("batch"));
    if (all || batch) items = items.section(u' ', 1);
    // Keyed by box index. A box missing from the map is one the paste leaves alone, while a box
    // present with an empty text is to be emptied.
    std::map<int, mCoordinationRules::PastedBox> boxes;
    QList<Country> beyond;
    // Enters every box as an empty one first; the items read below then overwrite those the row
    // names.
    if (all)
        for (int j = 0; j < mCoordinationRules::kBoxes; ++j)
            boxes[j].Text = QString();
    for (const QString& item : items.split(u',', Qt::SkipEmptyParts)) {
        const int index = item.trimmed().section(u' ', 0, 0).toInt();
        // Takes everything after the first blank with inner blanks intact, so "0 text:F   -
        // France" keeps the padding between code and name.
        const QString value = item.trimmed().section(u' ', 1);
        if (value.startsWith(QLatin1String("text:"))) {
            // Skips the five characters of "text:". With nothing after them the text is empty,
            // which empties the box. Carried is left unset, so the rules have to work from the
            // text.
            boxes[index].Text = value.mid(5);
            continue;
        }
        const Country country = List(value).value(0);
        // The index merely sorts the country into the list beyond the boxes; its number is not
        // passed on, and the order of the items decides the order there.
        if (index >= mCoordinationRules::kBoxes) {
            beyond << country;
            continue;
        }
        // A box copied with its country carries both forms: the country with its state and the
        // label naming it.
        boxes[index].Carried = country;
        boxes[index].Text = mCoordinationRules::CountryLabel(country);
    }
    // Changes the draft in place and returns what was lost. The two flags are true and true for
    // "all", true and false for "every" or no prefix, and false and false for "batch".
    return mCoordinationRules::Pasted(draft, record, boxes, beyond, !batch, allFields);
}

} // namespace

// The coordinated countries of the editor's draft under picks, pastes and
// OK, over a table of records and edits; no window.
class TestCoordinationRules : public QObject {
    Q_OBJECT

private slots:
    // The country table has to be filled first, because labels such as "F   (France)" take their
    // names from it.
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
    }

    // Edits are separated by ";" and run in order: "pick" with a box and a text, "paste" with the
    // items Paste() reads, and "ok" for writing the draft. Boxes count from 0, and a pick without
    // a text empties its box.
    void rules_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("edits");
        QTest::addColumn<QString>("written"); // what OK writes
        QTest::addColumn<int>("beyond");      // the countries the frame counts beyond the boxes
        QTest::addColumn<QString>("said");    // refusals, and the countries a paste took off
        // The load.
        QTest::newRow("a record's countries, unchanged") << "D=R F=P I"
                                                         << ""
                                                         << "D=R F=P I=A" << 0 << "";
        QTest::newRow("23 countries: three beyond the boxes")
            << Europe(20) + " LUX=R LVA=P MLT"
            << "" << Europe(20) + " LUX=R LVA=P MLT" << 3 << "";
        // Picks: "pick 1 F   - France" is the picker's item in box 1.
        QTest::newRow("a new country is agreed") << "D=R"
                                                 << "pick 1 F   - France"
                                                 << "D=R F=A" << 0 << "";
        QTest::newRow("a country picked again keeps its state") << "D=R F=P"
                                                                << "pick 1 F   - France"
                                                                << "D=R F=P" << 0 << "";
        // Box 0 is emptied and D returns in box 2. Its state R comes from the loaded record, as
        // the draft no longer holds it, and the empty box 0 leaves no gap in what is written.
        QTest::newRow("a country of the record picked back takes its state")
            << "D=R F=P"
            << "pick 0 ; pick 2 D   - Germany"
            << "F=P D=R" << 0 << "";
        // The state named in the label wins over the recorded one: D was agreed in the record and
        // comes back as pending.
        QTest::newRow("a label names its state") << "D"
                                                 << "pick 0 D   (Germany) - Coordination pending"
                                                 << "D=P" << 0 << "";
        QTest::newRow("a country listed in another box is refused")
            << "D=R F=P"
            << "pick 0 F   - France"
            << "D=R F=P" << 0 << "F is listed already";
        // LUX leaves the list beyond the boxes and brings its state R into box 0, where it
        // displaces AUT. One country, LVA, is left beyond. A pick reports no loss, unlike the
        // paste of LUX further down.
        QTest::newRow("a country from beyond the boxes moves into its box")
            << Europe(20) + " LUX=R LVA=P"
            << "pick 0 LUX - Luxembourg"
            << "LUX=R " + Europe(20).mid(4) + " LVA=P" << 1 << "";
        QTest::newRow("a code alone from beyond the boxes moves too")
            << Europe(20) + " LUX=R LVA=P"
            << "pick 19 LVA" << Europe(19) + " LVA=P LUX=R" << 1 << "";
        // Pastes.
        QTest::newRow("a pasted box replaces the box's country, and says so") << "D=R F=P"
                                                                              << "paste 0 I=P"
                                                                              << "I=P F=P" << 0 << "lost D";
        // The pasted state replaces the draft's R. Since the country itself stays, nothing is
        // reported as lost.
        QTest::newRow("a pasted box of the same country gives its state") << "D=R F=P"
                                                                          << "paste 0 D=A"
                                                                          << "D=A F=P" << 0 << "";
        QTest::newRow("a pasted country listed in a box the paste leaves is left out")
            << "D=R F=P"
            << "paste 0 F=A"
            << "D=R F=P" << 0 << "";
        QTest::newRow("a box the paste leaves its country keeps it from a later pasted box")
            << "D=R F=P I"
            << "paste 0 I=P, 1 D=A"
            << "D=R F=P I=A" << 0 << "";
        // Both boxes belong to the paste, so the old country of one does not block the new country
        // of the other.
        QTest::newRow("countries swapped by a paste are kept") << "D=R F=P"
                                                               << "paste 0 F=P, 1 D=R"
                                                               << "F=P D=R" << 0 << "";
        QTest::newRow("an emptied box pasted takes its country off") << "D=R F=P"
                                                                     << "paste 1 text:"
                                                                     << "D=R" << 0 << "lost F";
        // The text names no state, so F keeps the P it has in the target instead of becoming
        // agreed.
        QTest::newRow("a pasted text alone takes the state the target gives it")
            << "D=R F=P"
            << "paste 1 text:F   - France"
            << "D=R F=P" << 0 << "";
        // A country pasted with its state brings that state along: LUX turns from R to A as it
        // moves into box 0. The displaced AUT is reported, and LVA alone stays beyond.
        QTest::newRow("a pasted country from beyond the boxes moves into its box")
            << Europe(20) + " LUX=R LVA=P"
            << "paste 0 LUX=A"
            << "LUX=A " + Europe(20).mid(4) + " LVA=P" << 1 << "lost AUT";
        QTest::newRow("a paste of every box replaces the list, beyond the boxes too")
            << Europe(20) + " LUX=R LVA=P"
            << "paste all 0 F=R, 1 D=P, 20 TUR=P"
            << "F=R D=P TUR=P" << 1 << "";
        // The copy brings nothing beyond the boxes, so LUX and LVA survive. The 18 countries
        // reported are the 20 of the boxes without F and D, which are pasted again and so not
        // lost.
        QTest::newRow("a copy of every box without countries beyond them keeps the target's")
            << Europe(20) + " LUX=R LVA=P"
            << "paste every 0 F=R, 1 D=P"
            << "F=R D=P LUX=R LVA=P" << 2 << "lost AUT BEL BUL CVA CYP CZE DNK E EST FIN GRC HNG HOL HRV I IRL ISL LTU";
        // One country beyond the boxes in the copy is enough to replace that part of the target as
        // well, so LUX and LVA join the reported losses.
        QTest::newRow("a copy of every box with countries beyond them replaces the target's, and says so")
            << Europe(20) + " LUX=R LVA=P"
            << "paste every 0 F=R, 20 TUR=P"
            << "F=R TUR=P" << 1
            << "lost AUT BEL BUL CVA CYP CZE D DNK E EST FIN GRC HNG HOL HRV I IRL ISL LTU LUX LVA";
        // MLT is added behind LUX instead of replacing it, since the paste names a single box and
        // not the full set.
        QTest::newRow("a paste of some boxes keeps the countries beyond them")
            << Europe(20) + " LUX=R"
            << "paste 0 TUR=P, 20 MLT=R"
            << "TUR=P " + Europe(20).mid(4) + " LUX=R MLT=R" << 2 << "lost AUT";
        QTest::newRow("the batch form names the countries by their texts")
            << ""
            << "paste batch 0 text:F   - France"
            << "F=A" << 0 << "";
        // After a paste replaced the list, the record's own states give nothing.
        QTest::newRow("after a paste of every box, the country picked again keeps the pasted state")
            << "D=R F=P"
            << "paste all 0 F=R; pick 0 F   - France"
            << "F=R" << 0 << "";
        // The record had D=R, but after the list was replaced its states no longer count, so D
        // comes back as a new, agreed country.
        QTest::newRow("after a paste of every box, a country of the record is new")
            << "D=R F=P"
            << "paste all 0 F=R; pick 1 D"
            << "F=R D=A" << 0 << "";
        // Writing makes F=R D=P the record. D, emptied and picked again, therefore takes P,
        // neither the R of the first record nor the A of a new country.
        QTest::newRow("after OK, the written record's states count again")
            << "D=R F=P"
            << "paste all 0 F=R, 1 D=P; ok; pick 1 ; pick 1 D   - Germany"
            << "F=R D=P" << 0 << "";
    }

    void rules() {
        QFETCH(QString, record);
        QFETCH(QString, edits);
        QFETCH(QString, written);
        QFETCH(int, beyond);
        QFETCH(QString, said);
        // Kept apart from the draft on purpose: picks and pastes need the record's states even
        // after a box was emptied.
        Countries loaded = mCoordinationRules::FromList(List(record));
        Countries draft = loaded;
        QStringList heard;
        for (const QString& edit : edits.split(u';', Qt::SkipEmptyParts)) {
            const QString command = edit.trimmed().section(u' ', 0, 0);
            if (command == u"ok") {
                // Both copies move on together; leaving the loaded one behind would hand out
                // states from before the write.
                draft = loaded = mCoordinationRules::AfterWrite(draft);
            } else if (command == u"pick") {
                const int box = edit.trimmed().section(u' ', 1, 1).toInt();
                const QString text = edit.trimmed().section(u' ', 2);
                // The refusal is asked for first, and Picked() runs when there is none, so a
                // refused pick leaves the draft as it was.
                if (const QString refusal = mCoordinationRules::Refusal(draft, box, text); !refusal.isEmpty())
                    heard << refusal;
                else
                    mCoordinationRules::Picked(draft, loaded, box, text);
            } else {
                const auto result = Paste(draft, loaded, edit.trimmed().section(u' ', 1));
                QStringList lost;
                // Records the codes in the order the paste returns them, which the expected texts
                // have to follow.
                for (const Country& country : result.Lost)
                    lost << country.Code;
                if (!lost.isEmpty()) heard << QStringLiteral("lost ") + lost.join(u' ');
            }
        }
        QCOMPARE(Text(mCoordinationRules::Written(draft)), Text(List(written)));
        // Cast to int because QCOMPARE needs both sides to have the same type and the column holds
        // an int.
        QCOMPARE(int(mCoordinationRules::BeyondTheBoxes(draft).size()), beyond);
        QCOMPARE(heard.join(QStringLiteral("; ")), said);
    }

    // The origin decides the form of the text. Countries from the record or a paste show a label
    // with the name in brackets and any state other than agreed; a picked one shows the picker's
    // item, which names no state.
    void shown_data() {
        QTest::addColumn<QString>("country");
        QTest::addColumn<int>("origin");
        QTest::addColumn<QString>("shown");
        // The origin travels through the table as an int and is cast back in shown().
        const int record = int(Origin::Record), picked = int(Origin::Picked), pasted = int(Origin::Pasted);
        QTest::newRow("the record's, agreed") << "F=A" << record << "F   (France)";
        QTest::newRow("the record's, rejected") << "F=R" << record << "F   (France) - Coordination rejected";
        QTest::newRow("a code the table does not name, pending")
            << "ZZZ=P" << record << "ZZZ - Coordination pending";
        // The code is padded to three characters, and the two blanks after S are part of the
        // expected text.
        QTest::newRow("a short code the table does not name") << "S=A" << pasted << "S  ";
        QTest::newRow("pasted with its state") << "I=P" << pasted << "I   (Italy) - Coordination pending";
        QTest::newRow("picked: the picker's item, whatever its state") << "F=R" << picked << "F   - France";
        QTest::newRow("picked, a code the table does not name") << "XYZ=A" << picked << "XYZ";
        QTest::newRow("none") << "" << record << "";
    }

    // What a box shows for the draft's country; its text names it again.
    void shown() {
        QFETCH(QString, country);
        QFETCH(int, origin);
        QFETCH(QString, shown);
        const mCoordinationRules::Box box{List(country).value(0), Origin(origin)};
        QCOMPARE(mCoordinationRules::Shown(box), shown);
        // Reads the shown text back. The code must survive in every form, including the padded "S
        // ", as a box's text may be all that names its country.
        const Country named = mCoordinationRules::OfText(shown);
        QCOMPARE(named.Code, box.Entry.Code);
        // A label names a state other than agreed; an item names none.
        if (box.From != Origin::Picked && box.Entry.State != u"A") QCOMPARE(named.State, box.Entry.State);
    }

    // Expected entries are written as index:code=state. Indexes 0 to 19 are the boxes, and the
    // countries beyond them continue from 20.
    void copied_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("edits");
        QTest::addColumn<QString>("copied"); // index:code=state
        QTest::newRow("boxes, then the countries beyond them")
            << Europe(20) + " LUX=R LVA=P"
            << "" << [] {
                   // The lambda is called on the spot and spells out the twenty agreed countries
                   // of the boxes, from 0:AUT=A to 19:LTU=A.
                   QStringList lines;
                   for (int j = 0; j < 20; ++j)
                       lines << QStringLiteral("%1:%2=A").arg(j).arg(kEurope[j]);
                   return lines.join(u' ');
               }() + " 20:LUX=R 21:LVA=P";
        // LVA takes box 0 and AUT drops out. LVA must not appear at 21 as well, and LUX remains
        // alone at 20.
        QTest::newRow("a country moved into a box is copied there alone")
            << Europe(20) + " LUX=R LVA=P"
            << "pick 0 LVA - Latvia" << [] {
                   QStringList lines{QStringLiteral("0:LVA=P")};
                   for (int j = 1; j < 20; ++j)
                       lines << QStringLiteral("%1:%2=A").arg(j).arg(kEurope[j]);
                   return lines.join(u' ');
               }() + " 20:LUX=R";
        // No entry for index 0 is expected, and F keeps its index 1 instead of moving up.
        QTest::newRow("an emptied box carries no country") << "D=R F=P"
                                                           << "pick 0 "
                                                           << "1:F=P";
    }

    // What a copy of every box carries: each box's country, then those
    // beyond the boxes as members past the last.
    void copied() {
        QFETCH(QString, record);
        QFETCH(QString, edits);
        QFETCH(QString, copied);
        const Countries loaded = mCoordinationRules::FromList(List(record));
        Countries draft = loaded;
        // The edits in this table are picks without exception, so the command word is skipped
        // unread and no refusal is asked for.
        for (const QString& edit : edits.split(u';', Qt::SkipEmptyParts))
            mCoordinationRules::Picked(draft, loaded, edit.trimmed().section(u' ', 1, 1).toInt(),
                                       edit.trimmed().section(u' ', 2));
        QStringList lines;
        for (const auto& [index, country] : mCoordinationRules::Copied(draft))
            lines << QStringLiteral("%1:%2=%3").arg(index).arg(country.Code, country.State);
        QCOMPARE(lines.join(u' '), copied);
    }

    // A record's countries: the first 20 in the boxes, the rest beyond.
    void loadedFromARecord() {
        cBCStation station;
        // Adds 22 countries to a real station, two more than the boxes hold, so the split into
        // boxes and the rest is exercised in the order they were added.
        for (const Country& country : List(Europe(20) + " LUX=R LVA=P")) {
            auto held = std::make_shared<cCoordinatedCountry>();
            held->setCountry(country.Code);
            held->SetStatus(country.State);
            station.CoordinatedCountries().Add(held, country.Code);
        }
        const Countries draft = mCoordinationRules::Loaded(station);
        // The parentheses keep the comma inside the braces from being taken as a separator of
        // macro arguments.
        QCOMPARE(draft.Boxes[0].Entry, (Country{"AUT", "A"}));
        // Index 19 is the last box and holds the twentieth country; LUX, the next one, already
        // belongs beyond.
        QCOMPARE(draft.Boxes[19].Entry, (Country{"LTU", "A"}));
        QCOMPARE(Text(draft.Beyond), QStringLiteral("LUX=R LVA=P"));
        // The origin matters for display: a loaded country shows its label with the state, not the
        // picker's item.
        QCOMPARE(draft.Boxes[0].From, Origin::Record);
    }
};

QTEST_MAIN(TestCoordinationRules)
#include "tst_coordinationrules.moc"
