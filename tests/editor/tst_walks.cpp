#include "EveryControlTable.h"
#include "WalkExpectation.h"
#include "WalkRecords.h"
#include "editor/mLinkedFields.h"
#include "model/mChannels.h"
#include "model/mMaths.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QtTest>

#include <algorithm>
#include <deque>
#include <optional>
#include <random>
#include <set>

// Walks over the record editor: seeded sequences of user actions on the
// controls the form shows at each moment (values typed, picked, chosen,
// ticked, pasted; a frequency into another band and back; polarisations;
// powers in the window's unit; Update; Undo; fields pasted from another
// record), then OK. After every Update and at OK three views agree: the form
// as it showed, the record reopened, and the record reopened after the
// station file is saved and loaded.
//
// Beside the three views, each walk keeps the record it expects, field by
// field (WalkExpectation.h), from the record as loaded and the values typed:
// a changed control's field holds what was typed (a part of a coordinate
// changes that part alone, the others keep the value held, in full), no
// other field changes but those the control declares as following it (the
// powers, the countries and the patterns under rules of the walk's own; a
// typed total is held in full), a paste gives the fields
// it carries the source's values, a record is stamped exactly when a field
// changed, the other records stay as they were, a record that held a power
// holds one, and the next record opened shows its boxes in their ordinary
// colours. A refusal is judged: a value the walk made invalid is refused, a
// refusal the walk does not expect (neither such a value nor a rule of the
// editor's it names) fails the walk with its message.
//
// The batch form walks too, over three records: each step records what it
// typed or picked, and each record's expectation is built from those values
// and the record's own fields alone; a record that ends with what it held is
// neither stamped nor counted, and every record written opens in the single
// editor and closes on OK without a refusal and without a write.
//
// Seeds 1 to 1000 of each function run by default (CI runs them in ranges,
// CORVADINE_WALK_RANGE=a-b). CORVADINE_WALK_SEED=n runs that seed alone,
// CORVADINE_WALKS=n the seeds 1 to n. CORVADINE_WALKS_WIDER=1 (CI sets it)
// adds the steps of WiderWalks() and of the batch walk's Widen(), and the
// values users type (TypingWalks(), alone: CORVADINE_WALKS_TYPING=1). A failing
// walk is shortened to the fewest steps that still fail at the same command
// with the same differences, and prints its seed and those steps (beyond
// the first six failing walks of a run, or with
// CORVADINE_WALKS_UNSHORTENED=1: as generated).

using namespace EveryControl;
using WalkExpectation::Expectation;
using WalkExpectation::ShownParts;

namespace {

// The walks' records at the end of the list that only a named choice takes
// (none of the records drawn at random).
constexpr int kNamedOnly = 2;
// The records the single editor's walks add after them, named only too:
// those holding values outside their boxes' ranges.
const std::array<const char*, 5> kOutOfRange{kAltitudeBelow, kAltitudeRoundedIn, kAltitudeAbove,
                                             kAntennaRoundedIn, kPowerRoundedIn};

const std::vector<RecordKind>& AllKinds() {
    static const std::vector<RecordKind> kinds = [] {
        std::vector<RecordKind> all = WalkKinds();
        all.insert(all.end(), SingleWalkKinds().begin(), SingleWalkKinds().end());
        return all;
    }();
    return kinds;
}

// Adds the records the single editor's walks alone open after the walks'
// own.
void AddSingleWalkRecords(Fixture& e) {
    for (std::size_t k = WalkKinds().size(); k < AllKinds().size(); ++k) {
        auto s = FmRecord();
        AllKinds()[k].build(*s);
        e.stations.Add(s, QStringLiteral("ID:%1").arg(k + 1));
    }
    e.list = std::make_unique<RecordingAssignmentList>(e.stations);
}

QLatin1String KindName(int r) {
    return QLatin1String(AllKinds()[std::size_t(r)].name);
}

// The records a walk draws at random.
int KindCount() {
    return int(WalkKinds().size()) - kNamedOnly;
}

// Every record of the list with its stamp, to hold the others unchanged.
std::map<QString, std::pair<WalkExpectation::Image, QString>> ListImage(cBCStations& stations) {
    std::map<QString, std::pair<WalkExpectation::Image, QString>> images;
    for (int i = 1; i <= stations.Count(); ++i) {
        const cBCStation& s = *stations.ItemPointer(i);
        images[s.Key()] = {WalkExpectation::Of(s), WalkExpectation::Stamp(s)};
    }
    return images;
}

// --- the walk's own rules: which fields a control writes and how ---

// The text boxes and the field each one writes.
const std::map<QString, QString>& kTextTags() {
    static const std::map<QString, QString> tags{
        {QStringLiteral("txtSiteName"), QStringLiteral("NME")},
        {QStringLiteral("txtStationName"), QStringLiteral("SNM")},
        {QStringLiteral("txtAuxiliary"), QStringLiteral("AUX")},
        {QStringLiteral("txtAssignmentID"), QStringLiteral("AUI")},
        {QStringLiteral("txtAllotmentID"), QStringLiteral("ALI")},
        {QStringLiteral("txtSFNID"), QStringLiteral("SFI")},
        {QStringLiteral("txtAdministrationReference"), QStringLiteral("ARI")},
        {QStringLiteral("txtEmissionDesignator"), QStringLiteral("EMD")},
        {QStringLiteral("txtLicenceNumber"), QStringLiteral("LIC")}};
    return tags;
}

// The number boxes written as typed, with the range of what they take.
struct NumberBox {
    const char* tag;
    double minimum, maximum;
    bool emptiedUnsets; // an emptied box writes the unset value; else it is refused
    bool whole = false; // a fraction is refused
    bool Takes(double v) const { return v >= minimum && v <= maximum && (!whole || v == std::floor(v)); }
};
const std::map<QString, NumberBox>& kNumberBoxes() {
    static const std::map<QString, NumberBox> boxes{
        {QStringLiteral("txtSiteAltitude"), {"ALT", -450, 10000, true}},
        {QStringLiteral("txtAntennaHeight"), {"HAE", 1, 999, false}},
        {QStringLiteral("txtBandwidth"), {"BAN", 1, 99999, false}},
        {QStringLiteral("txtVRPMax"), {"VRS", 1e-300, 99, false}},
        {QStringLiteral("txtApertures"), {"AAP", 1, 99, false, true}},
        {QStringLiteral("txtA1Suppression"), {"A1S", 1e-300, 99, false}},
    };
    return boxes;
}

// The check boxes and their fields; a user's click toggles clear and ticked.
const std::map<QString, QString>& kTriStates() {
    static const std::map<QString, QString> tags{
        {QStringLiteral("chkOperational"), QStringLiteral("OPR")},
        {QStringLiteral("chkClearedBroadcaster"), QStringLiteral("CB1")},
        {QStringLiteral("chkClearedAeronautical"), QStringLiteral("CB2")}};
    return tags;
}

const std::map<QString, QString>& kCodeBoxes() {
    static const std::map<QString, QString> tags{{QStringLiteral("cmbSystem"), QStringLiteral("SYS")},
                                                 {QStringLiteral("cmbRN"), QStringLiteral("RNT")},
                                                 {QStringLiteral("cmbRPC"), QStringLiteral("RPC")},
                                                 {QStringLiteral("cmbPlanEntry"), QStringLiteral("PEN")},
                                                 {QStringLiteral("cmbAssignmentCode"), QStringLiteral("ACO")},
                                                 {QStringLiteral("cmbSpectrumMask"), QStringLiteral("SMA")}};
    return tags;
}

QString ListTag(const char* list, int k) {
    return QStringLiteral("%1 %2").arg(QLatin1String(list)).arg(k, 2, 10, QLatin1Char('0'));
}

// The fields a paste may move: those of every control of the form.
const QStringList& kControlTags() {
    static const QStringList tags = [] {
        QStringList t{
            QStringLiteral("DEL"), QStringLiteral("ADM"), QStringLiteral("CTY"), QStringLiteral("POL"),
            QStringLiteral("OPR"), QStringLiteral("FRQ"), QStringLiteral("BAN"), QStringLiteral("LAM"),
            QStringLiteral("PHI"), QStringLiteral("ERP"), QStringLiteral("RPH"), QStringLiteral("RPV"),
            QStringLiteral("CB1"), QStringLiteral("CB2"), QStringLiteral("EHM"), QStringLiteral("IUD"),
            QStringLiteral("DAT"), QStringLiteral("CCY"), QStringLiteral("COL"), QStringLiteral("STA"),
            QStringLiteral("TYP"), QStringLiteral("REM"), QStringLiteral("MRI"), QStringLiteral("MRC")};
        for (const auto& [name, tag] : kTextTags())
            t << tag;
        for (const auto& [name, box] : kNumberBoxes())
            t << QLatin1String(box.tag);
        for (const auto& [name, tag] : kCodeBoxes())
            t << tag;
        for (int k = 0; k < 36; ++k)
            t << ListTag("HHP", k) << ListTag("VHP", k) << ListTag("HTA", k);
        return t;
    }();
    return tags;
}

// A typed number: finite, or nothing.
std::optional<double> Typed(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

double PowerOffset() {
    return g_PowerUnitIndex > 0 ? 30 : 0;
}

// A power typed in the window's unit, in dBkW: the text less the unit's
// offset as a decimal (45.3 dBW is 15.3 dBkW, not its binary neighbour).
double InDBkW(double typed) {
    return QString::number(typed - PowerOffset(), 'g', 12).toDouble();
}

// The losses a pattern step pastes, bearing by bearing (unset beyond a
// partial pattern).
double PatternLoss(const QString& kind, int k) {
    if (kind.contains(u'\t')) {
        for (const QString& line : kind.split(u'\n'))
            if (line.section(u'\t', 0, 0).toInt() == k * 10) return line.section(u'\t', 1).toDouble();
        return UnsetValue;
    }
    if (kind == QLatin1String("one")) return k == 0 ? 3 : UnsetValue;
    if (kind == QLatin1String("partial") && k >= 12) return UnsetValue;
    return double((k * 7) % 9) + (kind == QLatin1String("fine") ? 0.4 : 0);
}

// A value 0.4 above the one a record holds: the station file rounds it back.
const QString kNudged = QStringLiteral("nudged");
// A click into a box that leaves the focus there and changes nothing.
const QString kFocusOnly = QStringLiteral("(focus only)");
// A polarisation whose item is chosen when it is picked, after a paste.
const QString kAfterPaste = QStringLiteral("(after the paste)");

// CORVADINE_WALKS_WIDER=1: the walks also copy a one-line pattern list and
// an emptied height, rest the focus in an unedited box before Ctrl+J, and
// pick a polarisation right after a paste. From a generator of their own
// (m_Further): before Ctrl+J they click into, and Tab through, the controls
// the form shows, a date in and out again, or leave the focus where the
// form moved it (then Ctrl+J, or Tab first), and type a text that is no
// number into the total; the edited record may lie at latitude or
// longitude 0, or 0.3" short of 180 E or 90 N; they type grid references
// that are none, a key undone in a box that holds a finer value, a power
// in dBW as its box shows it, Home and Delete in number boxes, pattern
// lines that cannot be read or hold a loss outside 0 to 99 dB, more digits
// in the degrees, minutes, bandwidth and aeronautical values, a value
// ended with Enter (OK's key) as the last step, and in the batch form both
// planes with their sum in hundredths. From another generator (m_Newer):
// a tab clicked while the focus rests on the page left, a country chosen
// again in its box, a channel and then a key undone in a box it filled, a
// click through the frequency, a pattern list passed through, a box
// changed and changed back before Tab through others, records whose
// seconds show as the next minute, and a coordinate typed down to 0 and
// on. From a third (m_Newest): keys that bring a number box back to its
// text (a key erased with Backspace, or with Left and Delete) and a key
// redone after its undo; a value typed, left, undone in its box and now
// and then redone, in every kind of number box; numbers that begin or end
// with their point; Ctrl+J on the edited record, and a second copy over
// the first; a frequency without a band's bandwidth, then one with it, on
// a record without a bandwidth; records whose seconds end in a half, with
// the minutes and then the degrees typed; records in use from a date, and
// a copy that takes its date away; a code reached with the keys in a
// dropped list and taken by Ctrl+J, then a remark and the copy; a refused
// text copied, pasted and a key undone over it; a country chosen again
// beside another box's change. From a fifth (m_Latest): a key erased, or
// a value typed, left and undone, in a box that shows a rule's value, then
// a step whose rule moves it, Ctrl+J and Ctrl+L on the next record; records
// holding values outside their boxes' ranges; seconds carried from 59.5"
// and 59.99", and any minutes and degrees typed over seconds with a
// fraction; a copy of every coordination box onto a record with countries
// beyond them; a height emptied after a paste of all fields; a record
// moved by PageDown and PageUp; Delete and Esc in an open country picker;
// values put in by Ctrl+V and by a drop; a code typed into an editable
// code box. The copy carries the fields the source's steps changed from
// the record as loaded, and the control the user's focus rests in; a
// control the form moved the focus into carries nothing.
bool WiderWalks() {
    return qEnvironmentVariableIntValue("CORVADINE_WALKS_WIDER") == 1;
}

// The wider steps (or CORVADINE_WALKS_TYPING=1 alone): the walks type what
// users type: texts that are
// no number ("x", "-", "."), values with more digits than a box shows, the
// text a box shows over a finer value the record holds (on a record made
// finer than its boxes), a height typed back into a box just emptied; they
// press Delete in text boxes, pass through a coordinate's box with Tab
// before Ctrl+J (which marks nothing) and press Ctrl+L twice. (The
// expectation keeps a typed value in full, with or without them: no
// rounding to the digits a box shows. A box holds an edit while its text
// differs from the text shown for the draft's value, a rule's value
// included; a text shown earlier in the visit for a value the field held
// gives that value back in full.)
bool TypingWalks() {
    return WiderWalks() || qEnvironmentVariableIntValue("CORVADINE_WALKS_TYPING") == 1;
}

// Two values equal in full (within the binary neighbours of a decimal).
bool EqualInFull(double a, double b) {
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a));
}

// A step that passes through a box with a click and Tab.
const QString kTabThrough = QStringLiteral("(click, Tab)");
// A step that clicks into a height box and then on the first tab, which
// hides it: the form moves the focus on (and, with Tab, the user after it).
const QString kFormFocus = QStringLiteral("(click, first tab)");
const QString kFormFocusTab = QStringLiteral("(click, first tab, Tab)");
// A step that clicks into a control and then on another tab, while the
// focus rests on the page left: the form moves the focus into the new
// page's first control. The tab clicked follows the text.
const QString kTabSwitched = QStringLiteral("(click, tab ");
QString TabSwitched(int tab) {
    return kTabSwitched + QString::number(tab) + u')';
}
// A coordination box given the country it shows again, from its picker:
// the item is named before the step, with the mark after it; the arrow
// keys move off it and back, which chooses it.
const QString kSameCountry = QStringLiteral("(the same country)");
const QChar kAgain = u'\u21BA';
// A step that types a key at the end of a box and undoes it with Ctrl+Z.
const QString kKeyUndone = QStringLiteral("(End, a key, Ctrl+Z)");
// A step that presses Home and Delete in a box: its first character goes.
const QString kHomeDelete = QStringLiteral("(Home, Delete)");
// Keys that bring a box back to its text: a key typed and erased with
// Backspace, or with Left and Delete; a key typed, undone and redone
// (which brings the key back).
const QString kKeyErased = QStringLiteral("(End, a key, Backspace)");
const QString kKeyDeleted = QStringLiteral("(End, a key, Left, Delete)");
const QString kKeyRedone = QStringLiteral("(End, a key, Ctrl+Z, Ctrl+Y)");
// A value typed, the box left with Tab, clicked into again and undone
// with Ctrl+Z until it shows what it showed (the value follows the mark),
// then left with Tab; with Ctrl+Y after the undo (the mark ends the value).
const QString kLeftUndone = QStringLiteral("(leave, undo) ");
const QChar kThenRedo = u'\u21B7';
// The in-use date taken away: its check box cleared.
const QString kUntick = QStringLiteral("(untick)");
// A code box's list dropped with Alt+Down, two items down with the arrow
// keys, and Ctrl+J, which takes the item (the code follows the text).
const QString kKeysThenCommand = QStringLiteral("(Alt+Down, Down, Down, Ctrl+J) ");
// A record move by its key (PageDown, PageUp) in place of its button.
const QString kByKey = QStringLiteral("(key)");
// A country box's picker opened, then Delete and Tab (the box emptied), or
// Down and Esc (the picker closed, nothing chosen).
const QString kPickerDeleted = QStringLiteral("(picker, Delete, Tab)");
const QString kPickerEscaped = QStringLiteral("(picker, Down, Esc)");
// A value put into a box with Ctrl+V, or dropped on it emptied, in place of
// its keys; a code typed into an editable code box.
const QChar kByClipboard = u'\u2398';
const QChar kByDrop = u'\u2B73';
const QChar kCodeTyped = u'\u2328';
// A value typed and ended with Enter (the mark ends the value).
const QChar kThenEnter = u'\u21B5';
// A value typed, then Home and Delete: in the batch form (the mark
// starts the value).
const QChar kThenDelete = u'\u2326';

// Grid references that are none: an odd count of digits, digits alone, a
// word, and a reference with a text after it.
bool NoGridReference(const Step& step) {
    return step.name == QLatin1String("txtNGR") && !step.value.isEmpty() && step.value != kFocusOnly &&
           step.value != kTabThrough;
}

QString Losses(const std::function<double(int)>& loss) {
    QStringList lines;
    for (int k = 0; k < 36; ++k)
        lines << QStringLiteral("%1\t%2").arg(k * 10).arg(loss(k), 0, 'f', 1);
    return lines.join(u'\n');
}

// The pattern lines of a step with a line that cannot be read, or a loss
// outside 0 to 99 dB, at one bearing.
QString BadLines(bool unread, int k) {
    QStringList lines = Losses([](int b) { return double((b * 7) % 9); }).split(u'\n');
    lines[k] =
        QStringLiteral("%1\t%2").arg(k * 10).arg(unread ? QStringLiteral("abc") : QStringLiteral("120"));
    return lines.join(u'\n');
}

// Whether pasted pattern lines hold a line that cannot be read as a
// bearing and a loss, or a loss outside 0 to 99 dB.
bool BadPatternLines(const QString& kind) {
    if (!kind.contains(u'\t')) return false;
    for (const QString& line : kind.split(u'\n', Qt::SkipEmptyParts)) {
        bool angle = false, loss = false;
        line.section(u'\t', 0, 0).trimmed().toDouble(&angle);
        const double v = line.section(u'\t', 1).trimmed().toDouble(&loss);
        if (!angle || !loss || v < 0 || v > 99) return true;
    }
    return false;
}

// The nudged value of a step, from what the walk expects the record to hold.
QString Nudged(const Expectation& x, const Step& step) {
    const auto above = [&x](const QString& tag, const QString& otherwise) {
        const std::optional<double> v = Typed(x.Expected(tag));
        return v ? WalkExpectation::Number(*v + 0.4) : otherwise;
    };
    if (step.name == QLatin1String("txtEffHgt"))
        return above(ListTag("HTA", step.index), above(QStringLiteral("EHM"), QStringLiteral("287.4")));
    if (step.name == QLatin1String("txtSiteAltitude"))
        return above(QStringLiteral("ALT"), QStringLiteral("287.4"));
    if (step.name == QLatin1String("txtAntennaHeight"))
        return above(QStringLiteral("HAE"), QStringLiteral("45.4"));
    const char* list = step.name == QLatin1String("plotHRPH") ? "HHP" : "VHP";
    return Losses([&](int k) { return Typed(x.Expected(ListTag(list, k))).value_or(0) + 0.4; });
}

const QString kPolarisationRule = QStringLiteral("a polarisation with no power after it is refused until "
                                                 "the plane it keeps has a power");
const QString kLonePlaneRule = QStringLiteral("the total of a lone plane is that plane's power");

// A plane's pattern: its state and its 36 losses.
QStringList PatternTags(const char* list) {
    QStringList tags{QLatin1String(list)};
    for (int k = 0; k < 36; ++k)
        tags << ListTag(list, k);
    return tags;
}

// A plane the polarisation leaves out holds no pattern.
void NoPattern(Expectation& x, const char* list) {
    x.Set(QLatin1String(list), QStringLiteral("none"));
    for (int k = 0; k < 36; ++k)
        x.Set(ListTag(list, k), QStringLiteral("0"));
}

// The single editor's polarisation, by the walk's own rules: the plane it
// leaves out goes with its pattern, a plane it brings back shows the
// record's pattern again; back on the record's own polarisation, over power
// boxes as the load showed them, the planes show the record's powers; a
// plane it keeps keeps what its box shows, an emptied box shows the power
// the load showed there again, else the walk types 4.0 into it (unless the
// step gives no power); a power the old polarisation left out never becomes
// the record's. Over planes that show what the load filled from a record's
// total alone, the record keeps its total alone. The total is the power sum
// of the kept planes.
void ExpectPolarisation(Expectation& x, int polarisation, bool noPower) {
    x.Set(QStringLiteral("POL"), QString::number(polarisation));
    x.rules.erase(QStringLiteral("txtTotalERP"));
    const std::array<bool, 2> keeps{WalkExpectation::KeepsH(polarisation),
                                    WalkExpectation::KeepsV(polarisation)};
    const std::array<const char*, 2> tags{"RPH", "RPV"}, lists{"HHP", "VHP"}, plots{"plotHRPH", "plotHRPV"};
    for (std::size_t p = 0; p < 2; ++p) {
        const bool shownBefore = p == 0 ? WalkExpectation::KeepsH(x.shownPolarisation)
                                        : WalkExpectation::KeepsV(x.shownPolarisation);
        // The list edit of a plane left out goes, typed or pasted, and the
        // refusal it brought with it; so does a text refused in its power
        // box, which the polarisation greys and empties.
        if (!keeps[p]) {
            NoPattern(x, lists[p]);
            x.refused.erase(QLatin1String(plots[p]));
            x.refused.erase(QLatin1String(p == 0 ? "txtERPH" : "txtERPV"));
        }
        // A plane brought back shows the pattern the record holds for it
        // (the form's rule), whichever way its power goes: no edit.
        else if (!shownBefore)
            for (const QString& tag : PatternTags(lists[p]))
                x.Revert(tag);
    }
    x.shiftFrom.reset();
    if (x.fromTotal && !x.Expected(QStringLiteral("ERP")).isEmpty()) {
        x.planes = Expectation::Filled(polarisation, x.Expected(QStringLiteral("ERP")).toDouble());
        x.planeTyped = {};
        // The planes show what the load fills for the new polarisation: as
        // loaded, a plane brought back later shows that fill.
        x.loadedPlanes = x.planes;
        x.loadedFromTotal = true;
        x.shownPolarisation = polarisation;
        // (The planes a paste left filled from the pasted total alike.)
        for (int p = 0; p < 2; ++p)
            x.Set(QLatin1String(tags[std::size_t(p)]), x.Expected(QLatin1String(tags[std::size_t(p)])));
        if (keeps[0] && keeps[1]) return;
        // The plane left out keeps the power the record stores there where
        // its own polarisation leaves it out too; else it goes.
        const std::size_t out = keeps[0] ? 1 : 0;
        const int ownPolarisation = x.base.at(QStringLiteral("POL")).toInt();
        const bool ownKeeps =
            out == 0 ? WalkExpectation::KeepsH(ownPolarisation) : WalkExpectation::KeepsV(ownPolarisation);
        x.Set(QLatin1String(tags[out]), ownKeeps ? QString() : x.base.at(QLatin1String(tags[out])));
        return;
    }
    // The total the form shows: typed, the sum of the planes, or the
    // record's own.
    std::optional<double> total;
    if (x.typed.count(QStringLiteral("ERP")) && !x.Expected(QStringLiteral("ERP")).isEmpty())
        total = x.Expected(QStringLiteral("ERP")).toDouble();
    else if (x.sharedTotal && x.sharedTotal->second == x.planes)
        total = x.sharedTotal->first;
    else if (x.planesFollow) {
        const bool h = WalkExpectation::KeepsH(x.shownPolarisation) && x.planes[0];
        const bool v = WalkExpectation::KeepsV(x.shownPolarisation) && x.planes[1];
        // The power sum of two planes shows in tenths; a lone plane's
        // power, in full.
        if (h && v)
            total = mFormNumbers::Value(
                mFormNumbers::Format(WalkExpectation::PowerSum(*x.planes[0], *x.planes[1]), u"0.0"));
        else if (h || v)
            total = h ? *x.planes[0] : *x.planes[1];
    } else if (!x.base.at(QStringLiteral("ERP")).isEmpty())
        total = x.base.at(QStringLiteral("ERP")).toDouble();
    // The planes a polarisation keeps share the total the form shows,
    // whatever gave it: a horizontal or vertical one takes it in its plane,
    // a mixed one 3 dB less in each. Back on the record's own polarisation
    // with the record's own total, the planes are the record's again.
    const QString loadedTotal = x.base.at(QStringLiteral("ERP"));
    const int ownPolarisation = x.base.at(QStringLiteral("POL")).toInt();
    if (total && polarisation != x.shownPolarisation && polarisation != bcpNone) {
        const double shownTotal = loadedTotal.toDouble();
        const bool own = polarisation == ownPolarisation && !loadedTotal.isEmpty() &&
                         std::fabs(*total - shownTotal) <= 1e-9;
        // A total finer than tenths whose 3 dB shares the record's rule
        // would refuse (their sum's tenths off the total) goes in exact halves.
        const double share = keeps[0] && keeps[1] ? WalkExpectation::HalfShare(*total) : *total;
        for (std::size_t p = 0; p < 2; ++p) {
            const QString tag = QLatin1String(tags[p]);
            if (!keeps[p]) {
                x.planes[p].reset();
                x.Set(tag, QString());
                const bool ownKeeps = p == 0 ? WalkExpectation::KeepsH(ownPolarisation)
                                             : WalkExpectation::KeepsV(ownPolarisation);
                const QString stored = x.base.at(tag);
                if (!ownKeeps && !stored.isEmpty()) x.OneOf(tag, u'|' + stored);
                continue;
            }
            x.planes[p] = own ? x.loadedPlanes[p] : std::optional<double>(share);
            x.planeTyped[p] = false;
            x.Set(tag, own ? x.base.at(tag) : WalkExpectation::Number(share));
        }
        x.Set(QStringLiteral("ERP"), own ? loadedTotal : WalkExpectation::Number(*total));
        if (!own) x.sharedTotal = std::pair{*total, x.planes};
        x.shownPolarisation = polarisation;
        // Back on the record's own powers, planes the load filled are fills again.
        x.fromTotal =
            own && x.base.at(QStringLiteral("RPH")).isEmpty() && x.base.at(QStringLiteral("RPV")).isEmpty();
        x.planesFollow = true;
        return;
    }
    bool empty = false;
    const int own = x.base.at(QStringLiteral("POL")).toInt();
    for (std::size_t p = 0; p < 2; ++p) {
        std::optional<double>& plane = x.planes[p];
        const bool shownBefore = p == 0 ? WalkExpectation::KeepsH(x.shownPolarisation)
                                        : WalkExpectation::KeepsV(x.shownPolarisation);
        bool broughtBack = false;
        if (!keeps[p]) {
            plane.reset();
        } else if (!shownBefore || !plane) {
            if (x.loadedPlanes[p])
                plane = x.loadedPlanes[p], broughtBack = true;
            else if (!noPower)
                plane = 4.0 - PowerOffset(), x.planeTyped[p] = true;
            else
                empty = true;
        }
        // A plane a typed total moved keeps following that rule.
        if (keeps[p] && shownBefore && plane && x.free.count(QLatin1String(tags[p]))) continue;
        // A plane brought back as the load filled it from the total, equal
        // to its fill from the total shown, stays a fill: the record keeps
        // no power of its own there.
        const auto shown = [](double dBkW) { return mFormNumbers::Format(dBkW + PowerOffset(), u"0.0"); };
        if (broughtBack && x.loadedFromTotal && total) {
            const std::optional<double> fill = Expectation::Filled(polarisation, *total)[p];
            if (fill && shown(*fill) == shown(*plane)) {
                x.Set(QLatin1String(tags[p]), x.base.at(QLatin1String(tags[p])));
                continue;
            }
        }
        x.Set(QLatin1String(tags[p]), plane ? WalkExpectation::Number(*plane) : QString());
        // Where the record's own polarisation leaves the plane out too, a
        // power it stores there may stay (still none of its own).
        const bool ownKeeps = p == 0 ? WalkExpectation::KeepsH(own) : WalkExpectation::KeepsV(own);
        const QString stored = x.base.at(QLatin1String(tags[p]));
        if (!keeps[p] && !ownKeeps && !stored.isEmpty()) x.OneOf(QLatin1String(tags[p]), u'|' + stored);
    }
    x.shownPolarisation = polarisation;
    x.fromTotal = false;
    if (empty) x.rules[QStringLiteral("txtPolarisation")] = kPolarisationRule;
    x.Follow(QStringLiteral("ERP"));
    x.planesFollow = true;
}

// A plane power typed: the other plane stays as it shows, and is excused
// only where the load filled it from the total; the total follows as the
// power sum. A total typed sets the plane of a horizontal or vertical
// record and moves both planes of a mixed one by the same number of dB.
void ExpectPower(Expectation& x, const QString& tag, std::optional<double> value) {
    x.shiftFrom.reset();
    x.sumCheck = false;
    // A power typed settles the total with the planes again.
    x.rules.erase(QStringLiteral("txtTotalERP"));
    const bool h = WalkExpectation::KeepsH(x.shownPolarisation),
               v = WalkExpectation::KeepsV(x.shownPolarisation);
    // A power gives the plane the polarisation needs its power, but for a
    // total over a lone plane that shows none (the plane stays empty).
    if (!(tag == QLatin1String("ERP") && h != v && !x.planes[h ? 0 : 1]))
        x.rules.erase(QStringLiteral("txtPolarisation"));
    if (tag == QLatin1String("ERP")) {
        x.totalTyped = true;
        if (value && h != v) {
            // A total over a lone plane that shows a power sets that plane,
            // a fill too.
            const std::size_t lone = h ? 0 : 1;
            if (x.planes[lone]) {
                x.SetNumber(lone == 0 ? QStringLiteral("RPH") : QStringLiteral("RPV"), *value);
                x.planes[lone] = value;
                x.fromTotal = false;
                // The plane holds the total's value now, none the user gave
                // in its box: Ctrl+J carries it no more.
                x.planeTyped[lone] = false;
            }
        } else if (x.fromTotal || !value) {
            x.Follow(QStringLiteral("RPH"));
            x.Follow(QStringLiteral("RPV"));
            // Planes filled from the total are filled from the new one.
            if (x.fromTotal && value) x.planes = Expectation::Filled(x.shownPolarisation, *value);
            x.planeTyped = {};
        } else if (h && v && x.planes[0] && x.planes[1]) {
            // Planes whose sum, in tenths, lies within the record's
            // tolerance of the total stay as they are.
            if (const std::optional<double> sum = mMaths::PowerSum(*x.planes[0], *x.planes[1]);
                sum && std::fabs(*sum - *value) <= 0.05 + 1e-9) {
                x.planesFollow = false;
                return;
            }
            x.Follow(QStringLiteral("RPH"));
            x.Follow(QStringLiteral("RPV"));
            x.shiftFrom = std::pair{*x.planes[0], *x.planes[1]};
            const auto [h2, v2] = WalkExpectation::MovedPlanes(*x.planes[0], *x.planes[1], *value);
            x.planes = {h2, v2};
            x.planeTyped = {};
        }
        x.planesFollow = false;
        return;
    }
    const std::size_t p = tag == QLatin1String("RPH") ? 0 : 1;
    if (x.fromTotal) {
        x.fillTotal = x.Expected(QStringLiteral("ERP"));
        x.Follow(p == 0 ? QStringLiteral("RPV") : QStringLiteral("RPH"));
    }
    x.fromTotal = false;
    if (value) x.planes[p] = value;
    x.planeTyped[p] = true;
    x.Follow(QStringLiteral("ERP"));
    // The total follows the planes: a total the user typed is the user's no more.
    x.totalTyped = false;
    x.planesFollow = true;
}

// The total the box shows: typed or held, or, where it follows typed
// planes, their sum (two planes in tenths, a lone plane's power in full).
QString ShownTotal(const Expectation& x) {
    if (x.free.count(QStringLiteral("ERP")) && x.planesFollow && !x.typed.count(QStringLiteral("ERP"))) {
        const bool h = WalkExpectation::KeepsH(x.shownPolarisation) && x.planes[0];
        const bool v = WalkExpectation::KeepsV(x.shownPolarisation) && x.planes[1];
        if (h && v) return WalkExpectation::Number(WalkExpectation::SumTenths(*x.planes[0], *x.planes[1]));
        if (h || v) return WalkExpectation::Number(h ? *x.planes[0] : *x.planes[1]);
    }
    return x.Expected(QStringLiteral("ERP"));
}

// The position boxes in the walk's order: the latitude's degrees, minutes,
// seconds and hemisphere, then the longitude's.
const QStringList& PositionBoxes() {
    static const QStringList boxes{QStringLiteral("txtLatDeg"), QStringLiteral("txtLatMin"),
                                   QStringLiteral("txtLatSec"), QStringLiteral("txtLatNS"),
                                   QStringLiteral("txtLonDeg"), QStringLiteral("txtLonMin"),
                                   QStringLiteral("txtLonSec"), QStringLiteral("txtLonEW")};
    return boxes;
}

// A control's place among the position boxes; -1 for another control.
int PositionBox(const QString& name) {
    return int(PositionBoxes().indexOf(name));
}

// The text a part's box shows: whole degrees in two digits (three for a
// longitude), minutes and seconds in two.
QString PartText(double value, std::size_t part, bool longitude) {
    return QStringLiteral("%1").arg(qint64(value), part == 0 && longitude ? 3 : 2, 10, QLatin1Char('0'));
}

// A part typed into a coordinate held (its place among degrees, minutes and
// seconds): the coordinate (unsigned) it gives, or none where it is typed
// back to what its box shows. The boxes then show the part as typed and the
// others what they showed: the seconds keep their hidden fraction where the
// box showed them in their own minute, and are the shown 00 where the box
// carried them into the next minute (59.5" and above).
std::optional<double> Joined(double held, std::size_t part, double value) {
    bool carried = false;
    const std::array<double, 3> shown = ShownParts(held, &carried);
    if (value == shown[part]) return std::nullopt;
    std::array<double, 3> joined = shown;
    if (!carried) joined[2] = WalkExpectation::CoordinateParts(held)[2];
    joined[part] = value;
    return joined[0] + joined[1] / 60 + joined[2] / 3600;
}

const QString kPastTheRange = QStringLiteral("a part that takes its coordinate past its range: ");

// A part beyond its box's range (whole degrees up to 89 or 179, minutes and
// seconds up to 59), but one typed back to what its box shows.
const QString kBeyondTheBox = QStringLiteral("a part out of its box's range");

// A part typed into a coordinate (the box's place among the position boxes,
// the text the box holds), or the other hemisphere picked. A part typed
// back to what its box shows keeps the coordinate; another joins the parts
// the boxes show (Joined) and the hemisphere the box shows, kept through a
// value of 0; refused where that takes the coordinate past 90 or 180
// degrees. A hemisphere chosen turns the whole value. Where the coordinate
// is none, follows a grid reference, or has a box refused or emptied, it
// follows the boxes. Why the part is refused (empty: taken).
QString ExpectCoordinatePart(Expectation& x, int k, const QString& typed) {
    const int first = k / 4 * 4;
    const QString tag = k < 4 ? QStringLiteral("LAM") : QStringLiteral("PHI");
    const double limit = k < 4 ? 90 : 180;
    bool known = !x.free.count(tag) && !x.oneOf.count(tag) && !x.Expected(tag).isEmpty();
    for (int b = first; b < first + 4; ++b)
        known = known && x.positionShown[std::size_t(b)];
    const std::optional<double> value = Typed(typed);
    const auto beyondTheBox = [&](bool back) {
        const double maximum = k % 4 == 0 ? (k < 4 ? 89 : 179) : 59;
        return value && k % 4 != 3 && !back &&
               (*value < 0 || *value > maximum || *value != std::floor(*value));
    };
    // A part beside a refused box joins the coordinate the boxes hold as
    // well; a hemisphere picked there turns that coordinate, against which
    // the next part is judged.
    if (!known || (k % 4 != 3 && !value)) {
        if (beyondTheBox(false)) return kBeyondTheBox;
        if (k % 4 == 3) x.hemisphere[std::size_t(k / 4)] *= -1;
        x.Follow(tag);
        return QString();
    }
    const double held = x.Expected(tag).toDouble();
    // The hemisphere the box shows, kept through a value of 0; the one
    // picked is the other.
    double& sign = x.hemisphere[std::size_t(k / 4)];
    // The texts of the four boxes: a coordinate's parts and its letter.
    const auto texts = [k, &x, first](double v, double letter) {
        const std::array<double, 3> parts = ShownParts(v);
        QStringList t;
        for (std::size_t p = 0; p < 3; ++p)
            t << (x.refused.count(PositionBoxes()[first + int(p)]) ? QStringLiteral("(refused)")
                                                                   : PartText(parts[p], p, k >= 4));
        t << (k < 4 ? (letter > 0 ? QStringLiteral("N") : QStringLiteral("S"))
                    : (letter > 0 ? QStringLiteral("E") : QStringLiteral("W")));
        return t;
    };
    // Boxes brought back to the texts a value of this visit shows (the
    // latest first), or else the record's own coordinate, give that value
    // back in full.
    const QString own = x.base.at(tag);
    QStringList boxes = texts(held, k % 4 == 3 ? -sign : sign);
    if (k % 4 != 3) boxes[k % 4] = typed;
    std::vector<double>& earlier = x.heldCoordinates[tag];
    const double current = sign * std::fabs(held);
    std::erase(earlier, current);
    earlier.push_back(current);
    if (typed != texts(held, sign)[k % 4]) {
        for (auto v = earlier.rbegin(); v != earlier.rend(); ++v)
            if (boxes == texts(*v, *v > 0 ? 1 : -1)) {
                if (k % 4 == 3) sign = -sign;
                x.SetNumber(tag, *v);
                return QString();
            }
        if (!own.isEmpty() && boxes == texts(own.toDouble(), own.toDouble() > 0 ? 1 : -1)) {
            if (k % 4 == 3) sign = -sign;
            x.Set(tag, own);
            return QString();
        }
    }
    if (k % 4 == 3) {
        sign = -sign;
        x.SetNumber(tag, sign * std::fabs(held));
        return QString();
    }
    // A part typed back to what its box shows keeps the coordinate; another
    // is judged by its box's range, then by the coordinate's: one that takes
    // the coordinate past 90 or 180 degrees is refused, also beside a
    // refused box.
    const auto joined = Joined(held, std::size_t(k % 4), *value);
    if (beyondTheBox(!joined)) return kBeyondTheBox;
    if (joined && *joined > limit) return kPastTheRange + typed;
    // The letter the user sees decides the hemisphere, also where the
    // seconds the shown parts leave take the value past 0.
    if (joined) x.SetNumber(tag, sign * std::fabs(*joined));
    return QString();
}

// The bandwidth (kHz) the band of a frequency gives a record without one.
std::optional<double> BandDefault(double frequency) {
    if (WalkExpectation::InFmBand(frequency)) return 300;
    if (frequency >= 174 && frequency <= 240) return 1536;
    if (frequency >= 470 && frequency <= 860) return 8000;
    return std::nullopt;
}

// The GE06 bands, where the form shows the plan frame: 174 to 240 and
// 470 to 862 MHz.
bool InGe06Band(double frequency) {
    return (frequency >= 174 && frequency <= 240) || (frequency >= 470 && frequency <= 862);
}

// Whether the form shows a control (by its id) for the frequency and the
// polarisation the walk's steps left it: the aeronautical values and the
// custom flags in the FM band, the plan codes in the GE06 bands, the plane
// boxes and plots the polarisation keeps, the statuses the record type
// allows (the form's fixed table). A control it does not show takes no
// paste and writes nothing. An id that names no such control counts as
// shown.
bool ShownByWalk(const Expectation& x, const QString& id, int polarisation) {
    const QString name = id.section(u'(', 0, 0);
    const double f = x.shownFrequency;
    if (kAeronautical.contains(name) || kCustomFlags.contains(name)) return WalkExpectation::InFmBand(f);
    if (kGe06Codes.contains(name)) return InGe06Band(f);
    if (name == QLatin1String("txtERPH") || name == QLatin1String("plotHRPH"))
        return WalkExpectation::KeepsH(polarisation);
    if (name == QLatin1String("txtERPV") || name == QLatin1String("plotHRPV"))
        return WalkExpectation::KeepsV(polarisation);
    if (name == QLatin1String("optStatus") && id.contains(u'(')) {
        std::array<bool, mLinkedFields::StatusCount> before{};
        before.fill(true);
        const int index = id.section(u'(', 1).chopped(1).toInt();
        return mLinkedFields::StatusOptionsFor(x.Expected(QStringLiteral("TYP")).toInt(), before)
            .enabled[std::size_t(index)];
    }
    return true;
}

// The control that shows a field (its id; the first of a coordinate's
// boxes, any of the options), empty for a field no control shows alone.
QString OwnControl(const QString& tag) {
    for (const auto& [name, t] : kTextTags())
        if (t == tag) return name;
    for (const auto& [name, box] : kNumberBoxes())
        if (QLatin1String(box.tag) == tag) return name;
    for (const auto& [name, t] : kCodeBoxes())
        if (t == tag) return name;
    for (const auto& [name, t] : kTriStates())
        if (t == tag) return name;
    static const std::map<QString, QString> single{
        {QStringLiteral("FRQ"), QStringLiteral("txtFrequency")},
        {QStringLiteral("RPH"), QStringLiteral("txtERPH")},
        {QStringLiteral("RPV"), QStringLiteral("txtERPV")},
        {QStringLiteral("ERP"), QStringLiteral("txtTotalERP")},
        {QStringLiteral("POL"), QStringLiteral("txtPolarisation")},
        {QStringLiteral("REM"), QStringLiteral("txtComments")},
        {QStringLiteral("DEL"), QStringLiteral("chkDelete")},
        {QStringLiteral("ADM"), QStringLiteral("txtAdminCountry(0)")},
        {QStringLiteral("CTY"), QStringLiteral("txtAdminCountry(1)")},
        {QStringLiteral("IUD"), QStringLiteral("dtInUse")},
        {QStringLiteral("DAT"), QStringLiteral("dtEntry")},
        {QStringLiteral("COL"), QStringLiteral("picColour")},
        {QStringLiteral("STA"), QStringLiteral("optStatus")},
        {QStringLiteral("TYP"), QStringLiteral("optType")},
        {QStringLiteral("HHP"), QStringLiteral("plotHRPH")},
        {QStringLiteral("VHP"), QStringLiteral("plotHRPV")}};
    if (single.count(tag)) return single.at(tag);
    if (tag.startsWith(QLatin1String("HTA "))) return QStringLiteral("txtEffHgt(%1)").arg(tag.mid(4).toInt());
    if (tag.startsWith(QLatin1String("HHP "))) return QStringLiteral("plotHRPH");
    if (tag.startsWith(QLatin1String("VHP "))) return QStringLiteral("plotHRPV");
    return QString();
}

// Two control ids of one control; an option group's name stands for each
// of its options.
bool SameControl(const QString& id, const QString& control) {
    if (id.isEmpty() || control.isEmpty()) return false;
    return id == control || (!control.contains(u'(') && id.section(u'(', 0, 0) == control &&
                             (control == QLatin1String("optStatus") || control == QLatin1String("optType")));
}

// The fields a control writes, for the controls the walk has a rule of;
// none for the others.
QStringList TagsOf(const QString& name, int index) {
    if (kTextTags().count(name)) return {kTextTags().at(name)};
    if (kNumberBoxes().count(name)) return {QLatin1String(kNumberBoxes().at(name).tag)};
    if (kCodeBoxes().count(name)) return {kCodeBoxes().at(name)};
    if (kTriStates().count(name)) return {kTriStates().at(name)};
    if (name == QLatin1String("txtEffHgt")) return {ListTag("HTA", index)};
    if (name == QLatin1String("plotHRPH")) return PatternTags("HHP");
    if (name == QLatin1String("plotHRPV")) return PatternTags("VHP");
    if (name == QLatin1String("txtAdminCountry"))
        return {index == 0 ? QStringLiteral("ADM") : QStringLiteral("CTY")};
    static const std::map<QString, QString> single{{QStringLiteral("txtFrequency"), QStringLiteral("FRQ")},
                                                   {QStringLiteral("txtERPH"), QStringLiteral("RPH")},
                                                   {QStringLiteral("txtERPV"), QStringLiteral("RPV")},
                                                   {QStringLiteral("txtTotalERP"), QStringLiteral("ERP")},
                                                   {QStringLiteral("txtPolarisation"), QStringLiteral("POL")},
                                                   {QStringLiteral("txtComments"), QStringLiteral("REM")},
                                                   {QStringLiteral("chkDelete"), QStringLiteral("DEL")}};
    if (single.count(name)) return {single.at(name)};
    return {};
}

// A height written: the maximum follows, and an unset height may take the
// maximum the form showed in its box.
// The maximum is the record's as loaded, or as a paste of all fields gave
// it: a bearing that showed it takes it as its own height.
void HeightsFollow(Expectation& x) {
    const QString tag = QStringLiteral("EHM");
    if (!x.free.count(tag)) x.followedMaximum = x.Expected(tag);
    x.heightsFollow = true;
    x.Follow(tag);
    const QString& maximum = x.followedMaximum;
    for (int k = 0; k < 36; ++k) {
        const QString height = ListTag("HTA", k);
        const auto by = x.setBy.find(height);
        const bool pasted = by != x.setBy.end() && by->second == QLatin1String("paste");
        if ((!x.typed.count(height) || pasted) && x.Expected(height).isEmpty() && !maximum.isEmpty())
            x.OneOf(height, QStringLiteral("|") + maximum);
    }
}

void Held(Expectation& x, const QString& name, int index, const QString& value);

// Leaving the frequency box, a bandwidth box not above 0 takes the band's
// default, else the bandwidth the record holds (where neither gives one,
// the box stays empty). A box holding a text the walk's steps typed that
// gives no bandwidth keeps it, refused; the box's own text is not read.
void LeaveFrequency(Expectation& x) {
    if (!std::exchange(x.frequencyFocused, false) || x.shownBandwidth > 0) return;
    if (x.bandwidthEdit && !x.bandwidthEdit->trimmed().isEmpty() && !(Typed(*x.bandwidthEdit) > 0.0)) return;
    const QString own = x.base.at(QStringLiteral("BAN"));
    x.shownBandwidth = BandDefault(x.shownFrequency).value_or(own.isEmpty() ? 0 : own.toDouble());
    if (x.shownBandwidth >= 1 && x.shownBandwidth <= 99999) {
        x.control = QStringLiteral("txtBandwidth");
        x.SetNumber(QStringLiteral("BAN"), x.shownBandwidth);
        Held(x, QStringLiteral("txtBandwidth"), -1, x.Expected(QStringLiteral("BAN")));
        x.refused.erase(QStringLiteral("txtBandwidth"));
        x.bandwidthEdit.reset();
        // A fill on a focus move alone, with no frequency of the user's
        // before it, is no change of the user's.
        const QString tag = QStringLiteral("FRQ");
        const bool frequencyChanged =
            x.free.count(tag) ||
            (x.typed.count(tag) && !WalkExpectation::SameInFull(tag, x.base.at(tag), x.typed.at(tag)));
        if (!frequencyChanged) x.fills.insert(QStringLiteral("BAN"));
    }
}

// The focus in the frequency box, however it came there (typed, clicked,
// tabbed into); leaving it runs the default bandwidth.
void FollowFocus(const cRecordForm& f, Expectation& x) {
    if (QApplication::focusWidget() == f.txtFrequency)
        x.frequencyFocused = true;
    else
        LeaveFrequency(x);
}

// The text a number box shows for a value of its field (none: empty).
QString ShownText(const QString& name, std::optional<double> value) {
    if (!value || !WalkExpectation::Known(*value)) return QString();
    if (name == QLatin1String("txtFrequency"))
        return *value > 0 ? mFormNumbers::Format(*value, u"0.000") : QString();
    if (name == QLatin1String("txtBandwidth"))
        return *value > 0 ? mFormNumbers::Format(*value, u"0") : QString();
    if (name == QLatin1String("txtERPH") || name == QLatin1String("txtERPV") ||
        name == QLatin1String("txtTotalERP"))
        return mFormNumbers::Format(*value + PowerOffset(), u"0.0");
    return mFormNumbers::Format(*value, u"0");
}

// The maximum the height boxes of unset bearings show, in full (none: no
// maximum); unknown (nullopt outside) where the walk does not know every
// height: the record's, or, once heights follow a typed one, the highest
// height the record will hold.
std::optional<std::optional<double>> KnownMaximum(const Expectation& x) {
    if (!x.free.count(QStringLiteral("EHM"))) return Typed(x.Expected(QStringLiteral("EHM")));
    std::optional<double> highest;
    for (int k = 0; k < 36; ++k) {
        const QString tag = ListTag("HTA", k);
        if (x.free.count(tag)) return std::nullopt;
        const std::optional<double> height =
            x.oneOf.count(tag) ? Typed(x.oneOf.at(tag).section(u'|', -1)) : Typed(x.Expected(tag));
        if (height) highest = std::max(highest.value_or(UnsetValue), *height);
    }
    return highest;
}

// The aeronautical values a record derives where it holds none of its own
// (by its total, dBkW; none: unset), as their boxes show them.
QString DerivedText(const QString& name, std::optional<double> total, std::optional<double> ownApertures) {
    const double erp = total.value_or(UnsetValue);
    const double apertures = ownApertures.value_or(cBCStation::DefaultApertures(erp));
    const double value = name == QLatin1String("txtApertures") ? apertures
                         : name == QLatin1String("txtVRPMax")  ? cBCStation::DefaultVrpMax(apertures)
                                                               : cBCStation::DefaultA1Suppression(erp);
    return WalkExpectation::Known(value) ? mFormNumbers::Format(value, u"0") : QString();
}

// The total the record stores as the form would write it, where the walk
// knows it (nullopt outside; none inside: no stored total).
std::optional<std::optional<double>> StoredTotal(const Expectation& x) {
    const QString tag = QStringLiteral("ERP");
    if (x.free.count(tag) || x.oneOf.count(tag)) return std::nullopt;
    // A total given in its box, or pasted (a rule's total, such as a
    // polarisation's share, the record may keep unstored).
    if (x.typed.count(tag)) {
        const auto by = x.setBy.find(tag);
        if (by == x.setBy.end() ||
            (by->second != QLatin1String("txtTotalERP") && by->second != QLatin1String("paste")))
            return std::nullopt;
        return Typed(x.typed.at(tag));
    }
    return x.storedTotal ? Typed(x.base.at(tag)) : std::nullopt;
}

// The text a number box shows for the draft's value, by the walk's own
// rules; `rule` where a rule of the form's gives the box its value (a
// maximum in an unset height, a derived aeronautical value, a plane filled
// from the total, a total summed from the planes). None where the walk does
// not know the value (it follows a rule the walk does not compute).
std::optional<QString> DraftShown(const Expectation& x, const QString& name, int index, bool* rule) {
    *rule = false;
    const QString tag = TagsOf(name, index).value(0);
    if (tag.isEmpty() || x.oneOf.count(tag)) {
        // An unset height that may take the maximum shows the maximum.
        if (name != QLatin1String("txtEffHgt") || tag.isEmpty()) return std::nullopt;
    }
    if (name == QLatin1String("txtERPH") || name == QLatin1String("txtERPV")) {
        const std::size_t p = name == QLatin1String("txtERPH") ? 0 : 1;
        *rule = x.fromTotal && x.planes[p];
        return ShownText(name, x.planes[p]);
    }
    if (name == QLatin1String("txtTotalERP")) {
        if (x.free.count(tag)) {
            *rule = x.planesFollow;
            if (!x.planesFollow) return std::nullopt;
        }
        return ShownText(name, Typed(ShownTotal(x)));
    }
    if (x.free.count(tag)) return std::nullopt;
    // A bearing that showed the record's maximum when a height was typed
    // holds it as its own height since.
    if (x.oneOf.count(tag)) return ShownText(name, Typed(x.oneOf.at(tag).section(u'|', -1)));
    const QString value = x.Expected(tag);
    if (name == QLatin1String("txtEffHgt") && value.isEmpty()) {
        const auto maximum = KnownMaximum(x);
        if (!maximum) return std::nullopt;
        *rule = bool(*maximum);
        return ShownText(name, *maximum);
    }
    if (kAeronautical.contains(name) && value.isEmpty()) {
        *rule = true;
        const auto total = StoredTotal(x);
        const QString apertures = QStringLiteral("AAP");
        if (!total || x.free.count(apertures) || x.oneOf.count(apertures)) return std::nullopt;
        return DerivedText(name, *total, Typed(x.Expected(apertures)));
    }
    return ShownText(name, Typed(value));
}

// The text the load showed in a number box for the record's own value, and
// that value in full (none for a rule's value: a text shown for one is
// held in the visit only once typed over, ExpectUnedited).
std::optional<WalkExpectation::ShownValue> LoadedShown(const Expectation& x, const QString& name, int index) {
    using WalkExpectation::ShownValue;
    const QString tag = TagsOf(name, index).value(0);
    if (tag.isEmpty() || !x.base.count(tag)) return std::nullopt;
    const QString own = x.base.at(tag);
    const int polarisation = x.base.at(QStringLiteral("POL")).toInt();
    if (name == QLatin1String("txtERPH") || name == QLatin1String("txtERPV")) {
        const std::size_t p = name == QLatin1String("txtERPH") ? 0 : 1;
        if (!(p == 0 ? WalkExpectation::KeepsH(polarisation) : WalkExpectation::KeepsV(polarisation)))
            return std::nullopt;
        if (!own.isEmpty()) return ShownValue{ShownText(name, Typed(own)), own};
        return std::nullopt;
    }
    if (name == QLatin1String("txtTotalERP") && !x.storedTotal) return std::nullopt;
    if (own.isEmpty()) return std::nullopt;
    return ShownValue{ShownText(name, Typed(own)), own};
}

// A value a field held in this visit (pasted, filled, committed), with the
// text its box showed for it.
void Held(Expectation& x, const QString& name, int index, const QString& value) {
    if (const std::optional<double> v = Typed(value))
        x.shownValues[Id(name, index)].push_back({ShownText(name, v), value});
}

// The value in full of a rule's value a number box shows, where the walk
// knows it (empty else): a plane's fill, a total summed from the planes,
// the maximum an unset bearing shows.
QString ShownRuleValue(const Expectation& x, const QString& name, int index) {
    if (name == QLatin1String("txtERPH") || name == QLatin1String("txtERPV")) {
        const std::optional<double> plane = x.planes[name == QLatin1String("txtERPH") ? 0 : 1];
        return plane ? WalkExpectation::Number(*plane) : QString();
    }
    if (name == QLatin1String("txtTotalERP")) return ShownTotal(x);
    if (name == QLatin1String("txtEffHgt")) {
        const auto maximum = KnownMaximum(x);
        return maximum && *maximum ? WalkExpectation::Number(**maximum) : QString();
    }
    Q_UNUSED(index);
    return QString();
}

// Operational after a status: ticked for "On-air" alone.
QString OperationalForStatus(int status) {
    return status == 0 ? QStringLiteral("1") : QStringLiteral("0");
}

// The in-use date put from `before` to `after` (the picker's texts; empty
// for no date): the record holds the date the picker shows, its own where
// that is the date it holds. Operational follows a date given where there
// was none (ticked) or taken away (cleared), and takes back the record's
// own where that puts back the presence of the date it holds; one date in
// place of another leaves it as it is.
void InUseDate(Expectation& x, const QString& before, const QString& after) {
    const QString own = x.base.at(QStringLiteral("IUD"));
    if (after.isEmpty())
        x.Set(QStringLiteral("IUD"), QString());
    else if (WalkExpectation::SameInFull(QStringLiteral("IUD"), own, after))
        x.Revert(QStringLiteral("IUD"));
    else
        x.Set(QStringLiteral("IUD"), after);
    const bool had = !before.isEmpty(), has = !after.isEmpty();
    if (had == has) return;
    if (has == !own.isEmpty())
        x.Revert(QStringLiteral("OPR"));
    else
        x.Set(QStringLiteral("OPR"), has ? QStringLiteral("1") : QStringLiteral("0"));
}

// A height typed that brings every bearing back to the height the load
// showed there (its own, else the record's maximum), the maximum with them,
// gives the record's heights back: a height typed equal to the maximum an
// unset bearing shows, or typed and undone back to it.
bool HeightsBack(Expectation& x, bool visit) {
    // (Brought back to heights of this visit: after a paste of all fields,
    // those it gave; a height typed gives back the record's alone.)
    const std::optional<WalkExpectation::PastedHeights> pasted = visit ? x.pastedHeights : std::nullopt;
    if (!visit && x.pastedHeights) return false;
    const auto loadedHeight = [&pasted, &x](int k) {
        return pasted ? pasted->heights[std::size_t(k)] : x.base.at(ListTag("HTA", k));
    };
    const std::optional<double> loadedMaximum =
        Typed(pasted ? pasted->maximum : x.base.at(QStringLiteral("EHM")));
    std::array<std::optional<double>, 36> after;
    for (int k = 0; k < 36; ++k) {
        const QString tag = ListTag("HTA", k);
        // (A bearing whose own height went may show a maximum or nothing.)
        if (x.free.count(tag) || (x.oneOf.count(tag) && !loadedHeight(k).isEmpty())) return false;
        // A bearing that showed the maximum keeps it as its own.
        after[std::size_t(k)] = x.typed.count(tag) ? Typed(x.typed.at(tag)) : Typed(loadedHeight(k));
        if (!x.typed.count(tag) && !after[std::size_t(k)]) after[std::size_t(k)] = loadedMaximum;
    }
    // (Every bearing shows what the load showed: its own height, or the
    // record's maximum, which stays above heights that never reach it.)
    // (A bearing without a height emptied holds none still.)
    for (int k = 0; k < 36; ++k) {
        const std::optional<double> own = Typed(loadedHeight(k));
        const std::optional<double> shown = after[std::size_t(k)], loaded = own ? own : loadedMaximum;
        if (!shown && !own) continue;
        if (bool(shown) != bool(loaded) || (shown && !EqualInFull(*shown, *loaded))) return false;
    }
    const QString control = x.control;
    if (pasted) x.control = QStringLiteral("paste");
    for (int k = 0; k < 36; ++k) {
        if (pasted)
            x.Set(ListTag("HTA", k), loadedHeight(k));
        else
            x.Revert(ListTag("HTA", k));
    }
    if (pasted)
        x.Set(QStringLiteral("EHM"), pasted->maximum);
    else
        x.Revert(QStringLiteral("EHM"));
    x.control = control;
    x.heightsFollow = false;
    return true;
}

// Whether a tag is a height's or the maximum's.
bool HeightTag(const QString& tag) {
    return tag == QLatin1String("EHM") || tag.startsWith(QLatin1String("HTA"));
}

// The heights as they stand, with what each bearing shows ("?" where the
// walk does not know it).
WalkExpectation::HeightState HeightsNow(const Expectation& x) {
    WalkExpectation::HeightState state;
    for (int k = 0; k < 36; ++k) {
        bool rule = false;
        state.shown[std::size_t(k)] = DraftShown(x, QStringLiteral("txtEffHgt"), k, &rule).value_or(QStringLiteral("?"));
    }
    for (const auto& [tag, value] : x.typed)
        if (HeightTag(tag)) state.typed[tag] = value;
    for (const auto& [tag, value] : x.oneOf)
        if (HeightTag(tag)) state.oneOf[tag] = value;
    for (const QString& tag : x.free)
        if (HeightTag(tag)) state.free.insert(tag);
    for (const auto& [tag, control] : x.setBy)
        if (HeightTag(tag)) state.setBy[tag] = control;
    state.follows = x.heightsFollow;
    return state;
}

// The expectation's heights and maximum as a state of the visit held them.
void TakeHeights(Expectation& x, const WalkExpectation::HeightState& held) {
    std::erase_if(x.typed, [](const auto& e) { return HeightTag(e.first); });
    std::erase_if(x.oneOf, [](const auto& e) { return HeightTag(e.first); });
    std::erase_if(x.free, [](const QString& tag) { return HeightTag(tag); });
    for (const auto& [tag, value] : held.typed)
        x.typed[tag] = value;
    for (const auto& [tag, value] : held.oneOf)
        x.oneOf[tag] = value;
    x.free.insert(held.free.begin(), held.free.end());
    std::erase_if(x.setBy, [](const auto& e) { return HeightTag(e.first); });
    for (const auto& [tag, control] : held.setBy)
        x.setBy[tag] = control;
    x.heightsFollow = held.follows;
}

// A height box's text committed: where every box then shows what it
// showed for heights of this visit (the latest first), those heights come
// back whole, as the form takes them. The heights before the step are held.
bool HeightsOfTheVisit(Expectation& x, int index, const QString& text) {
    const WalkExpectation::HeightState now = HeightsNow(x);
    std::erase_if(x.heldHeights, [&now](const WalkExpectation::HeightState& h) { return h.shown == now.shown; });
    x.heldHeights.push_back(now);
    std::array<QString, 36> boxes = now.shown;
    boxes[std::size_t(index)] = text;
    if (std::find(boxes.begin(), boxes.end(), QStringLiteral("?")) != boxes.end()) return false;
    for (auto held = x.heldHeights.rbegin(); held != x.heldHeights.rend(); ++held)
        if (held->shown == boxes) {
            TakeHeights(x, *held);
            return true;
        }
    return false;
}

// After a height typed: where the box shows the text it showed for heights
// of this visit, every bearing shows what they showed, with the same
// maximum, and their own heights are kept, those heights come back whole.
void HeightsBroughtBack(Expectation& x, int index, const QString& text) {
    const WalkExpectation::HeightState now = HeightsNow(x);
    const std::optional<std::optional<double>> maximum = KnownMaximum(x);
    if (!maximum || std::find(now.shown.begin(), now.shown.end(), QStringLiteral("?")) != now.shown.end())
        return;
    const auto ownNow = [&x](const QString& tag) {
        return x.oneOf.count(tag) ? x.oneOf.at(tag).section(u'|', -1) : x.Expected(tag);
    };
    for (auto held = x.heldHeights.rbegin(); held != x.heldHeights.rend(); ++held) {
        if (held->shown[std::size_t(index)] != text || held->shown != now.shown) continue;
        const QString ehm = QStringLiteral("EHM");
        if (held->free.count(ehm) || held->oneOf.count(ehm)) continue;
        const QString heldMaximum = held->typed.count(ehm) ? held->typed.at(ehm) : x.base.at(ehm);
        if (Typed(heldMaximum) != *maximum) continue;
        bool kept = true;
        for (int k = 0; k < 36 && kept; ++k) {
            const QString tag = ListTag("HTA", k);
            if (held->free.count(tag) || held->oneOf.count(tag)) {
                kept = false;
                break;
            }
            const QString own = held->typed.count(tag) ? held->typed.at(tag) : x.base.at(tag);
            kept = own.isEmpty() || WalkExpectation::SameInFull(tag, own, ownNow(tag));
        }
        if (!kept) continue;
        TakeHeights(x, *held);
        return;
    }
}

// The single editor's step: what the record is expected to hold once the
// form writes. `before` is the check box's state before a click (0, 1, 2).
void ExpectStep(Expectation& x, const Step& step, int before, const QString& boxBefore = QString(),
                const QString& boxAfter = QString()) {
    const QString& n = step.name;
    const QString id = Id(n, step.index);
    const QString typedText = step.value == kEmptied ? QString() : step.value;
    const bool broughtBack = std::exchange(x.broughtBack, false);
    x.control = id;
    x.stepped.insert(id);
    const auto wasRefused = x.refused.find(id);
    const std::optional<QString> refusedBefore =
        wasRefused != x.refused.end() ? std::optional<QString>(wasRefused->second) : std::nullopt;
    x.refused.erase(id);
    const auto refuse = [&](const char* why) { x.refused[id] = QLatin1String(why); };
    // Home, Delete and a Z: the first character replaced.
    const QString typed = step.value == kDeleteKey ? QStringLiteral("Z") + boxBefore.mid(1) : typedText;
    if (kTextTags().count(n)) {
        if (!WalkExpectation::FileHolds(typed, false))
            refuse("the station file cannot hold the text");
        else if (n == QLatin1String("txtSiteName") && typed.isEmpty())
            refuse("a record needs a site name");
        else
            x.Set(kTextTags().at(n), WalkExpectation::Text(typed));
        return;
    }
    if (n == QLatin1String("txtComments")) {
        x.memo += typed;
        if (!WalkExpectation::FileHolds(x.memo, true))
            refuse("the station file cannot hold the remarks");
        else
            x.Set(QStringLiteral("REM"), WalkExpectation::Text(x.memo));
        return;
    }
    if (kNumberBoxes().count(n)) {
        const NumberBox& box = kNumberBoxes().at(n);
        const std::optional<double> v = Typed(typed);
        if (n == QLatin1String("txtBandwidth")) {
            x.shownBandwidth = v.value_or(0);
            x.bandwidthEdit = typed;
        }
        // An empty box emptied again is no edit: a refusal stays.
        if (typed.isEmpty() && boxBefore.isEmpty()) {
            if (refusedBefore) x.refused[id] = *refusedBefore;
            return;
        }
        if (typed.isEmpty() && box.emptiedUnsets)
            x.Set(QLatin1String(box.tag), QString());
        else if (!v || !box.Takes(*v))
            refuse("a number out of the box's range, or none");
        else {
            x.SetNumber(QLatin1String(box.tag), *v);
            Held(x, n, -1, x.Expected(QLatin1String(box.tag)));
        }
        return;
    }
    if (n == QLatin1String("txtEffHgt")) {
        // (A text brought back is the one the box showed for the value.)
        if (HeightsOfTheVisit(x, step.index, broughtBack ? ShownText(n, Typed(typed)) : typed)) return;
        const std::optional<double> v = Typed(typed);
        // The bearing's own height typed again, in another text, changes nothing.
        if (const QString own = ListTag("HTA", step.index);
            v && !x.free.count(own) && !x.oneOf.count(own) && Typed(x.Expected(own)) == v)
            return;
        // An emptied height alone keeps the record's maximum, also above
        // the heights left (the form's rule): it follows a typed height.
        if (typed.isEmpty()) {
            x.Set(ListTag("HTA", step.index), QString());
            if (!x.heightsFollow) return;
        } else if (!v || *v < -450 || *v > 10000) {
            refuse("a height out of -450 to 10000 m, or none");
        } else {
            x.SetNumber(ListTag("HTA", step.index), *v);
            Held(x, n, step.index, x.Expected(ListTag("HTA", step.index)));
        }
        HeightsFollow(x);
        // A height that brings every bearing back to what the load showed,
        // whatever its text, gives the record's heights back.
        if (v && !x.refused.count(id)) {
            // (The record's heights first, as the form takes them.)
            if (!HeightsBack(x, broughtBack))
                HeightsBroughtBack(x, step.index, broughtBack ? ShownText(n, v) : typed);
        }
        return;
    }
    if (n == QLatin1String("txtFrequency")) {
        if (Typed(typed)) {
            x.SetNumber(QStringLiteral("FRQ"), *Typed(typed));
            Held(x, n, -1, x.Expected(QStringLiteral("FRQ")));
            x.shownFrequency = *Typed(typed);
        } else if (TypingWalks() && !typed.isEmpty()) {
            // A text that is no number is refused as typed; the box then
            // shows no frequency of a band.
            refuse("a frequency that is no number");
            x.shownFrequency = 0;
            return;
        } else if (typed.trimmed().isEmpty()) {
            // A record needs its frequency: an emptied box is refused.
            refuse("a frequency is needed");
            x.frequencyFocused = true;
            return;
        }
        // (A bandwidth the steps typed stays: the frequency fills none over it.)
        if (x.base.at(QStringLiteral("BAN")).isEmpty() &&
            !(x.typed.count(QStringLiteral("BAN")) && x.shownBandwidth > 0))
            x.Follow(QStringLiteral("BAN"));
        x.frequencyFocused = true;
        return;
    }
    if (n == QLatin1String("txtERPH") || n == QLatin1String("txtERPV") || n == QLatin1String("txtTotalERP")) {
        const QString tag = n == QLatin1String("txtERPH")   ? QStringLiteral("RPH")
                            : n == QLatin1String("txtERPV") ? QStringLiteral("RPV")
                                                            : QStringLiteral("ERP");
        // The value as typed, in full; typed over a fill, it is the user's
        // even where it equals the fill.
        const std::optional<double> v =
            Typed(typed) ? std::optional(InDBkW(typed.trimmed().toDouble())) : std::nullopt;
        // A text that is no number is refused as typed: the planes and the
        // total stay as they were, and a polarisation that greys the box
        // drops the text.
        if (!v && !typed.trimmed().isEmpty()) {
            refuse("a power that is no number");
            return;
        }
        // A power outside -40 to 40 dBkW is refused as typed; one a text
        // shown for it brought back blocks nothing (its box shows it in range).
        if (v && !broughtBack && (*v < -40 || *v > 40)) {
            refuse("a power out of its box's range");
            return;
        }
        // A plane typed equal in full to the power it shows, the record's own
        // or one the user typed, is no edit (in dBW too: the box's text
        // less 30 dB is that power in full).
        if (const std::size_t p = tag == QLatin1String("RPH") ? 0 : 1; v && tag != QLatin1String("ERP")) {
            const bool own = !x.typed.count(tag) && !x.free.count(tag) && !x.oneOf.count(tag) &&
                             !x.fromTotal && x.shownPolarisation == x.base.at(QStringLiteral("POL")).toInt();
            const bool users = x.planeTyped[p] && x.typed.count(tag);
            if ((own || users) && x.planes[p] && EqualInFull(*x.planes[p], *v)) return;
        }
        // A total typed equal in full to the one the form holds is no edit.
        if (const QString now = x.Expected(tag); v && tag == QLatin1String("ERP") && !x.free.count(tag) &&
                                                 !now.isEmpty() && EqualInFull(now.toDouble(), *v))
            return;
        ExpectPower(x, tag, v);
        if (!v) {
            refuse("a power is needed");
        } else {
            x.SetNumber(tag, *v);
            Held(x, n, -1, x.Expected(tag));
            // An emptied total shows the sum of the planes once one is typed.
            if (const auto total = x.refused.find(QStringLiteral("txtTotalERP"));
                tag != QLatin1String("ERP") && total != x.refused.end() &&
                total->second == QLatin1String("a power is needed"))
                x.refused.erase(total);
        }
        return;
    }
    if (n == QLatin1String("txtPolarisation")) {
        const QString item = typed.endsWith(kNoPower) ? typed.chopped(1) : typed;
        // The item the box shows, picked again: no change; the walk then
        // gives a power to a kept plane whose box is empty, as a typed one.
        if (!item.isEmpty() && item == boxBefore.trimmed()) {
            if (typed.endsWith(kNoPower)) return;
            const int polarisation = cBCStation::StringToPolarisation(item);
            for (const auto& [p, box] :
                 {std::pair{std::size_t(0), "txtERPH"}, std::pair{std::size_t(1), "txtERPV"}})
                if ((p == 0 ? WalkExpectation::KeepsH(polarisation)
                            : WalkExpectation::KeepsV(polarisation)) &&
                    !x.planes[p])
                    ExpectStep(x, Step{QLatin1String(box), -1, QStringLiteral("4.0")}, 0, QString());
            return;
        }
        ExpectPolarisation(x, cBCStation::StringToPolarisation(item), typed.endsWith(kNoPower));
        return;
    }
    if (kTriStates().count(n)) {
        const QString& tag = kTriStates().at(n);
        if (before == 2)
            x.OneOf(tag, QStringLiteral("0|1"));
        else
            x.Set(tag, before == 1 ? QStringLiteral("0") : QStringLiteral("1"));
        return;
    }
    if (n == QLatin1String("chkDelete")) {
        x.Set(QStringLiteral("DEL"), before == 0 ? QStringLiteral("1") : QStringLiteral("0"));
        return;
    }
    if (kCodeBoxes().count(n)) {
        if (typed.isEmpty())
            x.Follow(kCodeBoxes().at(n));
        else
            x.Set(kCodeBoxes().at(n), typed);
        return;
    }
    if (n == QLatin1String("plotHRPH") || n == QLatin1String("plotHRPV")) {
        const char* list = n == QLatin1String("plotHRPH") ? "HHP" : "VHP";
        if (typed == QLatin1String("partial") || typed == QLatin1String("one")) {
            refuse("a pattern needs all 36 bearings");
            return;
        }
        if (BadPatternLines(typed)) {
            refuse("a pattern line that cannot be read, or a loss outside 0 to 99 dB");
            return;
        }
        // An emptied list removes the pattern.
        if (step.value == kEmptied) {
            NoPattern(x, list);
            return;
        }
        x.Set(QLatin1String(list), QStringLiteral("whole"));
        for (int k = 0; k < 36; ++k)
            x.SetNumber(ListTag(list, k), PatternLoss(typed.isEmpty() ? QStringLiteral("whole") : typed, k));
        return;
    }
    // A status ticks Operational for "On-air" alone, and clears it for any other.
    if (n == QLatin1String("optStatus")) {
        x.Set(QStringLiteral("STA"), QString::number(step.index));
        x.Set(QStringLiteral("OPR"), OperationalForStatus(step.index));
        return;
    }
    // The in-use date as the picker shows it after the step (none where it
    // was unticked); Operational follows a date given or taken away.
    if (n == QLatin1String("dtInUse")) {
        InUseDate(x, boxBefore, boxAfter);
        return;
    }
    // A type clicked selects the status the editor gives a type click, and
    // that status's Operational.
    if (n == QLatin1String("optType")) {
        x.Set(QStringLiteral("TYP"), QString::number(step.index));
        x.Set(QStringLiteral("STA"), QString::number(mLinkedFields::StatusAfterTypeClick));
        x.Set(QStringLiteral("OPR"), OperationalForStatus(mLinkedFields::StatusAfterTypeClick));
        return;
    }
    // A code typed into a country picker is taken as typed, exactly: the
    // box holds that code, never another one and never the one it held.
    if (const QString code = TypedCodeOf(step.value); !code.isEmpty()) {
        if (n == QLatin1String("txtAdminCountry")) {
            const QString tag = step.index == 0 ? QStringLiteral("ADM") : QStringLiteral("CTY");
            x.Follow(step.index == 0 ? QStringLiteral("CTY") : QStringLiteral("ADM"));
            x.Set(tag, code);
            return;
        }
        // The country the box showed may go; the code typed is held (one
        // listed in another box already is, and the box keeps its own).
        if (const QString shown = boxBefore.left(3).trimmed().toUpper(); !shown.isEmpty() && shown != code)
            x.countriesFree.insert(shown);
        x.countriesNamed.insert(code.toUpper());
        bool listed = false;
        for (int k = 0; k < int(x.boxes.size()); ++k)
            listed = listed || (k != step.index && x.boxes[std::size_t(k)] == code.toUpper());
        if (!listed) x.boxes[std::size_t(step.index)] = code.toUpper();
        x.boxesEdited.insert(step.index);
        return;
    }
    // An administration or country picked is held as the walk picked it.
    if (n == QLatin1String("txtAdminCountry") && !boxAfter.isEmpty()) {
        x.Follow(step.index == 0 ? QStringLiteral("CTY") : QStringLiteral("ADM"));
        x.Set(step.index == 0 ? QStringLiteral("ADM") : QStringLiteral("CTY"), boxAfter);
        return;
    }
    // A coordination box picked: the country it showed may go, the one the
    // walk picked is held (in a state of the editor's where the record held
    // it beyond the boxes).
    if (n == QLatin1String("txtCoordination")) {
        const QString shown = boxBefore.left(3).trimmed().toUpper();
        const QString picked = boxAfter.trimmed().toUpper();
        // The country the box shows chosen again, or an empty box emptied:
        // no change; one another box lists is refused (the box keeps its own).
        if (shown == picked) return;
        for (int k = 0; k < int(x.boxes.size()); ++k)
            if (k != step.index && !picked.isEmpty() && x.boxes[std::size_t(k)] == picked) return;
        if (!shown.isEmpty() && shown != picked) x.countriesFree.insert(shown);
        bool held = false;
        for (const QString& country : x.base.at(QStringLiteral("CCY")).split(u';', Qt::SkipEmptyParts))
            held = held || country.section(u'=', 0, 0) == picked;
        if (!picked.isEmpty()) (held ? x.countriesFree : x.countriesNamed).insert(picked);
        x.countriesGone.erase(picked);
        x.boxes[std::size_t(step.index)] = picked;
        // A box emptied where the load showed none is as loaded: Ctrl+J
        // carries nothing of it.
        if (picked.isEmpty() && x.loadedBoxes[std::size_t(step.index)].isEmpty())
            x.boxesEdited.erase(step.index);
        else
            x.boxesEdited.insert(step.index);
        return;
    }
    // Controls whose fields follow without a rule of the walk's own: the
    // position, a channel, the country boxes, the dates, the colour, the
    // plan reference.
    static const std::map<QString, QStringList> followers{
        {QStringLiteral("txtChannel"), {QStringLiteral("FRQ"), QStringLiteral("BAN")}},
        {QStringLiteral("txtNGR"), {QStringLiteral("LAM"), QStringLiteral("PHI")}},
        {QStringLiteral("txtAdminCountry"), {QStringLiteral("ADM"), QStringLiteral("CTY")}},
        {QStringLiteral("dtEntry"), {QStringLiteral("DAT")}},
        {QStringLiteral("picColour"), {QStringLiteral("COL")}},
    };
    // A plan reference is written only to a record with matches.
    if (n == kNoMatches && !x.base.at(QStringLiteral("DID")).isEmpty()) {
        x.Follow(QStringLiteral("MRI"));
        x.Follow(QStringLiteral("MRC"));
    }
    // The position boxes the step filled or emptied; a grid reference fills
    // them all.
    if (n == QLatin1String("txtNGR")) {
        // A grid reference fills every position box: a refused text goes.
        for (const QString& box :
             {QStringLiteral("txtLatDeg"), QStringLiteral("txtLatMin"), QStringLiteral("txtLatSec"),
              QStringLiteral("txtLonDeg"), QStringLiteral("txtLonMin"), QStringLiteral("txtLonSec")})
            x.refused.erase(box);
        x.positionShown.fill(true);
        x.boxParts = {};
        for (int k = 0; k < 8; ++k)
            x.positionEdited.insert(k);
    } else if (const int k = PositionBox(n); k >= 0) {
        // A text that is no number is refused as typed: the box keeps it,
        // and shows something (a position with empty boxes beside it is
        // refused as well).
        if (TypingWalks() && k % 4 != 3 && step.value != kEmptied && !Typed(step.value)) {
            refuse("a position box that holds no number");
            x.positionShown[std::size_t(k)] = true;
            x.positionEdited.insert(k);
            x.boxParts[std::size_t(k / 4)].reset();
            return;
        }
        x.positionShown[std::size_t(k)] = step.value != kEmptied;
        x.positionEdited.insert(k);
        if (step.value == kEmptied) x.boxParts[std::size_t(k / 4)].reset();
    }
    // A channel sets the frequency; a bandwidth box not above 0 takes the
    // default of its band.
    bool uhfNumber = false;
    if (const double frequency = mChannels::Channel2Frequency(step.value, &uhfNumber);
        n == QLatin1String("txtChannel") && frequency > 0) {
        const std::optional<double> before = BandDefault(x.shownFrequency);
        const std::optional<double> band = uhfNumber ? std::optional<double>(8000) : BandDefault(frequency);
        // (A text the walk's steps typed that gives no bandwidth stays, refused.)
        const bool refusedText =
            x.bandwidthEdit && !x.bandwidthEdit->trimmed().isEmpty() && !(Typed(*x.bandwidthEdit) > 0.0);
        const bool follows =
            !refusedText && (!(x.shownBandwidth > 0) || (before && x.shownBandwidth == *before));
        // The record takes the values the channel gives: its frequency, and
        // the band's bandwidth where the box followed the band.
        // A bandwidth the box shows already is not written: no fill goes with the channel.
        if (follows && band && *band != x.shownBandwidth) {
            x.SetNumber(QStringLiteral("BAN"), *band);
            Held(x, QStringLiteral("txtBandwidth"), -1, x.Expected(QStringLiteral("BAN")));
            x.refused.erase(QStringLiteral("txtBandwidth"));
            x.bandwidthEdit.reset();
            x.shownBandwidth = *band;
        }
        x.shownFrequency = frequency;
        x.SetNumber(QStringLiteral("FRQ"), frequency);
        Held(x, QStringLiteral("txtFrequency"), -1, x.Expected(QStringLiteral("FRQ")));
        // The frequency box holds the channel's: a refused text goes.
        x.refused.erase(QStringLiteral("txtFrequency"));
        return;
    }
    if (const int k = PositionBox(n); k >= 0) {
        auto& parts = x.boxParts[std::size_t(k / 4)];
        if (const QString refusal = ExpectCoordinatePart(x, k, step.value); !refusal.isEmpty()) {
            x.refused[id] = refusal;
        } else {
            if (const std::optional<double> v = Typed(step.value); v && parts && k % 4 != 3)
                (*parts)[std::size_t(k % 4)] = *v;
            // Parts refused beside it are judged with the boxes as they now
            // stand: taken at OK where the parts the boxes show leave the
            // coordinate in range, which then follows the boxes.
            std::vector<std::pair<int, double>> others;
            for (int b = k / 4 * 4; b < k / 4 * 4 + 3; ++b) {
                const auto other = x.refused.find(PositionBoxes()[b]);
                if (b == k || other == x.refused.end() || !other->second.startsWith(kPastTheRange)) continue;
                if (const auto part = Typed(other->second.mid(kPastTheRange.size())))
                    others.push_back({b, *part});
            }
            if (!others.empty() && parts) {
                std::array<double, 3> boxes = *parts;
                for (const auto& [b, part] : others)
                    boxes[std::size_t(b % 4)] = part;
                if (boxes[0] + boxes[1] / 60 + boxes[2] / 3600 <= (k < 4 ? 90 : 180)) {
                    for (const auto& [b, part] : others)
                        x.refused.erase(PositionBoxes()[b]);
                    parts = boxes;
                    x.Follow(k < 4 ? QStringLiteral("LAM") : QStringLiteral("PHI"));
                }
            }
        }
    }
    if (followers.count(n))
        for (const QString& tag : followers.at(n))
            x.Follow(tag);
}

// The control whose step set a field last; a field a paste of all fields
// gave is its own control's pasted line (a later Ctrl+J carries it).
QString SetBy(const Expectation& x, const QString& tag) {
    const auto by = x.setBy.find(tag);
    if (by == x.setBy.end()) return QString();
    if (by->second != QLatin1String("paste")) return by->second;
    const QString own = OwnControl(tag);
    return own.isEmpty() ? by->second : own;
}

// Whether the draft holds a total the user gave in its box that differs
// from the record's (a copy carries it).
bool TotalGiven(const Expectation& x) {
    const QString tag = QStringLiteral("ERP");
    return x.totalTyped && x.typed.count(tag) &&
           !WalkExpectation::SameInFull(tag, x.base.at(tag), x.typed.at(tag));
}

// Whether a record holds countries beyond the coordination boxes.
bool CountriesBeyond(const Expectation& x) {
    for (const QString& country : x.Expected(QStringLiteral("CCY")).split(u';', Qt::SkipEmptyParts))
        if (std::find(x.boxes.begin(), x.boxes.end(), country.section(u'=', 0, 0)) == x.boxes.end())
            return true;
    return false;
}

QStringList OthersUnchanged(cBCStations& stations,
                            const std::map<QString, std::pair<WalkExpectation::Image, QString>>& before,
                            const std::set<QString>& edited) {
    QStringList lines;
    for (int i = 1; i <= stations.Count(); ++i) {
        const cBCStation& s = *stations.ItemPointer(i);
        if (edited.count(s.Key())) continue;
        const auto& [image, stamp] = before.at(s.Key());
        if (WalkExpectation::Of(s) != image || WalkExpectation::Stamp(s) != stamp)
            lines << QStringLiteral("%1: another record of the list changed").arg(s.Key());
    }
    return lines;
}

// --- the walks ---

enum class Command { Set, Update, Undo, Paste, Next, Previous, Cancel, Copy };

struct Action {
    Command command = Command::Set;
    Step step = {};
};

struct Walk {
    quint32 seed = 0;
    // The edited record, or the three records of the batch form (Kinds()).
    std::vector<int> records;
    int powerUnit = 0;
    // A record whose changed fields are copied (Ctrl+J) before the walk, and
    // the changes made there; none when copyFrom is negative.
    int copyFrom = -1;
    QList<Step> copied;
    // Ctrl+K (every field) instead of Ctrl+J on that record.
    bool copyAll = false;
    // The batch form of a window just opened.
    bool fresh = false;
    // The edited record made finer than its boxes show first.
    bool finer = false;
    // The edited record moved to an edge of the position first (Edge).
    int edge = 0;
    // The record copied from holds no bandwidth, and the copy begins with a
    // click through its frequency (the default bandwidth fills the box).
    bool sourceWithoutBandwidth = false;
    // The edited record given an in-use date with Operational ticked; the
    // record copied from given one too (its steps may take it away).
    bool dated = false, sourceDated = false;
    // The edited record holds no bandwidth.
    bool withoutBandwidth = false;
    std::vector<Action> actions;
};

// The in-use date the walks give a record without one.
const QString kGivenDate = QStringLiteral("12/03/2015");

// The edges of the position a record is moved to: latitude or longitude
// exactly 0 (the boxes show S and W), and 0.3" short of 180 degrees E or of
// 90 degrees N (the boxes show 180 00 00 E and 90 00 00 N).
constexpr int kEdges = 4;
// Beyond the edges: seconds that round up to the next minute.
constexpr int kRoundsUp = 5;
// Seconds that end in exactly a half: 27.5" and 12.5".
constexpr int kHalfSecond = 6;
// Seconds carried into the next minute from a half and from just under the
// minute: 59.5" and 59.99".
constexpr int kCarried = 7;
const double kNearLimit = 59 / 60.0 + 59.7 / 3600;

QString EdgeName(int edge) {
    switch (edge) {
    case kRoundsUp:
        return QStringLiteral("seconds 59.7 and 59.95 (they show as the next minute)");
    case kHalfSecond:
        return QStringLiteral("seconds 27.5 and 12.5");
    case kCarried:
        return QStringLiteral("seconds 59.5 and 59.99 (they show as the next minute)");
    case 1:
        return QStringLiteral("latitude 0");
    case 2:
        return QStringLiteral("longitude 0");
    case 3:
        return QStringLiteral("longitude 179 59 59.7 E");
    default:
        return QStringLiteral("latitude 89 59 59.7 N");
    }
}

void MoveToEdge(cBCStation& s, int edge) {
    if (!WalkExpectation::Known(s.Latitude()) || !WalkExpectation::Known(s.Longitude())) return;
    if (edge == kHalfSecond) {
        const auto half = [](double v, double seconds) {
            const double minutes = std::floor(std::fabs(v) * 60 + 1e-9);
            return (v < 0 ? -1 : 1) * (minutes / 60 + seconds / 3600);
        };
        s.setLatitude(half(s.Latitude(), 27.5));
        s.setLongitude(half(s.Longitude(), 12.5));
    }
    if (edge == kRoundsUp || edge == kCarried) {
        // Whole minutes of the record's own, then 59.7" and 59.95" (59.5"
        // and 59.99").
        const auto up = [](double v, double seconds) {
            const double minutes = std::floor(std::fabs(v) * 60 + 1e-9);
            return (v < 0 ? -1 : 1) * (minutes / 60 + seconds / 3600);
        };
        s.setLatitude(up(s.Latitude(), edge == kCarried ? 59.5 : 59.7));
        s.setLongitude(up(s.Longitude(), edge == kCarried ? 59.99 : 59.95));
    }
    if (edge == 1) s.setLatitude(0);
    if (edge == 2) s.setLongitude(0);
    if (edge == 3) s.setLongitude(179 + kNearLimit);
    if (edge == 4) s.setLatitude(89 + kNearLimit);
}

struct Failure {
    QString where; // the command after which the views disagree
    QStringList lines;
    // Two failures are the same when they come at the same command (its
    // number aside) with the same set of differences, so that a shortened
    // walk fails for the cause it was shortened for.
    QString Signature() const {
        QStringList set = lines;
        set.sort();
        set.removeDuplicates();
        return where.section(u' ', 0, 0) + u'|' + set.join(u'\n');
    }
};

QString WayText(Way way) {
    switch (way) {
    case Way::Type:
        return QStringLiteral("type into");
    case Way::Memo:
        return QStringLiteral("type at the end of");
    case Way::Pick:
        return QStringLiteral("pick in");
    case Way::Choose:
        return QStringLiteral("choose in");
    case Way::Tick:
        return QStringLiteral("tick");
    case Way::Option:
        return QStringLiteral("click");
    case Way::Date:
        return QStringLiteral("tick or step the date of");
    case Way::Colour:
        return QStringLiteral("choose a colour in");
    case Way::Pattern:
        return QStringLiteral("paste a pattern into");
    case Way::Channel:
        return QStringLiteral("enter a channel in");
    case Way::GridReference:
        return QStringLiteral("enter a grid reference in");
    case Way::PlanReference:
        return QStringLiteral("enter a plan reference in");
    case Way::Skip:
        break;
    }
    return QString();
}

QString Describe(const Step& step) {
    if (step.value == kFocusOnly) return QStringLiteral("click into ") + Id(step.name, step.index);
    if (step.value == kTabThrough) return QStringLiteral("click into %1, Tab").arg(Id(step.name, step.index));
    if (step.value == kFormFocus)
        return QStringLiteral("click into %1, click the first tab").arg(Id(step.name, step.index));
    if (step.value == kFormFocusTab)
        return QStringLiteral("click into %1, click the first tab, Tab").arg(Id(step.name, step.index));
    if (step.value.startsWith(kTabSwitched))
        return QStringLiteral("click into %1, click tab %2")
            .arg(Id(step.name, step.index), step.value.mid(kTabSwitched.size()).chopped(1));
    if (step.value == kKeyUndone)
        return QStringLiteral("click into %1, End, type 7, Ctrl+Z").arg(Id(step.name, step.index));
    if (step.value == kHomeDelete)
        return QStringLiteral("click into %1, Home, Delete").arg(Id(step.name, step.index));
    if (step.value.endsWith(kAgain))
        return QStringLiteral(
                   "click %1, Down and Up in its picker back to \"%2\" (the country it shows), Tab")
            .arg(Id(step.name, step.index), step.value.chopped(1));
    if (step.value == kKeyErased)
        return QStringLiteral("click into %1, End, type 7, Backspace").arg(Id(step.name, step.index));
    if (step.value == kKeyDeleted)
        return QStringLiteral("click into %1, End, type 7, Left, Delete").arg(Id(step.name, step.index));
    if (step.value == kKeyRedone)
        return QStringLiteral("click into %1, End, type 7, Ctrl+Z, Ctrl+Y").arg(Id(step.name, step.index));
    if (step.value.startsWith(kLeftUndone)) {
        const bool redo = step.value.endsWith(kThenRedo);
        const QString value = step.value.mid(kLeftUndone.size()).chopped(redo ? 1 : 0);
        return QStringLiteral(
                   "type into %1 \"%2\", Tab, click into it, Ctrl+Z until it shows what it showed%3, Tab")
            .arg(Id(step.name, step.index), value, redo ? QStringLiteral(", Ctrl+Y") : QString());
    }
    if (step.value == kUntick) return QStringLiteral("untick the date of ") + Id(step.name, step.index);
    if (step.value.startsWith(kKeysThenCommand))
        return QStringLiteral("click %1, Alt+Down, Down, Down (\"%2\"), Ctrl+J")
            .arg(Id(step.name, step.index), step.value.mid(kKeysThenCommand.size()));
    if (step.value.endsWith(kThenEnter)) {
        Step typed = step;
        typed.value.chop(1);
        return Describe(typed) + QStringLiteral(", Enter (OK)");
    }
    if (step.value.startsWith(kThenDelete)) {
        Step typed = step;
        typed.value.remove(0, 1);
        return Describe(typed) + QStringLiteral(", Home, Delete");
    }
    if (step.value == kDeleteKey)
        return QStringLiteral("click into %1, Home, Delete, type Z").arg(Id(step.name, step.index));
    if (step.value == kPickerDeleted)
        return QStringLiteral("click %1, Delete in its picker, Tab").arg(Id(step.name, step.index));
    if (step.value == kPickerEscaped)
        return QStringLiteral("click %1, Down and Esc in its picker").arg(Id(step.name, step.index));
    if (step.value.startsWith(kByClipboard))
        return QStringLiteral("click into %1, Ctrl+A, Ctrl+V of \"%2\"")
            .arg(Id(step.name, step.index), step.value.mid(1));
    if (step.value.startsWith(kByDrop))
        return QStringLiteral("empty %1, drop the text \"%2\" on it")
            .arg(Id(step.name, step.index), step.value.mid(1));
    if (step.value.startsWith(kCodeTyped))
        return QStringLiteral("click into %1, Ctrl+A, type \"%2\", Tab")
            .arg(Id(step.name, step.index), step.value.mid(1));
    QString text = WayText(Entries().at(step.name).way) + u' ' + Id(step.name, step.index);
    if (const QString code = TypedCodeOf(step.value); !code.isEmpty())
        text = QStringLiteral("click %1, arrow keys to its picker's item %2, type \"%3\", Tab")
                   .arg(Id(step.name, step.index), step.value.section(u' ', -1), code);
    else if (step.value == kEmptied)
        text = QStringLiteral("empty ") + Id(step.name, step.index);
    else if (step.value.endsWith(kNoPower))
        text += QStringLiteral(" \"%1\" and give no power").arg(step.value.chopped(1));
    else if (BadPatternLines(step.value)) {
        for (const QString& line : step.value.split(u'\n'))
            if (BadPatternLines(line + QStringLiteral("\n0\t0")))
                text +=
                    QStringLiteral(" (36 lines, one of them \"%1\")").arg(QString(line).replace(u'\t', u' '));
    } else if (step.value.contains(u'\n'))
        text += QStringLiteral(" \"%1 ...\"").arg(step.value.section(u'\n', 0, 2).replace(u'\n', u' '));
    else if (!step.value.isEmpty())
        text += QStringLiteral(" \"%1\"").arg(step.value);
    return text;
}

QString Describe(const Action& action) {
    switch (action.command) {
    case Command::Update:
        return QStringLiteral("Update");
    case Command::Undo:
        return QStringLiteral("Undo");
    case Command::Paste:
        return QStringLiteral("Ctrl+L (paste the copied fields)");
    case Command::Next:
    case Command::Previous:
        return QStringLiteral("%1, the save question answered %2")
            .arg(action.step.name == kByKey ? (action.command == Command::Next ? QStringLiteral("PageDown")
                                                                               : QStringLiteral("PageUp"))
                                            : (action.command == Command::Next ? QStringLiteral("Next")
                                                                               : QStringLiteral("Previous")),
                 action.step.value);
    case Command::Cancel:
        return QStringLiteral("Cancel");
    case Command::Copy:
        return QStringLiteral("Ctrl+J (copy the changed fields of this record)");
    case Command::Set:
        break;
    }
    return Describe(action.step);
}

QString Describe(const Walk& walk, bool batch) {
    QStringList records;
    for (int r : walk.records)
        records << QStringLiteral("\"%1\"").arg(KindName(r));
    QStringList lines{QStringLiteral("seed %1: %2 %3, power in %4")
                          .arg(walk.seed)
                          .arg(batch ? (walk.fresh ? QStringLiteral("batch form of a fresh window over")
                                                   : QStringLiteral("batch form over"))
                                     : QStringLiteral("record"),
                               records.join(QStringLiteral(", ")),
                               walk.powerUnit > 0 ? QStringLiteral("dBW") : QStringLiteral("dBkW"))};
    if (walk.finer) lines << QStringLiteral("  the record made finer than its boxes show (MakeFiner)");
    if (walk.edge) lines << QStringLiteral("  the record moved to %1").arg(EdgeName(walk.edge));
    if (walk.sourceWithoutBandwidth && walk.copyFrom >= 0)
        lines << QStringLiteral("  the record copied from without a bandwidth");
    if (walk.withoutBandwidth) lines << QStringLiteral("  the record without a bandwidth");
    if (walk.dated) lines << QStringLiteral("  the record in use from %1, operational").arg(kGivenDate);
    if (walk.sourceDated && walk.copyFrom >= 0)
        lines << QStringLiteral("  the record copied from in use from %1").arg(kGivenDate);
    if (walk.copyFrom >= 0) {
        QStringList steps;
        for (const Step& step : walk.copied)
            steps << Describe(step);
        lines << QStringLiteral("  first, on \"%1\": %2, %3, Cancel")
                     .arg(KindName(walk.copyFrom), steps.join(QStringLiteral(", ")),
                          walk.copyAll ? QStringLiteral("Ctrl+K") : QStringLiteral("Ctrl+J"));
    }
    for (std::size_t i = 0; i < walk.actions.size(); ++i)
        lines << QStringLiteral("  %1. %2").arg(i + 1).arg(Describe(walk.actions[i]));
    if (walk.actions.empty() || walk.actions.back().command != Command::Cancel)
        lines << QStringLiteral("  then OK");
    return lines.join(u'\n');
}

// The window's power unit for one walk.
class PowerUnit {
public:
    explicit PowerUnit(int unit) { g_PowerUnitIndex = unit; }
    ~PowerUnit() { g_PowerUnitIndex = 0; }
    PowerUnit(const PowerUnit&) = delete;
    PowerUnit& operator=(const PowerUnit&) = delete;
};

// A form that loads records without being shown: the record reopened.
std::unique_ptr<frmRecord>& Viewer() {
    static std::unique_ptr<frmRecord> viewer;
    return viewer;
}

// The colour of a coordination box: the country's state.
QString StateOf(const QLineEdit* box) {
    const QColor colour = box->palette().color(QPalette::Base);
    if (colour == QColor(255, 0, 0)) return QStringLiteral("rejected");
    if (colour == QColor(255, 128, 64)) return QStringLiteral("pending");
    if (colour == QColor(0, 255, 0)) return QStringLiteral("coordinated");
    return colour.name();
}

// The view with the state of every coordinated country beside its code.
View TakeStates(const cRecordForm& f) {
    View view = Take(f);
    QStringList codes, states;
    for (const QLineEdit* box : f.txtCoordination)
        if (!box->text().trimmed().isEmpty()) {
            codes << box->text().left(3).trimmed();
            states << codes.back() + u':' + StateOf(box);
        }
    // Reopened, a record fills its boxes in order: a box the form shows
    // empty while countries lie beyond the boxes takes the next of those.
    QStringList beyond = f.fraCoordCountries->toolTip().split(u'\n', Qt::SkipEmptyParts);
    if (!beyond.isEmpty()) beyond.removeFirst();
    for (const QString& label : beyond) {
        if (codes.size() >= int(f.txtCoordination.size())) break;
        codes << label.left(3).trimmed();
        states << codes.back() + u':' +
                      (label.endsWith(QLatin1String(" - Coordination rejected")) ? QStringLiteral("rejected")
                       : label.endsWith(QLatin1String(" - Coordination pending"))
                           ? QStringLiteral("pending")
                           : QStringLiteral("coordinated"));
    }
    view.values[QStringLiteral("txtCoordination Codes")] = codes.join(u' ');
    view.values[QStringLiteral("txtCoordination States")] = states.join(u' ');
    return view;
}

View Reopened(const cBCStation& station, int listIndex) {
    cRecordForm& f = Viewer()->Form();
    f.LoadRecord(station, listIndex);
    return TakeStates(f);
}

// What the operational box shows for a record's own flag.
QString OperationalShown(int operational) {
    return QString::number(operational == 0 ? 0 : operational == 1 ? 1 : 2);
}

QString Value(const View& v, const QString& key) {
    const auto it = v.values.find(key);
    return it == v.values.end() ? QString() : it->second;
}

// A record made finer than its boxes show: a frequency of four decimals,
// a position half a second off, heights, altitude and antenna height in
// tenths, a lone plane's power in hundredths.
void MakeFiner(cBCStation& s) {
    using WalkExpectation::Known;
    if (s.Frequency() > 0) s.setFrequency(s.Frequency() + 0.0004);
    if (Known(s.Latitude())) s.setLatitude(s.Latitude() + (s.Latitude() < 0 ? -0.5 : 0.5) / 3600);
    if (Known(s.Longitude())) s.setLongitude(s.Longitude() + (s.Longitude() < 0 ? -0.5 : 0.5) / 3600);
    if (Known(s.SiteAltitude())) s.setSiteAltitude(s.SiteAltitude() + 0.4);
    if (Known(s.AntennaHeight())) s.setAntennaHeight(s.AntennaHeight() + 0.4);
    for (int k = 0; k < 36; ++k)
        if (Known(s.EffHgt(k))) s.setEffHgt(k, s.EffHgt(k) + 0.4);
    if (Known(s.EffHgtMax())) s.setEffHgtMax(s.EffHgtMax() + 0.4);
    const bool stored = Known(cBCStationTestPeer::StoredTotalERP(s));
    if (s.Polarisation() == bcpHorizontal && Known(s.ERPH())) {
        s.setERPH(s.ERPH() + 0.04);
        if (stored) s.setTotalERP(s.ERPH());
    } else if (s.Polarisation() == bcpVertical && Known(s.ERPV())) {
        s.setERPV(s.ERPV() + 0.04);
        if (stored) s.setTotalERP(s.ERPV());
    }
}

// --- the single editor ---

// What the walk has done since the form was last loaded.
struct Progress {
    std::set<int> typedHeights;
    bool heightsAtLoad = false; // the form showed a height at the load
    bool planes = false;        // a plane power or a polarisation was given
    bool total = false;         // a total was typed
    View loaded;                // the form as loaded
    void Loaded(const View& v) {
        loaded = v;
        typedHeights.clear();
        planes = false;
        total = false;
        heightsAtLoad = false;
        for (int i = 0; i < 36; ++i)
            heightsAtLoad = heightsAtLoad ||
                            !Value(v, Id(QStringLiteral("txtEffHgt"), i) + QStringLiteral(" Text")).isEmpty();
    }
};

// The view without the height boxes the user left on a record that held no
// heights: a typed height becomes the record's maximum, which the load shows
// in every unset box.
View Comparable(const View& v, const Progress& progress) {
    View comparable = v;
    // A coordinate of 0 shows the letter the user saw; the record keeps no
    // letter for it, and shows it reopened as it shows any 0.
    for (const auto& [parts, letter] :
         {std::pair{QStringList{"txtLatDeg", "txtLatMin", "txtLatSec"}, QStringLiteral("txtLatNS Text")},
          std::pair{QStringList{"txtLonDeg", "txtLonMin", "txtLonSec"}, QStringLiteral("txtLonEW Text")}}) {
        bool zero = true;
        for (const QString& part : parts) {
            const auto it = comparable.values.find(part + QStringLiteral(" Text"));
            zero = zero && it != comparable.values.end() && Typed(it->second) == 0.0;
        }
        if (zero) comparable.values.erase(letter);
    }
    if (progress.heightsAtLoad) return comparable;
    for (auto it = comparable.values.begin(); it != comparable.values.end();) {
        const QString id = it->first.section(u' ', 0, 0);
        const bool height = id.startsWith(QLatin1String("txtEffHgt("));
        if (height && !progress.typedHeights.count(id.section(u'(', 1).chopped(1).toInt()))
            it = comparable.values.erase(it);
        else
            ++it;
    }
    return comparable;
}

// The ids of the controls a view shows greyed: the form does not write them,
// so a value typed there and then greyed is not the record's.
QSet<QString> Greyed(const View& v) {
    QSet<QString> ids;
    for (const auto& [key, value] : v.values)
        if (key.endsWith(QLatin1String(" Enabled")) && value == QLatin1String("False"))
            ids.insert(key.section(u' ', 0, 0));
    return ids;
}

// The view without the values of the greyed controls (their state stays).
View WithoutValues(const View& v, const QSet<QString>& ids) {
    View kept = v;
    for (auto it = kept.values.begin(); it != kept.values.end();)
        if (ids.contains(it->first.section(u' ', 0, 0)) && !it->first.endsWith(QLatin1String(" Enabled")))
            it = kept.values.erase(it);
        else
            ++it;
    return kept;
}

// Chooses the steps of a walk from what the form shows.
class Walker {
protected:
    Walker(Walk& walk, std::mt19937* generator) : m_Walk(walk), m_Generator(generator) {}

    // A value for a control, or empty for the table's own.
    QString ValueFor(const cRecordForm& f, const QString& name, bool batch) {
        std::mt19937& g = *m_Generator;
        const auto pick = [&g](const QStringList& items, const QString& not_) {
            QStringList others = items;
            others.removeAll(not_);
            return others[int(g() % others.size())];
        };
        if (name == QLatin1String("txtFrequency") && g() % 3 != 0)
            return pick({QStringLiteral("98.000"), QStringLiteral("225.648"), QStringLiteral("586.000"),
                         QStringLiteral("87.500"), QStringLiteral("108.100")},
                        f.txtFrequency->text());
        // Now and then a polarisation with no power given after it.
        if (name == QLatin1String("txtPolarisation")) {
            const QString item =
                pick({QStringLiteral("Horizontal"), QStringLiteral("Vertical"), QStringLiteral("Mixed")},
                     f.txtPolarisation->text());
            // The batch form asks no power: a polarisation goes alone.
            return batch || g() % 4 == 0 ? item + kNoPower : item;
        }
        if (name == QLatin1String("txtERPH") || name == QLatin1String("txtERPV") ||
            name == QLatin1String("txtTotalERP")) {
            const double power = -10 + int(g() % 400) / 10.0 + (g_PowerUnitIndex > 0 ? 30 : 0);
            // Now and then more decimals than the box shows.
            const int roll = int(g() % 6);
            return roll == 0   ? QString::number(power + 0.05, 'f', 2)
                   : roll == 1 ? QString::number(power + 0.001 * (1 + g() % 99), 'f', 3)
                               : QString::number(power, 'f', 1);
        }
        // Values finer than the box or the file shows, emptied boxes, and
        // values the form refuses; often a value the file rounds back to the
        // record's own.
        if (!batch && g() % 3 == 0 &&
            (name == QLatin1String("txtEffHgt") || name == QLatin1String("txtSiteAltitude") ||
             (name.startsWith(QLatin1String("plotHRP")) && !f.BatchMode)))
            return kNudged;
        if (name == QLatin1String("txtEffHgt") && g() % 2 == 0)
            return pick({QStringLiteral("287.4"), kEmptied, QStringLiteral("1e999"), QStringLiteral("10001"),
                         QStringLiteral("-450"), QStringLiteral("10000"),
                         batch ? QStringLiteral("287.4") : kNudged},
                        QString());
        if (name == QLatin1String("txtEffHgt")) return QString::number(40 + g() % 900);
        if (name == QLatin1String("txtSiteAltitude"))
            return pick({QStringLiteral("287.4"), kEmptied, QStringLiteral("1e999"), QStringLiteral("99999"),
                         QStringLiteral("219"), batch ? QStringLiteral("120.4") : kNudged,
                         QStringLiteral("120.0")},
                        QString());
        if (name == QLatin1String("txtAntennaHeight") && g() % 2 == 0)
            return batch || g() % 2 ? QStringLiteral("45.6") : kNudged;
        if (kAeronautical.contains(name) && g() % 2 == 0)
            return pick({QStringLiteral("2.5"), kEmptied, QStringLiteral("0"), QStringLiteral("7")},
                        QString());
        if (kTextTags().count(name) && g() % 2 == 0)
            return pick(
                {QStringLiteral("Radio \"One\""), QStringLiteral("\u0141\u00F3d\u017A"),
                 QStringLiteral("Caf\u00E9 \u20AC"), kEmptied, QStringLiteral("Ode 7"),
                 // what the records of the fixture hold
                 name == QLatin1String("txtSiteName") ? QStringLiteral("Hilltop") : QStringLiteral("A1")},
                QString());
        if (name == QLatin1String("txtComments"))
            return pick({QStringLiteral(" and more"), QStringLiteral(" say \"hi\""),
                         QStringLiteral(" \u0141\u00F3d\u017A")},
                        QString());
        // On the batch form, 0.4 above the losses of the record with stored
        // patterns.
        if (Entries().at(name).way == Way::Pattern) {
            const bool h = name == QLatin1String("plotHRPH");
            const QString near = Losses([h](int k) { return (h ? (k * 3) % 11 : (k * 5) % 13) + 0.4; });
            return pick(batch ? QStringList{QStringLiteral("whole"), QStringLiteral("fine"), near,
                                            QStringLiteral("partial"), QStringLiteral("one"), kEmptied}
                              : QStringList{QStringLiteral("whole"), QStringLiteral("fine"),
                                            QStringLiteral("partial"), QStringLiteral("one"), kNudged,
                                            kEmptied},
                        QString());
        }
        if (batch && name == QLatin1String("txtLatNS"))
            return g() % 2 ? QStringLiteral("N") : QStringLiteral("S");
        if (batch && name == QLatin1String("txtLonEW"))
            return g() % 2 ? QStringLiteral("E") : QStringLiteral("W");
        if (name == QLatin1String("txtChannel"))
            return pick({QStringLiteral("12C"), QStringLiteral("11A"), QStringLiteral("5A"),
                         QStringLiteral("21"), QStringLiteral("39")},
                        QString());
        if (name == QLatin1String("txtFrequencyPlanMasterRecord"))
            return QString::number(1 + g() % KindCount());
        if (Entries().at(name).way == Way::Choose) {
            const auto* combo = static_cast<const QComboBox*>(Control(f, name, -1));
            QStringList codes;
            for (int i = 0; i < combo->count(); ++i)
                codes << mPickLists::ItemCode(combo->itemText(i));
            codes.removeAll(QString());
            codes.removeAll(mPickLists::GetComboCode(combo));
            return codes.isEmpty() ? QString() : codes[int(g() % codes.size())];
        }
        return QString();
    }

    // A control the form shows, one member of an array, with its value;
    // the band, the polarisation and the powers come up more often.
    Step ChooseStep(const cRecordForm& f, bool batch) {
        std::mt19937& g = *m_Generator;
        std::vector<Step> steps;
        for (const auto& [name, entry] : Entries()) {
            if (entry.way == Way::Skip) continue;
            std::vector<int> shown;
            for (int index : Members(name))
                if (NotShownReason(f, name, index).isEmpty()) shown.push_back(index);
            if (shown.empty()) continue;
            // The batch form takes a coordinate whole (see BatchWalk::Choose):
            // its boxes alone come up seldom.
            const bool position = kLatitude.contains(name) || kLongitude.contains(name);
            const int weight =
                batch && position && name != QLatin1String("txtNGR") ? (g() % 10 == 0 ? 1 : 0)
                : name == QLatin1String("txtFrequency") || name == QLatin1String("txtPolarisation") ? 3
                : kTriStates().count(name)                                                          ? 2
                : name.startsWith(QLatin1String("txtERP")) || name == QLatin1String("txtTotalERP") ||
                        name == QLatin1String("txtEffHgt") || name == QLatin1String("txtChannel")
                    ? 2
                    : 1;
            for (int w = 0; w < weight; ++w)
                steps.push_back({name, shown[g() % shown.size()]});
        }
        Step step = steps[g() % steps.size()];
        step.value = ValueFor(f, step.name, batch);
        return step;
    }

    Walk& m_Walk;
    std::mt19937* m_Generator;
};

// The remarks as the station file keeps them: a double quote as two
// apostrophes (the file's own rule).
View AsTheFileKeeps(View v) {
    const auto it = v.values.find(QStringLiteral("txtComments Text"));
    if (it != v.values.end()) it->second.replace(u'"', QStringLiteral("''"));
    return v;
}

// A value with decimals the station file and the box round away (heights,
// losses and the aeronautical values show and go to the file as whole
// numbers; the bandwidth shows whole kHz): the record holds it, the views
// compare it no further.
bool FinerThanTheFile(const Step& step) {
    if (step.value == QLatin1String("fine") || step.value.contains(u'\t')) return true;
    const bool whole = step.name == QLatin1String("txtEffHgt") ||
                       step.name == QLatin1String("txtBandwidth") ||
                       step.name == QLatin1String("txtAntennaHeight") ||
                       step.name == QLatin1String("txtSiteAltitude") || kAeronautical.contains(step.name);
    const std::optional<double> v = Typed(step.value);
    return whole && v && *v != std::floor(*v);
}

// A coordinate whose seconds are not whole.
bool FinerSeconds(double coordinate) {
    const double seconds = std::fabs(coordinate) * 3600;
    return WalkExpectation::Known(coordinate) && std::fabs(seconds - std::round(seconds)) > 1e-6;
}

// The colours of a form's boxes against those of a form that never refused
// a value, over the same record.
QStringList Colours(const cRecordForm& f, const cBCStation& station, int listIndex) {
    cRecordForm& fresh = Viewer()->Form();
    fresh.LoadRecord(station, listIndex);
    QStringList lines;
    for (std::size_t i = 0; i < f.Rows().size(); ++i) {
        const auto* box = qobject_cast<const QLineEdit*>(f.Rows()[i].Control);
        if (!box) continue;
        const QWidget* other = fresh.Rows()[i].Control;
        // A box in a hidden frame shows nothing to compare.
        if (InHiddenFrame(box) || InHiddenFrame(other)) continue;
        for (const auto& [role, name] :
             {std::pair{QPalette::Base, "base"}, std::pair{QPalette::Text, "text"}})
            if (box->palette().color(role) != other->palette().color(role))
                lines << QStringLiteral("%1: %2 colour %3 on opening %4, ordinarily %5")
                             .arg(Id(f.Rows()[i].Name, f.Rows()[i].Index), QLatin1String(name),
                                  box->palette().color(role).name(), station.Key(),
                                  other->palette().color(role).name());
    }
    return lines;
}

// A record opened after the walk shows its boxes in their ordinary colours.
QStringList ColoursOnOpening(Fixture& e, int row) {
    e.Open(e.stations, *e.list, row);
    const QStringList lines = Colours(e.form(), *e.stations.ItemPointer(row + 1), row + 1);
    e.window.cmdCancel_Click();
    return lines;
}

// A line of a refusal that a rule of the editor's gives.
using Excuse = std::function<bool(const QString& line)>;

// The caption a refusal line gives a control: the form's own name of it.
QString CaptionOf(const cRecordForm& f, const QString& id) {
    const QString name = id.section(u'(', 0, 0);
    if (name == QLatin1String("plotHRPH")) return QStringLiteral("H pattern");
    if (name == QLatin1String("plotHRPV")) return QStringLiteral("V pattern");
    const int index = id.contains(u'(') ? id.section(u'(', 1).chopped(1).toInt() : -1;
    const QWidget* control = Control(f, name, index);
    return control ? f.FieldCaption(control) : name;
}

// The lines of a refusal's message that neither a refusal the walk expects
// (a line of its control, by caption) nor a rule of the editor's it lists
// explains; the whole message when nothing is expected and it has no line
// of a field. Every line is judged, however many refusals are expected.
QStringList Unexplained(const QString& message, const QStringList& captions,
                        const std::vector<Excuse>& excuses) {
    QStringList lines;
    bool judged = false;
    for (const QString& line : message.split(u'\n', Qt::SkipEmptyParts)) {
        // The message's heading.
        if (line.endsWith(u':')) continue;
        judged = true;
        const bool expected = std::any_of(captions.begin(), captions.end(),
                                          [&line](const QString& caption) {
                                              return line.startsWith(caption + QStringLiteral(": "));
                                          }) ||
                              std::any_of(excuses.begin(), excuses.end(),
                                          [&line](const Excuse& excuse) { return excuse(line); });
        if (!expected) lines << line;
    }
    if (!judged && captions.isEmpty() && excuses.empty()) lines << message;
    return lines;
}

// A country picker's item the walk chooses for a step without a value, named
// before the step: what the record should hold comes from the walk's own
// choice, never from the editor's picker.
void NamePick(const cRecordForm& f, Step& step) {
    QComboBox* picker = step.name == QLatin1String("txtCoordination")   ? f.cmbCoordination
                        : step.name == QLatin1String("txtAdminCountry") ? f.cmbAdminCountry
                                                                        : nullptr;
    if (picker && step.value == kSameCountry) {
        const auto* box = qobject_cast<const QLineEdit*>(Control(f, step.name, step.index));
        const QString shown = box ? box->text().left(3).trimmed() : QString();
        step.value.clear();
        for (int i = 0; i < picker->count() && !shown.isEmpty(); ++i)
            if (mPickLists::ItemCode(picker->itemText(i)).compare(shown, Qt::CaseInsensitive) == 0)
                step.value = picker->itemText(i) + kAgain;
        // A code the picker has no item for cannot be chosen again: a
        // click into the box, changing nothing.
        if (step.value.isEmpty()) step.value = kFocusOnly;
    }
    if (!picker || !step.value.isEmpty()) return;
    const auto* box = qobject_cast<const QLineEdit*>(Control(f, step.name, step.index));
    if (const int item = box ? OtherItem(f, picker, box->text()) : -1; item >= 0)
        step.value = picker->itemText(item);
}

// The code a country step picked, as the walk named it.
QString Picked(const Step& step, const QLineEdit* box) {
    if (!box || !TypedCodeOf(step.value).isEmpty()) return QString();
    if (step.name == QLatin1String("txtCoordination") || step.name == QLatin1String("txtAdminCountry"))
        return mPickLists::ItemCode(step.value);
    return step.value.isEmpty() ? box->text() : step.value;
}

// The control of the form's table that holds a widget (the focus): its
// name and index; no name for none.
Step FocusedControl(const cRecordForm& f, const QWidget* widget) {
    if (!widget) return {};
    // A picker shown over its box serves that box, which the copy carries.
    if (const auto* picker = qobject_cast<const QComboBox*>(widget); picker && picker->isVisible()) {
        const QPoint at = picker->mapTo(picker->window(), QPoint(0, 0));
        for (const cRecordForm::ControlRow& row : f.Rows())
            if (auto* box = qobject_cast<const QLineEdit*>(row.Control);
                box && box->isVisible() && box->mapTo(box->window(), QPoint(0, 0)) == at)
                return {row.Name, row.Index};
    }
    for (const cRecordForm::ControlRow& row : f.Rows())
        if (row.Control == widget || row.Control->isAncestorOf(widget)) return {row.Name, row.Index};
    return {};
}

// Puts the focus into a control as the user does, changing nothing: a
// click into a box or a date, the keyboard into a check box or a list (a
// click would tick it or open it); then Tab where the step says. False for
// a step of another kind.
bool PassThrough(cRecordForm& f, const Step& step) {
    if (step.value != kFocusOnly && step.value != kTabThrough) return false;
    if (step.name == QLatin1String("txtEffHgt")) f.TabStrip->setCurrentIndex(1);
    if (step.name.startsWith(QLatin1String("plotHRP"))) f.TabStrip->setCurrentIndex(0);
    if (step.name == QLatin1String("txtCoordination")) f.TabStrip->setCurrentIndex(2);
    QWidget* control = Control(f, step.name, step.index);
    if (qobject_cast<QCheckBox*>(control) || qobject_cast<QComboBox*>(control))
        control->setFocus(Qt::TabFocusReason);
    else if (auto* date = qobject_cast<ctlDatePicker*>(control))
        QTest::mouseClick(date->DateEdit(), Qt::LeftButton);
    else
        QTest::mouseClick(control, Qt::LeftButton);
    if (step.value == kTabThrough && QApplication::focusWidget())
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return true;
}

// A height box clicked into, then the first tab clicked, which hides it:
// the form moves the focus on; Tab after it where the step says.
bool FocusMovedByForm(cRecordForm& f, const Step& step) {
    const bool switched = step.value.startsWith(kTabSwitched);
    if (step.value != kFormFocus && step.value != kFormFocusTab && !switched) return false;
    f.TabStrip->setCurrentIndex(step.name == QLatin1String("txtCoordination") ? 2 : 1);
    QTest::mouseClick(Control(f, step.name, step.index), Qt::LeftButton);
    const int tab = switched ? step.value.mid(kTabSwitched.size()).chopped(1).toInt() : 0;
    QTest::mouseClick(f.TabStrip, Qt::LeftButton, {}, f.TabStrip->tabRect(tab).center());
    if (step.value == kFormFocusTab && QApplication::focusWidget())
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return true;
}

// A key typed at the end of a box and undone with Ctrl+Z; false where no
// key went.
bool KeyUndone(cRecordForm& f, const Step& step) {
    if (step.name == QLatin1String("txtEffHgt")) f.TabStrip->setCurrentIndex(1);
    QWidget* box = Control(f, step.name, step.index);
    QTest::mouseClick(box, Qt::LeftButton);
    // A box the user typed into already: its undo would take back that
    // typing too (one run of keys), which is no key undone alone.
    if (auto* edit = qobject_cast<QLineEdit*>(box); edit && edit->isUndoAvailable()) return false;
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_7);
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    return true;
}

// A key typed at the end of a box and erased (Backspace, or Left and
// Delete), or undone and redone: the box's text by the keys alone.
void KeyErased(cRecordForm& f, const Step& step) {
    QWidget* box = Control(f, step.name, step.index);
    // Redo after an undo of the user's own typing would bring that back too.
    if (auto* edit = qobject_cast<QLineEdit*>(box);
        step.value == kKeyRedone && edit && edit->isUndoAvailable())
        return;
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_7);
    if (step.value == kKeyErased) {
        QTest::keyClick(box, Qt::Key_Backspace);
    } else if (step.value == kKeyDeleted) {
        QTest::keyClick(box, Qt::Key_Left);
        QTest::keyClick(box, Qt::Key_Delete);
    } else {
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
    }
}

// A text put into a box without its keys: all of it replaced by Ctrl+V, or
// the box emptied and the text dropped on it.
void PutText(QWidget* control, const QString& text, bool drop) {
    auto* box = qobject_cast<QLineEdit*>(control);
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (!drop) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        return;
    }
    QTest::keyClick(box, Qt::Key_Delete);
    QMimeData data;
    data.setText(text);
    const QPointF at = box->rect().center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &move);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &dropped);
}

// A country chosen again: the box clicked (its picker opens on its item),
// Down and Up (or Up and Down at the list's end), Tab.
void ChooseAgain(cRecordForm& f, const Step& step) {
    if (step.name == QLatin1String("txtCoordination")) f.TabStrip->setCurrentIndex(2);
    QTest::mouseClick(Control(f, step.name, step.index), Qt::LeftButton);
    auto* picker = qobject_cast<QComboBox*>(QApplication::focusWidget());
    if (!picker) return;
    const bool last = picker->currentIndex() + 1 >= picker->count();
    QTest::keyClick(picker, last ? Qt::Key_Up : Qt::Key_Down);
    QTest::keyClick(picker, last ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(picker, Qt::Key_Tab);
}

// The in-use date taken away: a click on the picker's check box.
void Untick(cRecordForm& f, const Step& step) {
    auto* picker = qobject_cast<ctlDatePicker*>(Control(f, step.name, step.index));
    if (!picker || !picker->Value()) return;
    QTest::mouseClick(picker->CheckBox(), Qt::LeftButton, {}, QPoint(4, picker->CheckBox()->height() / 2));
}

// A code box's list dropped, two items down, and Ctrl+J: the item reached
// is taken. The code of that item, named before the keys (none where the
// list has no item there).
QString KeysThenCommandCode(const cRecordForm& f, const Step& step) {
    const auto* combo = qobject_cast<const QComboBox*>(Control(f, step.name, step.index));
    if (!combo || combo->count() == 0) return QString();
    const int item = std::min(combo->currentIndex() < 0 ? 1 : combo->currentIndex() + 2, combo->count() - 1);
    return mPickLists::ItemCode(combo->itemText(item));
}

void KeysThenCommand(cRecordForm& f, const Step& step) {
    QWidget* combo = Control(f, step.name, step.index);
    combo->setFocus(Qt::MouseFocusReason);
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, k, m);
    };
    key(Qt::Key_Down, Qt::AltModifier);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_J, Qt::ControlModifier);
}

// The lone point texts: a number that begins or ends with its point.
const QStringList& LonePoints() {
    static const QStringList texts{QStringLiteral(".5"), QStringLiteral("-.5"), QStringLiteral("5.")};
    return texts;
}

class SingleWalk : Walker {
public:
    SingleWalk(Walk& walk, std::mt19937* generator) : Walker(walk, generator) {}

    // Runs the walk; with a generator it chooses `count` actions as it goes
    // and records those that ran. Gives the first failure.
    std::optional<Failure> Run(int count) {
        Fixture e;
        AddWalkRecords(e);
        AddSingleWalkRecords(e);
        cRecordForm& f = e.form();
        // Both forms start from the same record, so that a walk does what it
        // does whichever walk ran before it.
        f.LoadRecord(*e.stations.ItemPointer(1), 1);
        Viewer()->Form().LoadRecord(*e.stations.ItemPointer(1), 1);
        if (m_Generator) Prepare();
        // The wider walks' choices come from a generator of their own, so
        // that the walks of the CI seeds keep the other choices they had.
        m_More.seed(m_Walk.seed * 2654435761u + 12345u);
        m_Typing.seed(m_Walk.seed * 2654435761u + 777u);
        m_Further.seed(m_Walk.seed * 2654435761u + 4242u);
        m_Newer.seed(m_Walk.seed * 2654435761u + 9090u);
        if (m_Generator && TypingWalks()) m_Walk.finer = m_Typing() % 4 == 0;
        if (m_Walk.finer) MakeFiner(*e.stations.ItemPointer(m_Walk.records.front() + 1));
        if (m_Generator && WiderWalks() && m_Further() % 6 == 0) m_Walk.edge = 1 + int(m_Further() % kEdges);
        if (m_Generator && WiderWalks() && !m_Walk.edge && m_Newer() % 8 == 0) m_Walk.edge = kRoundsUp;
        // The newest steps' choices (a generator of their own).
        m_Newest.seed(m_Walk.seed * 2654435761u + 31337u);
        if (m_Generator && WiderWalks()) NewestOptions();
        // The latest steps' choices (a generator of their own).
        m_Latest.seed(m_Walk.seed * 2654435761u + 8191u);
        if (m_Generator && WiderWalks()) LatestOptions();
        if (m_Walk.edge) MoveToEdge(*e.stations.ItemPointer(m_Walk.records.front() + 1), m_Walk.edge);
        if (m_Walk.withoutBandwidth)
            e.stations.ItemPointer(m_Walk.records.front() + 1)->setBandwidth(UnsetValue);
        if (cBCStation& s = *e.stations.ItemPointer(m_Walk.records.front() + 1); m_Walk.dated) {
            s.setInUseDate(kGivenDate);
            s.setOperational(1);
        }
        const PowerUnit unit(m_Walk.powerUnit);
        if (m_Generator && WiderWalks() && m_Walk.copyFrom >= 0 && !m_Walk.copyAll && m_Newer() % 6 == 0)
            m_Walk.sourceWithoutBandwidth = true;
        // (The source gets its bandwidth and its date back once copied: the
        // steps may move to it.)
        std::optional<double> sourceBandwidth;
        if (m_Walk.sourceWithoutBandwidth && m_Walk.copyFrom >= 0) {
            sourceBandwidth = e.stations.ItemPointer(m_Walk.copyFrom + 1)->Bandwidth();
            e.stations.ItemPointer(m_Walk.copyFrom + 1)->setBandwidth(UnsetValue);
        }
        std::optional<std::pair<QString, int>> sourceDate;
        if (cBCStation* source =
                m_Walk.copyFrom >= 0 ? e.stations.ItemPointer(m_Walk.copyFrom + 1).get() : nullptr;
            source && m_Walk.sourceDated) {
            sourceDate = std::pair{source->InUseDate(), source->Operational()};
            source->setInUseDate(kGivenDate);
        }
        if (m_Generator && m_Walk.copyFrom >= 0) ChooseCopied(e);
        if (m_Generator && m_Walk.sourceWithoutBandwidth)
            m_Walk.copied.insert(0, Step{QStringLiteral("txtFrequency"), -1, kTabThrough});
        if (m_Walk.copyFrom >= 0) {
            e.Open(e.stations, *e.list, m_Walk.copyFrom);
            // The source's own expectation: what its boxes hold when copied.
            m_Source.Start(*e.stations.ItemPointer(m_Walk.copyFrom + 1));
            m_SourceLoaded = TakeStates(f);
            // The box typed last and the source as it stood before (see m_TypedId).
            QString sourceTypedId;
            std::pair<Expectation, QString> sourceBeforeTyped;
            for (Step& step : m_Walk.copied) {
                FollowFocus(f, m_Source);
                if (!NotShownReason(f, step.name, step.index).isEmpty()) continue;
                if (step.value == kNudged) step.value = Nudged(m_Source, step);
                NamePick(f, step);
                QWidget* control = Control(f, step.name, step.index);
                if (step.value.isEmpty() && Entries().at(step.name).way == Way::Type)
                    step.value = NewText(step.name, static_cast<QLineEdit*>(control)->text());
                const auto* check = qobject_cast<const QCheckBox*>(control);
                const int before = check ? cRecordForm::TriState(check) : 0;
                const auto* box = qobject_cast<const QLineEdit*>(control);
                const auto* date = qobject_cast<const ctlDatePicker*>(control);
                QString boxBefore = box ? box->text() : date ? date->DateText() : QString();
                const QString typedId = std::exchange(sourceTypedId, QString());
                const bool sameBox =
                    box && typedId == Id(step.name, step.index) && QApplication::focusWidget() == box;
                QString why;
                // The focus put into a control, or passed through it,
                // without a change: no mark; the copy carries the control
                // the focus rests in.
                QWidget* const focusBefore = QApplication::focusWidget();
                if (PassThrough(f, step)) {
                    // Passed through, the frequency is left.
                    if (step.name == QLatin1String("txtFrequency")) m_Source.frequencyFocused = true;
                    // A page switched for the step hides the control the focus
                    // was in: where the click takes no focus, the form moves it
                    // on, to a control the user did not choose.
                    QWidget* const focusAfter = QApplication::focusWidget();
                    QWidget* const clicked = Control(f, step.name, step.index);
                    // A click that takes no focus leaves it as it was, the
                    // form's or the user's.
                    // (A picker shown over the box clicked serves that box.)
                    if (focusAfter != focusBefore)
                        m_FormFocus =
                            step.value == kFocusOnly && focusBefore && !focusBefore->isVisible() && clicked &&
                            focusAfter && focusAfter != clicked && !clicked->isAncestorOf(focusAfter) &&
                            Id(FocusedControl(f, focusAfter).name, FocusedControl(f, focusAfter).index) !=
                                Id(step.name, step.index);
                    FollowFocus(f, m_Source);
                    continue;
                }
                // The focus the form moved on carries nothing; where the
                // user tabs on from it, the control tabbed into is the user's.
                if (FocusMovedByForm(f, step)) {
                    m_FormFocus = step.value != kFormFocusTab;
                    FollowFocus(f, m_Source);
                    continue;
                }
                m_FormFocus = false;
                // A key typed and undone changes nothing (the undo takes back
                // the box's change mark too).
                if (step.value == kKeyUndone) {
                    if (step.name == QLatin1String("txtEffHgt")) f.TabStrip->setCurrentIndex(1);
                    QTest::mouseClick(control, Qt::LeftButton);
                    FollowFocus(f, m_Source);
                    const QString shown = box ? box->text() : QString();
                    if (KeyUndone(f, step)) ExpectText(m_Source, step, box, shown, true);
                    continue;
                }
                // A country chosen again: no change.
                if (step.value.endsWith(kAgain)) {
                    ChooseAgain(f, step);
                    FollowFocus(f, m_Source);
                    ExpectStep(m_Source, Step{step.name, step.index, step.value.chopped(1)}, 0, boxBefore,
                               mPickLists::ItemCode(step.value.chopped(1)));
                    continue;
                }
                // The date taken away.
                if (step.value == kUntick) {
                    Untick(f, step);
                    FollowFocus(f, m_Source);
                    ExpectStep(m_Source, step, 0, boxBefore, date ? date->DateText() : QString());
                    continue;
                }
                // A code reached with the keys in the dropped list and taken
                // by Ctrl+J (which copies too; the copy below replaces it).
                if (step.value.startsWith(kKeysThenCommand)) {
                    if (step.value == kKeysThenCommand) step.value += KeysThenCommandCode(f, step);
                    KeysThenCommand(f, step);
                    FollowFocus(f, m_Source);
                    ExpectStep(m_Source, Step{step.name, step.index, step.value.mid(kKeysThenCommand.size())},
                               0, boxBefore);
                    continue;
                }
                // The text the box shows once the click left the box before.
                if (box && Entries().at(step.name).way == Way::Type) {
                    if (step.name == QLatin1String("txtEffHgt")) f.TabStrip->setCurrentIndex(1);
                    QTest::mouseClick(control, Qt::LeftButton);
                    FollowFocus(f, m_Source);
                    boxBefore = box->text();
                }
                const bool set = SetNewValue(e, step.name, step.index, why, step.value);
                FollowFocus(f, m_Source);
                // Typed again into the box the focus stayed in: the text
                // typed before was never taken.
                if (set && box && Entries().at(step.name).way == Way::Type && !kTextTags().count(step.name)) {
                    if (sameBox) std::tie(m_Source, boxBefore) = sourceBeforeTyped;
                    sourceBeforeTyped = {m_Source, boxBefore};
                    sourceTypedId = Id(step.name, step.index);
                }
                Step given = step;
                if (set && !ExpectUnedited(m_Source, given, box))
                    ExpectStep(m_Source, given, before, boxBefore,
                               date ? date->DateText() : Picked(given, box));
                // A value finer than the file, pasted, is compared in the
                // record alone; so is an emptied list (see the walk's own).
                if (FinerThanTheFile(step) ||
                    (Entries().at(step.name).way == Way::Pattern && step.value == kEmptied))
                    m_SourceFiner.push_back(step);
            }
            QWidget* focus = QApplication::focusWidget();
            m_CopyFocus = m_FormFocus ? Step{} : FocusedControl(f, focus);
            QTest::keyClick(focus ? focus : &e.window, m_Walk.copyAll ? Qt::Key_K : Qt::Key_J,
                            Qt::ControlModifier);
            // A control the form moved the focus into, which the source's
            // steps did not change, is no line of Ctrl+J.
            m_CopyFailure.reset();
            if (const Step given = m_FormFocus ? FocusedControl(f, focus) : Step{};
                !m_Walk.copyAll && !given.name.isEmpty()) {
                const QString id = Id(given.name, given.index);
                bool changed =
                    given.name == QLatin1String("txtCoordination") && m_Source.boxesEdited.count(given.index);
                for (const auto& [tag, control] : m_Source.setBy)
                    changed = changed || control == id;
                const QString line =
                    given.name + u',' + (given.index >= 0 ? QString::number(given.index) : QString()) + u',';
                if (!changed && (e.window.CopiedFields().startsWith(line) ||
                                 e.window.CopiedFields().contains(QStringLiteral("\r\n") + line)))
                    m_CopyFailure =
                        Failure{QStringLiteral("Ctrl+J"),
                                {id + QStringLiteral(": copied, though the form gave it the focus")}};
            }
            e.window.cmdCancel_Click();
        }
        if (sourceBandwidth) e.stations.ItemPointer(m_Walk.copyFrom + 1)->setBandwidth(*sourceBandwidth);
        if (sourceDate) {
            e.stations.ItemPointer(m_Walk.copyFrom + 1)->setInUseDate(sourceDate->first);
            e.stations.ItemPointer(m_Walk.copyFrom + 1)->setOperational(sourceDate->second);
        }
        m_List = ListImage(e.stations);
        e.Open(e.stations, *e.list, m_Walk.records.front());
        Opened(e);
        // Seconds that end in a half lie on the station file's rounding of
        // the degrees: its record shows them a second off. Compared in the
        // record alone.
        if (m_Walk.edge == kHalfSecond || m_Walk.edge == kCarried)
            Finer() << QStringLiteral("txtLatSec") << QStringLiteral("txtLonSec");
        // Often the copied fields are pasted first.
        if (m_Generator && m_Walk.copyFrom >= 0 && (*m_Generator)() % 2)
            m_Pending.push_back({Command::Paste});
        // A refused text the copy carries, pasted, then a key typed and
        // undone in its box.
        if (m_Generator && m_RefusedCopy) {
            m_Pending.push_front({Command::Set, {m_RefusedCopy->name, m_RefusedCopy->index, kKeyUndone}});
            m_Pending.push_front({Command::Paste});
        }
        m_CopyAll = m_Walk.copyAll;

        std::vector<Action> ran;
        const std::vector<Action> planned = m_Walk.actions;
        const int steps = m_Generator ? count : int(planned.size());
        int updates = 0;
        bool cancelled = false;
        std::optional<Failure> failure = m_CopyFailure;
        for (int i = 0; i < steps && !failure && !cancelled; ++i) {
            m_Last = i + 1 == steps;
            FollowFocus(f, m_Expect);
            const QString typedId = std::exchange(m_TypedId, QString());
            m_EditingId = typedId;
            const Action action = m_Generator ? Choose(e, updates) : planned[std::size_t(i)];
            switch (action.command) {
            case Command::Set: {
                Step step = action.step;
                // The plan reference of a record without matches is tried
                // too: the form refuses it with a message.
                const bool noMatches = step.name == kNoMatches && e.window.Station() &&
                                       e.window.Station()->DuplicateReferences().Count() == 0;
                if (!noMatches && !NotShownReason(f, step.name, step.index).isEmpty()) continue;
                // The value typed, named before it is typed.
                if (step.value == kNudged) step.value = Nudged(m_Expect, step);
                NamePick(f, step);
                if (step.value == kAfterPaste) {
                    static const QStringList items{QStringLiteral("Horizontal"), QStringLiteral("Vertical"),
                                                   QStringLiteral("Mixed")};
                    QStringList others = items;
                    others.removeAll(f.txtPolarisation->text());
                    step.value = others[int(m_More() % others.size())];
                    if (m_More() % 4 == 0) step.value += kNoPower;
                }
                if (step.value.isEmpty() && Entries().at(step.name).way == Way::Type)
                    step.value = NewText(step.name,
                                         static_cast<QLineEdit*>(Control(f, step.name, step.index))->text());
                QWidget* control = Control(f, step.name, step.index);
                const auto* check = qobject_cast<const QCheckBox*>(control);
                const int before = check ? cRecordForm::TriState(check) : 0;
                const auto* box = qobject_cast<const QLineEdit*>(control);
                const auto* date = qobject_cast<const ctlDatePicker*>(control);
                QString boxBefore = box ? box->text() : date ? date->DateText() : QString();
                // The box typed last still holds the focus: not left since.
                const bool sameBox =
                    box && typedId == Id(step.name, step.index) && QApplication::focusWidget() == box;
                QString why;
                // A key typed and undone leaves the box as it showed: no edit
                // (the undo takes back the box's change mark too).
                if (step.value == kKeyUndone) {
                    if (step.name == QLatin1String("txtEffHgt")) f.TabStrip->setCurrentIndex(1);
                    QTest::mouseClick(control, Qt::LeftButton);
                    FollowFocus(f, m_Expect);
                    if (box) boxBefore = box->text();
                    if (KeyUndone(f, step)) ExpectText(m_Expect, step, box, boxBefore);
                    ran.push_back({Command::Set, step});
                    continue;
                }
                // Keys that bring the box back to what it showed, or a key
                // redone: the text they leave is judged as a typed one.
                if (step.value == kKeyErased || step.value == kKeyDeleted || step.value == kKeyRedone) {
                    if (step.name == QLatin1String("txtEffHgt")) f.TabStrip->setCurrentIndex(1);
                    QTest::mouseClick(control, Qt::LeftButton);
                    FollowFocus(f, m_Expect);
                    // The click leaves the box the focus was in.
                    if (box) boxBefore = box->text();
                    KeyErased(f, step);
                    ExpectText(m_Expect, step, box, boxBefore);
                    ran.push_back({Command::Set, step});
                    continue;
                }
                // A value typed and left, then undone in the box (and
                // redone): each text the box is left with is judged.
                if (step.value.startsWith(kLeftUndone)) {
                    const bool redo = step.value.endsWith(kThenRedo);
                    const QString value = step.value.mid(kLeftUndone.size()).chopped(redo ? 1 : 0);
                    if (!box) continue;
                    if (step.name == QLatin1String("txtEffHgt")) f.TabStrip->setCurrentIndex(1);
                    QTest::mouseClick(control, Qt::LeftButton);
                    FollowFocus(f, m_Expect);
                    boxBefore = box->text();
                    if (sameBox) std::tie(m_Expect, boxBefore) = m_BeforeTyped;
                    if (!SetNewValue(e, step.name, step.index, why, value)) continue;
                    ran.push_back({Command::Set, step});
                    ExpectText(m_Expect, step, box, boxBefore);
                    QTest::keyClick(control, Qt::Key_Tab);
                    FollowFocus(f, m_Expect);
                    const QString left = box->text();
                    QTest::mouseClick(control, Qt::LeftButton);
                    FollowFocus(f, m_Expect);
                    for (int k = 0; k < 12 && box->text() != boxBefore && box->isUndoAvailable(); ++k)
                        QTest::keyClick(control, Qt::Key_Z, Qt::ControlModifier);
                    if (redo) QTest::keyClick(control, Qt::Key_Y, Qt::ControlModifier);
                    ExpectText(m_Expect, step, box, left);
                    QTest::keyClick(control, Qt::Key_Tab);
                    FollowFocus(f, m_Expect);
                    continue;
                }
                // A country chosen again: no change.
                if (step.value.endsWith(kAgain)) {
                    ChooseAgain(f, step);
                    FollowFocus(f, m_Expect);
                    ExpectStep(m_Expect, Step{step.name, step.index, step.value.chopped(1)}, 0, boxBefore,
                               mPickLists::ItemCode(step.value.chopped(1)));
                    ran.push_back({Command::Set, step});
                    continue;
                }
                // A country box's picker: Delete empties the box, Esc
                // closes it with nothing chosen.
                if (step.value == kPickerDeleted || step.value == kPickerEscaped) {
                    if (!box) continue;
                    if (step.name == QLatin1String("txtCoordination")) f.TabStrip->setCurrentIndex(2);
                    QTest::mouseClick(control, Qt::LeftButton);
                    FollowFocus(f, m_Expect);
                    boxBefore = box->text();
                    auto* picker = qobject_cast<QComboBox*>(QApplication::focusWidget());
                    if (!picker) continue;
                    ran.push_back({Command::Set, step});
                    if (step.value == kPickerEscaped) {
                        QTest::keyClick(picker, Qt::Key_Down);
                        QTest::keyClick(picker, Qt::Key_Escape);
                        FollowFocus(f, m_Expect);
                        continue;
                    }
                    QTest::keyClick(picker, Qt::Key_Delete);
                    QTest::keyClick(picker, Qt::Key_Tab);
                    FollowFocus(f, m_Expect);
                    ExpectStep(m_Expect, Step{step.name, step.index, kEmptied}, 0, boxBefore, QString());
                    continue;
                }
                // A code typed into an editable code box, then Tab.
                if (step.value.startsWith(kCodeTyped)) {
                    auto* combo = qobject_cast<QComboBox*>(control);
                    if (!combo || !combo->lineEdit()) continue;
                    QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
                    FollowFocus(f, m_Expect);
                    QTest::keyClick(combo->lineEdit(), Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClicks(combo->lineEdit(), step.value.mid(1));
                    QTest::keyClick(combo->lineEdit(), Qt::Key_Tab);
                    FollowFocus(f, m_Expect);
                    ExpectStep(m_Expect, Step{step.name, step.index, step.value.mid(1)}, 0);
                    ran.push_back({Command::Set, step});
                    continue;
                }
                // The in-use date taken away.
                if (step.value == kUntick) {
                    if (!date || !date->Value()) continue;
                    Untick(f, step);
                    FollowFocus(f, m_Expect);
                    ExpectStep(m_Expect, step, 0, boxBefore, date->DateText());
                    ran.push_back({Command::Set, step});
                    continue;
                }
                // The focus put into a control, or passed through it, changes nothing.
                if (PassThrough(f, step)) {
                    // Passed through, the frequency is left.
                    if (step.name == QLatin1String("txtFrequency")) m_Expect.frequencyFocused = true;
                    FollowFocus(f, m_Expect);
                    ran.push_back({Command::Set, step});
                    continue;
                }
                // A grid reference that is none is refused with a message;
                // the position stays.
                if (NoGridReference(step)) {
                    const qsizetype messages = e.ui.Messages.size();
                    SetNewValue(e, step.name, step.index, why, step.value);
                    e.ui.Inputs.clear();
                    ran.push_back({Command::Set, step});
                    if (e.ui.Messages.size() == messages)
                        failure =
                            Failure{QStringLiteral("grid reference"),
                                    {QStringLiteral("txtNGR: \"%1\" is no grid reference, taken without "
                                                    "a message")
                                         .arg(step.value)}};
                    continue;
                }
                // The click into a box leaves the one the focus was in,
                // whose value may change what this one shows (a maximum, a
                // default bandwidth): the text it showed is read after it.
                if (box && Entries().at(step.name).way == Way::Type && step.value != kHomeDelete) {
                    if (step.name == QLatin1String("txtEffHgt")) f.TabStrip->setCurrentIndex(1);
                    QTest::mouseClick(control, Qt::LeftButton);
                    FollowFocus(f, m_Expect);
                    boxBefore = box->text();
                }
                // What the box holds once the keys are pressed: the first
                // character deleted, or the value ended with Enter.
                Step typed = step;
                bool set = true;
                if (step.value == kHomeDelete) {
                    QTest::mouseClick(control, Qt::LeftButton);
                    // The click leaves the box the focus was in: a total
                    // clicked into shows the planes typed before it.
                    if (box) boxBefore = box->text();
                    QTest::keyClick(control, Qt::Key_Home);
                    QTest::keyClick(control, Qt::Key_Delete);
                    typed.value = boxBefore.size() > 1 ? boxBefore.mid(1) : kEmptied;
                } else if (step.value.endsWith(kThenEnter)) {
                    // Enter, OK's key, goes at the end (Ok).
                    typed.value.chop(1);
                    set = SetNewValue(e, step.name, step.index, why, typed.value);
                } else if ((step.value.startsWith(kByClipboard) || step.value.startsWith(kByDrop)) && box) {
                    // The text put in by Ctrl+V or dropped: as typed.
                    typed.value = step.value.mid(1);
                    PutText(control, typed.value, step.value.startsWith(kByDrop));
                } else {
                    set = SetNewValue(e, step.name, step.index, why, step.value);
                }
                // The focus gone from a frequency typed leaves its box.
                FollowFocus(f, m_Expect);
                if (!set) continue;
                if (noMatches) e.ui.Inputs.clear();
                // Typed again into the box the focus stayed in: the text
                // typed before was never taken, and the box showed the
                // draft's text before it.
                if (box && Entries().at(step.name).way == Way::Type && !kTextTags().count(step.name)) {
                    if (sameBox) std::tie(m_Expect, boxBefore) = m_BeforeTyped;
                    m_BeforeTyped = {m_Expect, boxBefore};
                    m_TypedId = Id(step.name, step.index);
                }
                if (!ExpectUnedited(m_Expect, typed, box))
                    ExpectStep(m_Expect, typed, before, boxBefore,
                               date ? date->DateText() : Picked(typed, box));
                Note(typed);
                // An emptied list shows nothing; the record reopened shows a
                // plot without a pattern: compared in the record alone.
                if (FinerThanTheFile(typed) ||
                    (Entries().at(step.name).way == Way::Pattern && typed.value == kEmptied)) {
                    Finer() << Id(step.name, step.index);
                    m_RecordFiner.push_back(typed);
                }
                // A part of a coordinate typed keeps the record's seconds in
                // full, which the station file may round.
                if (const int k = PositionBox(step.name); k >= 0 && k % 4 < 2)
                    if (const cBCStation& s = e.stations.Item(m_Key);
                        FinerSeconds(k < 4 ? s.Latitude() : s.Longitude()))
                        Finer() << (k < 4 ? QStringLiteral("txtLatSec") : QStringLiteral("txtLonSec"));
                ran.push_back({Command::Set, step});
                continue;
            }
            case Command::Update:
                failure = Update(e, ++updates);
                break;
            case Command::Undo:
                QTest::mouseClick(f.cmdUndo, Qt::LeftButton);
                failure = Undone(e);
                m_Expect.Start(e.stations.Item(m_Key));
                // The focus stays where it was: in the frequency, its leave
                // is still to come.
                FollowFocus(f, m_Expect);
                break;
            case Command::Paste: {
                QWidget* focus = QApplication::focusWidget();
                // Ctrl+L again gives what once gave.
                const bool again = TypingWalks() && !ran.empty() && ran.back().command == Command::Paste;
                const qsizetype messages = e.ui.Messages.size();
                QTest::keyClick(focus ? focus : &e.window, Qt::Key_L, Qt::ControlModifier);
                // (A shortened walk may paste before any copy: nothing comes.)
                if (m_Walk.copyFrom < 0 && !m_CopiedHere) break;
                if (again) {
                    PastedAgain();
                    break;
                }
                m_Progress.planes = true;
                // A pasted total counts as typed.
                m_Progress.total = m_Progress.total || PasteCarriesTotal();
                ExpectPaste();
                failure = PasteNamed(e, messages);
                break;
            }
            case Command::Next:
            case Command::Previous:
                failure = Move(e, action);
                break;
            case Command::Cancel:
                failure = Cancelled(e);
                cancelled = true;
                break;
            case Command::Copy:
                CopyHere(e);
                break;
            }
            ran.push_back(action);
        }
        m_Walk.actions = ran;
        // A value ended with Enter, the last step, ends the walk: Enter is
        // the key of OK.
        const bool enter =
            !ran.empty() && ran.back().command == Command::Set && ran.back().step.value.endsWith(kThenEnter);
        if (!failure && !cancelled) failure = Ok(e, enter);
        if (!failure) failure = Closing(e);
        return failure;
    }

private:
    // Chooses the record, the power unit and the record whose changed
    // fields (or all fields) are copied first.
    void Prepare() {
        std::mt19937& g = *m_Generator;
        const int kinds = KindCount();
        m_Walk.records = {int(g() % kinds)};
        // Now and then the record with stored patterns, or the one with
        // countries beyond the boxes.
        const int special = int(g() % 12);
        for (int k = 0; k < kinds; ++k)
            if ((special < 2 && KindName(k) == QLatin1String("stored H and V patterns")) ||
                (special == 2 && KindName(k) == QLatin1String("23 countries in every state")))
                m_Walk.records = {k};
        m_Walk.powerUnit = g() % 3 == 0 ? 1 : 0;
        if (g() % 4 == 0) {
            m_Walk.copyFrom = (m_Walk.records.front() + 1 + int(g() % (kinds - 1))) % kinds;
            m_Walk.copyAll = g() % 2 == 0;
            const auto kind = [](const char* name) {
                for (int k = 0; k < int(WalkKinds().size()); ++k)
                    if (KindName(k) == QLatin1String(name)) return k;
                return 0;
            };
            const int roll = int(g() % 6);
            // Ctrl+K from a record that holds a pattern and draws its
            // envelope: the paste gives the pattern it holds.
            if (m_Walk.copyAll && roll == 4) m_Walk.copyFrom = kind(kEnvelopeOverPattern);
            // Ctrl+J from a record whose plane boxes the load fills from its
            // total: the fill is no edit, and the paste carries none of it.
            if (!m_Walk.copyAll && roll >= 4) {
                const int source = kind(roll == 4 ? "mixed with only a total" : kHorizontalTotalOnly);
                if (source != m_Walk.records.front()) m_Walk.copyFrom = source;
            }
            // Ctrl+K from a record without countries onto one with many, or
            // with codes the table has no name for.
            if (m_Walk.copyAll && roll == 0) {
                m_Walk.records = {g() % 2 ? kind("23 countries in every state") : kind(kUnnamed)};
                m_Walk.copyFrom = kind("no heights");
            }
            // Ctrl+K of an own A1 suppression onto a record whose derived
            // one is the same.
            if (m_Walk.copyAll && roll == 1) {
                m_Walk.records = {kind(kHoldsH)};
                m_Walk.copyFrom = kind(kOwnA1);
            }
            // Ctrl+K mostly from a record with countries in their states.
            if (m_Walk.copyAll && roll >= 2 && roll < 4) {
                std::vector<int> countries;
                for (int k = 0; k < kinds; ++k)
                    if (k != m_Walk.records.front() &&
                        (kCountryRecords.contains(KindName(k)) || KindName(k) == QLatin1String(kUnnamed) ||
                         KindName(k) == QLatin1String("23 countries in every state")))
                        countries.push_back(k);
                m_Walk.copyFrom = countries[g() % countries.size()];
            }
        }
    }

    // The changes made on that record before the copy (none before Ctrl+K).
    void ChooseCopied(Fixture& e) {
        if (m_Walk.copyAll) return;
        e.Open(e.stations, *e.list, m_Walk.copyFrom);
        const cRecordForm& f = e.form();
        const int changes = 1 + int((*m_Generator)() % 2);
        for (int i = 0; i < changes; ++i)
            m_Walk.copied << ChooseStep(f, false);
        if (WiderWalks()) {
            std::mt19937& g = m_More;
            const auto shownOf = [&f](const QStringList& names) {
                std::vector<Step> steps;
                for (const QString& name : names)
                    for (int index : Members(name))
                        if (NotShownReason(f, name, index).isEmpty()) steps.push_back({name, index});
                return steps;
            };
            const int roll = int(g() % 12);
            // A pattern list of one line ("0 3"), or an emptied height box,
            // copied with the other changes.
            if (const auto plots = shownOf({QStringLiteral("plotHRPH"), QStringLiteral("plotHRPV")});
                roll < 2 && !plots.empty())
                m_Walk.copied << Step{plots[g() % plots.size()].name, -1, QStringLiteral("one")};
            if (const auto heights = shownOf({QStringLiteral("txtEffHgt")});
                roll >= 2 && roll < 4 && !heights.empty())
                m_Walk.copied << Step{QStringLiteral("txtEffHgt"), heights[g() % heights.size()].index,
                                      kEmptied};
            // The focus rests in a box the user did not edit: after a click,
            // or after a polarisation picked and Tab.
            const int rest = int(g() % 4);
            if (const auto boxes =
                    shownOf(QStringList{QStringLiteral("txtERPH"), QStringLiteral("txtERPV"),
                                        QStringLiteral("txtTotalERP"), QStringLiteral("txtSiteAltitude"),
                                        QStringLiteral("txtAntennaHeight"), QStringLiteral("txtFrequency"),
                                        QStringLiteral("txtSiteName"), QStringLiteral("txtStationName")} +
                            kAeronautical);
                rest == 0 && !boxes.empty()) {
                Step step = boxes[g() % boxes.size()];
                step.value = kFocusOnly;
                m_Walk.copied << step;
            } else if (rest == 1 && NotShownReason(f, QStringLiteral("txtPolarisation"), -1).isEmpty()) {
                static const QStringList items{QStringLiteral("Horizontal"), QStringLiteral("Vertical"),
                                               QStringLiteral("Mixed")};
                QStringList others = items;
                others.removeAll(f.txtPolarisation->text());
                m_Walk.copied << Step{QStringLiteral("txtPolarisation"), -1,
                                      others[int(g() % others.size())] + kNoPower};
            }
        }
        // A coordinate's box passed through with Tab before Ctrl+J, onto a
        // record that holds a position.
        if (TypingWalks() && m_Typing() % 3 == 0 &&
            KindName(m_Walk.records.front()) != QLatin1String(kNoPosition)) {
            static const QStringList boxes{QStringLiteral("txtLatDeg"), QStringLiteral("txtLatMin"),
                                           QStringLiteral("txtLatSec"), QStringLiteral("txtLonDeg"),
                                           QStringLiteral("txtLonMin"), QStringLiteral("txtLonSec")};
            const QString box = boxes[int(m_Typing() % boxes.size())];
            if (NotShownReason(f, box, -1).isEmpty()) m_Walk.copied << Step{box, -1, kTabThrough};
        }
        if (WiderWalks()) FurtherCopied(f);
        if (WiderWalks()) NewerCopied(f);
        if (WiderWalks()) NewestCopied(f);
        e.window.cmdCancel_Click();
    }

    // The newest wider steps' choices of the walk (a generator of their
    // own): records whose seconds end in a half, an edited record without
    // a bandwidth, or in use from a date and operational; a record copied
    // from that holds countries (a country chosen again beside another
    // box's change), or is in use from a date (taken away before the copy).
    void NewestOptions() {
        std::mt19937& g = m_Newest;
        if (!m_Walk.edge && g() % 8 == 0) m_Walk.edge = kHalfSecond;
        m_Walk.withoutBandwidth = g() % 10 == 0;
        m_Walk.dated = g() % 6 == 0;
        if (m_Walk.copyFrom < 0 || m_Walk.copyAll) return;
        m_Walk.sourceDated = g() % 4 == 0;
        if (g() % 4 == 0) {
            std::vector<int> countries;
            for (int k = 0; k < KindCount(); ++k)
                if (k != m_Walk.records.front() &&
                    (kCountryRecords.contains(KindName(k)) || KindName(k) == QLatin1String(kUnnamed) ||
                     KindName(k) == QLatin1String("23 countries in every state")))
                    countries.push_back(k);
            m_Walk.copyFrom = countries[g() % countries.size()];
            m_SameCountries = true;
        }
    }

    // The newest wider steps on the record copied from: its in-use date
    // taken away; a code reached with the keys in a dropped list and taken
    // by Ctrl+J, then a remark typed (the copy comes from Remarks); a text
    // refused in a number box, the focus left there (the copy carries it;
    // the walk pastes it first and types a key and undoes it in its box);
    // a country chosen again in its box beside another box's change.
    void NewestCopied(const cRecordForm& f) {
        std::mt19937& g = m_Newest;
        const auto shown = [&f](const QString& name, int index = -1) {
            return NotShownReason(f, name, index).isEmpty();
        };
        if (shown(QStringLiteral("dtInUse")) && f.dtInUse->Value() && g() % 3 != 0)
            m_Walk.copied << Step{QStringLiteral("dtInUse"), -1, kUntick};
        if (m_SameCountries) {
            std::vector<int> filled, others;
            for (int index : Members(QStringLiteral("txtCoordination")))
                if (shown(QStringLiteral("txtCoordination"), index))
                    (f.txtCoordination[std::size_t(index)]->text().trimmed().isEmpty() ? others : filled)
                        .push_back(index);
            if (!filled.empty()) {
                const int again = filled[g() % filled.size()];
                for (int index : filled)
                    if (index != again) others.push_back(index);
                m_Walk.copied << Step{QStringLiteral("txtCoordination"), again, kSameCountry};
                if (!others.empty())
                    m_Walk.copied << Step{QStringLiteral("txtCoordination"), others[g() % others.size()]};
            }
        }
        const int roll = int(g() % 6);
        if (roll == 0) {
            std::vector<QString> codes;
            for (const auto& [name, tag] : kCodeBoxes())
                if (shown(name)) codes.push_back(name);
            if (codes.empty()) return;
            m_Walk.copied << Step{codes[g() % codes.size()], -1, kKeysThenCommand}
                          << Step{QStringLiteral("txtComments"), -1, QStringLiteral(" x")};
        } else if (roll == 1) {
            std::vector<Step> boxes;
            for (const auto& [name, box] : kNumberBoxes())
                if (shown(name)) boxes.push_back({name, -1});
            if (boxes.empty()) return;
            Step step = boxes[g() % boxes.size()];
            step.value = g() % 2 ? QStringLiteral("12x") : QStringLiteral("x");
            m_Walk.copied << step;
            m_RefusedCopy = step;
        }
    }

    // The wider steps on the record copied from (a generator of their own):
    // a text that is no number typed into the total; then clicks into, and
    // Tab through, controls the form shows (boxes, heights, dates, check
    // and code boxes, the grid box), a date clicked into and out again;
    // or a height box the first tab hides, the form moving the focus on,
    // and now and then Tab after it.
    void FurtherCopied(const cRecordForm& f) {
        std::mt19937& g = m_Further;
        const auto shown = [&f](const QString& name, int index = -1) {
            return NotShownReason(f, name, index).isEmpty();
        };
        if (g() % 6 == 0 && shown(QStringLiteral("txtTotalERP")))
            m_Walk.copied << Step{QStringLiteral("txtTotalERP"), -1,
                                  g() % 2 ? QStringLiteral("x") : QStringLiteral("-")};
        std::vector<Step> controls;
        QStringList names{QStringLiteral("txtFrequency"), QStringLiteral("txtERPH"),
                          QStringLiteral("txtERPV"),      QStringLiteral("txtTotalERP"),
                          QStringLiteral("txtEffHgt"),    QStringLiteral("txtNGR"),
                          QStringLiteral("dtInUse"),      QStringLiteral("dtEntry")};
        for (const auto& [name, tag] : kTextTags())
            names << name;
        for (const auto& [name, box] : kNumberBoxes())
            names << name;
        for (const auto& [name, tag] : kTriStates())
            names << name;
        for (const auto& [name, tag] : kCodeBoxes())
            names << name;
        for (int k = 0; k < 8; ++k)
            if (k % 4 != 3) names << PositionBoxes()[k];
        for (const QString& name : names)
            for (int index : Members(name)) {
                if (!shown(name, index)) continue;
                // A date without a value shows no date to click into.
                if (const auto* date = qobject_cast<const ctlDatePicker*>(Control(f, name, index));
                    date && !date->Value())
                    continue;
                controls.push_back({name, index});
            }
        const int roll = int(g() % 8);
        if (roll < 4 && !controls.empty()) {
            for (int i = 0; i <= roll; ++i) {
                Step step = controls[g() % controls.size()];
                step.value = g() % 2 ? kTabThrough : kFocusOnly;
                m_Walk.copied << step;
                // A date clicked into, and out again into another box.
                if (step.name.startsWith(QLatin1String("dt")) && step.value == kFocusOnly)
                    m_Walk.copied << Step{QStringLiteral("txtSiteName"), -1, kFocusOnly};
            }
        } else if (roll == 4 || roll == 5) {
            std::vector<int> heights;
            for (int index : Members(QStringLiteral("txtEffHgt")))
                if (shown(QStringLiteral("txtEffHgt"), index)) heights.push_back(index);
            if (!heights.empty())
                m_Walk.copied << Step{QStringLiteral("txtEffHgt"), heights[g() % heights.size()],
                                      g() % 2 ? kFormFocus : kFormFocusTab};
        }
    }

    // The wider steps on the record copied from that reach the focus and
    // the fills (a generator of their own): a tab clicked while the focus
    // rests on the page left (the form moves it into the new page); a
    // country chosen again in its box; a click through the frequency; a
    // pattern list passed through; a box changed and changed back, then Tab
    // through others (the copy holds only the control the focus rests in).
    void NewerCopied(const cRecordForm& f) {
        std::mt19937& g = m_Newer;
        const auto shown = [&f](const QString& name, int index = -1) {
            return NotShownReason(f, name, index).isEmpty();
        };
        const auto members = [&](const QString& name, bool filled) {
            std::vector<int> indexes;
            for (int index : Members(name)) {
                const auto* box = qobject_cast<const QLineEdit*>(Control(f, name, index));
                if (shown(name, index) && (!filled || (box && !box->text().trimmed().isEmpty())))
                    indexes.push_back(index);
            }
            return indexes;
        };
        const int roll = int(g() % 12);
        if (roll == 0) {
            // From a height to the countries, or from a country to the heights.
            const bool height = g() % 2;
            const QString name = height ? QStringLiteral("txtEffHgt") : QStringLiteral("txtCoordination");
            if (const std::vector<int> boxes = members(name, false); !boxes.empty())
                m_Walk.copied << Step{name, boxes[g() % boxes.size()], TabSwitched(height ? 2 : 1)};
        } else if (roll == 1) {
            if (const std::vector<int> boxes = members(QStringLiteral("txtCoordination"), true);
                !boxes.empty())
                m_Walk.copied << Step{QStringLiteral("txtCoordination"), boxes[g() % boxes.size()],
                                      kSameCountry};
        } else if (roll == 2 && shown(QStringLiteral("txtFrequency"))) {
            m_Walk.copied << Step{QStringLiteral("txtFrequency"), -1, kTabThrough};
        } else if (roll == 3) {
            std::vector<QString> plots;
            for (const QString& name : {QStringLiteral("plotHRPH"), QStringLiteral("plotHRPV")})
                if (shown(name)) plots.push_back(name);
            if (!plots.empty())
                m_Walk.copied << Step{plots[g() % plots.size()], -1, g() % 2 ? kTabThrough : kFocusOnly};
        } else if (roll == 4) {
            static const QStringList names{QStringLiteral("txtStationName"), QStringLiteral("txtSiteName"),
                                           QStringLiteral("txtAuxiliary"), QStringLiteral("txtSiteAltitude"),
                                           QStringLiteral("txtAntennaHeight")};
            const QString name = names[int(g() % names.size())];
            const auto* box = qobject_cast<const QLineEdit*>(Control(f, name, -1));
            if (!shown(name) || !box || box->text().trimmed().isEmpty()) return;
            const QString own = box->text();
            m_Walk.copied << Step{name, -1,
                                  kTextTags().count(name) ? NewText(name, own) : NewNumber(name, own)}
                          << Step{name, -1, own};
            static const QStringList others{QStringLiteral("txtFrequency"),
                                            QStringLiteral("txtLicenceNumber"), QStringLiteral("txtERPH"),
                                            QStringLiteral("txtSiteName")};
            for (int i = 0, n = 1 + int(g() % 2); i < n; ++i)
                if (const QString other = others[int(g() % others.size())]; shown(other))
                    m_Walk.copied << Step{other, -1, kTabThrough};
        }
    }

    // The wider steps on the edited record that reach the focus and the
    // fills, in place of a step chosen (a generator of their own): a
    // channel, then a key typed and undone in a box it filled; a click
    // through the frequency; a pattern list passed through; a country
    // chosen again in its box; a coordinate typed down to 0 and on.
    void Newer(const cRecordForm& f, Step& step) {
        std::mt19937& g = m_Newer;
        const auto shown = [&f](const QString& name, int index = -1) {
            return NotShownReason(f, name, index).isEmpty();
        };
        const int roll = int(g() % 40);
        if (roll == 0 && shown(QStringLiteral("txtChannel"))) {
            static const QStringList channels{QStringLiteral("12C"), QStringLiteral("5A"),
                                              QStringLiteral("21"), QStringLiteral("39")};
            step = {QStringLiteral("txtChannel"), -1, channels[int(g() % channels.size())]};
            m_Pending.push_front({Command::Set,
                                  {g() % 2 ? QStringLiteral("txtFrequency") : QStringLiteral("txtBandwidth"),
                                   -1, kKeyUndone}});
        } else if (roll == 1 && shown(QStringLiteral("txtFrequency"))) {
            step = {QStringLiteral("txtFrequency"), -1, kTabThrough};
        } else if (roll == 2) {
            for (const QString& name : {QStringLiteral("plotHRPH"), QStringLiteral("plotHRPV")})
                if (shown(name) && g() % 2) step = {name, -1, g() % 2 ? kTabThrough : kFocusOnly};
        } else if (roll == 3) {
            for (int index : Members(QStringLiteral("txtCoordination")))
                if (shown(QStringLiteral("txtCoordination"), index) &&
                    !f.txtCoordination[std::size_t(index)]->text().trimmed().isEmpty()) {
                    step = {QStringLiteral("txtCoordination"), index, kSameCountry};
                    break;
                }
        } else if (roll == 4) {
            const bool latitude = g() % 2;
            const QStringList& boxes = latitude ? kLatitude : kLongitude;
            // The degrees, minutes and seconds boxes (the list's first names
            // the grid reference).
            if (!shown(boxes[1]) || f.txtLatDeg->text().isEmpty() || f.txtLonDeg->text().isEmpty()) return;
            step = {boxes[1], -1, QStringLiteral("0")};
            m_Pending.push_front({Command::Set, {boxes[2], -1, QString::number(1 + g() % 58)}});
            m_Pending.push_front({Command::Set, {boxes[3], -1, QStringLiteral("0")}});
            m_Pending.push_front({Command::Set, {boxes[2], -1, QStringLiteral("0")}});
        }
    }

    // The wider steps on the edited record, in place of a step chosen (a
    // generator of their own): a grid reference that is none; a key typed
    // and undone in a box that holds a finer value; in dBW, a power typed as
    // its box shows it; a value ended with Enter; Home and Delete in a
    // number box; pattern lines that cannot be read or hold a loss outside
    // 0 to 99 dB; more digits in the degrees, minutes, bandwidth and the
    // aeronautical values.
    void Further(const cRecordForm& f, Step& step) {
        std::mt19937& g = m_Further;
        const auto shown = [&f](const QString& name, int index = -1) {
            return NotShownReason(f, name, index).isEmpty();
        };
        const auto text = [&f](const QString& name, int index = -1) {
            const auto* box = qobject_cast<const QLineEdit*>(Control(f, name, index));
            return box ? box->text() : QString();
        };
        const auto any = [&g](const std::vector<Step>& steps, Step& chosen) {
            if (steps.empty()) return;
            chosen = steps[g() % steps.size()];
        };
        const int roll = int(g() % 40);
        if (roll == 0 && shown(QStringLiteral("txtNGR"))) {
            static const QStringList none{QStringLiteral("SU01036"), QStringLiteral("12345"),
                                          QStringLiteral("hello")};
            const int k = int(g() % 4);
            const QString reference = text(QStringLiteral("txtNGR")).isEmpty()
                                          ? QStringLiteral("TQ 3000 8000")
                                          : text(QStringLiteral("txtNGR"));
            step = {QStringLiteral("txtNGR"), -1, k < 3 ? none[k] : reference + QStringLiteral(" north")};
        } else if (roll == 1 && m_Walk.finer) {
            std::vector<Step> boxes;
            for (const QString& name : {QStringLiteral("txtFrequency"), QStringLiteral("txtSiteAltitude"),
                                        QStringLiteral("txtAntennaHeight"), QStringLiteral("txtLatSec"),
                                        QStringLiteral("txtLonSec"), QStringLiteral("txtERPH"),
                                        QStringLiteral("txtERPV"), QStringLiteral("txtEffHgt")})
                for (int index : Members(name))
                    if (shown(name, index) && !text(name, index).isEmpty())
                        boxes.push_back({name, index, kKeyUndone});
            any(boxes, step);
        } else if (roll == 2 && m_Walk.powerUnit > 0) {
            std::vector<Step> boxes;
            for (const QString& name :
                 {QStringLiteral("txtERPH"), QStringLiteral("txtERPV"), QStringLiteral("txtTotalERP")})
                if (shown(name) && !text(name).isEmpty()) boxes.push_back({name, -1, text(name)});
            any(boxes, step);
        } else if ((roll == 3 || (roll >= 7 && roll < 10)) && m_Last &&
                   Entries().at(step.name).way == Way::Type && step.name != QLatin1String("txtFrequency") &&
                   step.value != kNudged && step.value != kEmptied && step.value != kDeleteKey &&
                   !step.value.startsWith(u'(')) {
            if (step.value.isEmpty()) step.value = NewText(step.name, text(step.name, step.index));
            step.value += kThenEnter;
        } else if (roll == 4) {
            std::vector<Step> boxes;
            QStringList names{QStringLiteral("txtFrequency"), QStringLiteral("txtERPH"),
                              QStringLiteral("txtERPV"), QStringLiteral("txtTotalERP"),
                              QStringLiteral("txtEffHgt")};
            for (const auto& [name, box] : kNumberBoxes())
                names << name;
            for (int k = 0; k < 8; ++k)
                if (k % 4 != 3) names << PositionBoxes()[k];
            for (const QString& name : names)
                for (int index : Members(name))
                    if (shown(name, index) && !text(name, index).isEmpty())
                        boxes.push_back({name, index, kHomeDelete});
            any(boxes, step);
        } else if (roll == 5) {
            std::vector<Step> plots;
            for (const QString& name : {QStringLiteral("plotHRPH"), QStringLiteral("plotHRPV")})
                if (shown(name)) plots.push_back({name, -1, BadLines(g() % 2, int(g() % 36))});
            any(plots, step);
        } else if (roll == 6) {
            std::vector<Step> boxes;
            for (const QString& name : QStringList{QStringLiteral("txtLatDeg"), QStringLiteral("txtLonDeg"),
                                                   QStringLiteral("txtLatMin"), QStringLiteral("txtLonMin"),
                                                   QStringLiteral("txtBandwidth")} +
                                           kAeronautical) {
                if (!shown(name)) continue;
                const QString next = NewNumber(name, text(name));
                // Leading zeros in the degrees and minutes, decimals beyond
                // what the other boxes show.
                boxes.push_back(
                    {name, -1,
                     PositionBox(name) >= 0 ? QStringLiteral("0") + next : next + QStringLiteral(".25")});
            }
            any(boxes, step);
        }
    }

    // The newest wider steps on the edited record, in place of a step chosen
    // (a generator of their own): keys that bring a number box back to its
    // text (a key erased with Backspace, or Left and Delete) or a key
    // redone; a value typed, left, undone in its box and now and then
    // redone, in every kind of number box; a number that begins or ends
    // with its point; Ctrl+J on the edited record; a frequency without a
    // band's bandwidth, then one with it; a coordinate's minutes, then its
    // degrees.
    std::optional<Action> NewestStep(const cRecordForm& f, Step& step) {
        std::mt19937& g = m_Newest;
        const auto shown = [&f](const QString& name, int index = -1) {
            return NotShownReason(f, name, index).isEmpty();
        };
        const auto text = [&f](const QString& name, int index = -1) {
            const auto* box = qobject_cast<const QLineEdit*>(Control(f, name, index));
            return box ? box->text() : QString();
        };
        const auto boxes = [&](const QStringList& names, bool filled) {
            std::vector<Step> steps;
            for (const QString& name : names)
                for (int index : Members(name))
                    if (shown(name, index) && (!filled || !text(name, index).trimmed().isEmpty()))
                        steps.push_back({name, index});
            return steps;
        };
        QStringList numbers{QStringLiteral("txtFrequency"), QStringLiteral("txtERPH"),
                            QStringLiteral("txtERPV"), QStringLiteral("txtTotalERP"),
                            QStringLiteral("txtEffHgt")};
        for (const auto& [name, box] : kNumberBoxes())
            numbers << name;
        for (int k = 0; k < 8; ++k)
            if (k % 4 != 3) numbers << PositionBoxes()[k];
        const int roll = int(g() % 60);
        if (roll < 3) {
            const std::vector<Step> filled = boxes(numbers, true);
            if (filled.empty()) return std::nullopt;
            step = filled[g() % filled.size()];
            step.value = roll == 0 ? kKeyErased : roll == 1 ? kKeyDeleted : kKeyRedone;
        } else if (roll < 6) {
            const std::vector<Step> any = boxes(numbers, false);
            if (any.empty()) return std::nullopt;
            const Step chosen = any[g() % any.size()];
            const QString value = NewNumber(chosen.name, text(chosen.name, chosen.index));
            if (value.isEmpty()) return std::nullopt;
            step = chosen;
            step.value = kLeftUndone + value + (g() % 3 == 0 ? QString(kThenRedo) : QString());
        } else if (roll < 9) {
            const std::vector<Step> any =
                boxes({QStringLiteral("txtSiteAltitude"), QStringLiteral("txtEffHgt"),
                       QStringLiteral("txtERPH"), QStringLiteral("txtERPV"), QStringLiteral("txtTotalERP"),
                       QStringLiteral("txtVRPMax"), QStringLiteral("txtA1Suppression"),
                       QStringLiteral("txtAntennaHeight"), QStringLiteral("txtBandwidth")},
                      false);
            if (any.empty()) return std::nullopt;
            step = any[g() % any.size()];
            step.value = LonePoints()[int(g() % LonePoints().size())];
        } else if (roll == 9) {
            return Action{Command::Copy};
        } else if ((roll == 10 || (roll >= 13 && roll < 16 && m_Walk.withoutBandwidth)) &&
                   shown(QStringLiteral("txtFrequency"))) {
            step = {QStringLiteral("txtFrequency"), -1,
                    g() % 2 ? QStringLiteral("108.100") : QStringLiteral("861.000")};
            // The box left between them, as Tab leaves it.
            m_Pending.push_front(
                {Command::Set, {QStringLiteral("txtFrequency"), -1, QStringLiteral("98.700")}});
            m_Pending.push_front({Command::Set, {QStringLiteral("txtSiteName"), -1, kFocusOnly}});
        } else if (roll == 11 || (roll == 12 && m_Walk.edge == kHalfSecond)) {
            const bool latitude = g() % 2;
            const QString minutes = latitude ? QStringLiteral("txtLatMin") : QStringLiteral("txtLonMin");
            const QString degrees = latitude ? QStringLiteral("txtLatDeg") : QStringLiteral("txtLonDeg");
            if (!shown(minutes) || text(minutes).isEmpty() || text(degrees).isEmpty()) return std::nullopt;
            step = {minutes, -1, NewNumber(minutes, text(minutes))};
            m_Pending.push_front({Command::Set, {degrees, -1, NewNumber(degrees, text(degrees))}});
        }
        return std::nullopt;
    }

    // The latest wider steps' choices of the walk (a generator of their
    // own): a record holding a value outside its box's range (some shown
    // rounded into it), and records whose seconds show as the next minute
    // from 59.5" and 59.99".
    void LatestOptions() {
        std::mt19937& g = m_Latest;
        if (g() % 10 == 0 && !m_Walk.copyAll) {
            const char* name = kOutOfRange[g() % kOutOfRange.size()];
            for (int k = 0; k < int(AllKinds().size()); ++k)
                if (KindName(k) == QLatin1String(name)) m_Walk.records = {k};
        }
        if (!m_Walk.edge && g() % 8 == 0) m_Walk.edge = kCarried;
        const auto kind = [](const char* name) {
            for (int k = 0; k < int(AllKinds().size()); ++k)
                if (KindName(k) == QLatin1String(name)) return k;
            return 0;
        };
        const int roll = int(g() % 30);
        if (roll == 0) {
            // Ctrl+K of a record with a country in every coordination box
            // onto the record before the one with countries beyond its
            // boxes; a remark, Ctrl+J from Remarks, Next, and Ctrl+L there.
            const int beyond = kind("23 countries in every state");
            m_Walk.records = {beyond - 1};
            m_Walk.copyFrom = kind(kTwentyCountries);
            m_Walk.copyAll = true;
            m_Walk.copied.clear();
            m_Pending.push_back({Command::Paste});
            m_Pending.push_back({Command::Set, {QStringLiteral("txtComments"), -1, QStringLiteral(" x")}});
            m_Pending.push_back({Command::Copy});
            m_Pending.push_back({Command::Next, {QString(), -1, QStringLiteral("No")}});
            m_Pending.push_back({Command::Paste});
        } else if (roll == 1) {
            // Ctrl+K of a record with heights or a maximum alone, then a
            // height box emptied.
            static const char* const sources[] = {"heights under a higher maximum", "only a maximum height",
                                                  "some heights"};
            const int source = kind(sources[g() % 3]);
            if (source == m_Walk.records.front()) return;
            m_Walk.copyFrom = source;
            m_Walk.copyAll = true;
            m_Walk.copied.clear();
            m_Pending.push_back({Command::Paste});
            m_Pending.push_back({Command::Set, {QStringLiteral("txtEffHgt"), int(g() % 36), kEmptied}});
        }
    }

    // The latest wider steps on the edited record, in place of a step chosen
    // (a generator of their own): in a box that shows a rule's value (a
    // plane filled from the total, a derived aeronautical value, a bearing
    // showing the maximum) a key erased or a value typed, left and undone,
    // then a step whose rule moves that field (a total, a polarisation,
    // another bearing's height), Ctrl+J, the next record and Ctrl+L; over
    // seconds with a fraction, the minutes and the degrees typed in turn;
    // Delete or Esc in an open country picker; a value put in by Ctrl+V or
    // a drop; a code typed into an editable code box.
    std::optional<Action> LatestStep(const cRecordForm& f, Step& step) {
        std::mt19937& g = m_Latest;
        const Expectation& x = m_Expect;
        const auto shown = [&f](const QString& name, int index = -1) {
            return NotShownReason(f, name, index).isEmpty();
        };
        const auto text = [&f](const QString& name, int index = -1) {
            const auto* box = qobject_cast<const QLineEdit*>(Control(f, name, index));
            return box ? box->text() : QString();
        };
        const int roll = int(g() % 40);
        if (roll < 3) {
            std::vector<Step> boxes;
            for (const QString& name : QStringList{QStringLiteral("txtERPH"), QStringLiteral("txtERPV"),
                                                   QStringLiteral("txtEffHgt")} +
                                           kAeronautical)
                for (int index : Members(name)) {
                    bool rule = false;
                    if (shown(name, index) && DraftShown(x, name, index, &rule) && rule)
                        boxes.push_back({name, index});
                }
            if (boxes.empty()) return std::nullopt;
            step = boxes[g() % boxes.size()];
            const QString other = NewNumber(step.name, text(step.name, step.index));
            step.value = g() % 2 || other.isEmpty() ? kKeyErased : kLeftUndone + other;
            // The step whose rule moves the field.
            const double power = -10 + int(g() % 400) / 10.0 + PowerOffset();
            if (step.name == QLatin1String("txtEffHgt")) {
                const int bearing = (step.index + 1 + int(g() % 35)) % 36;
                m_Pending.push_back(
                    {Command::Set, {QStringLiteral("txtEffHgt"), bearing, QString::number(40 + g() % 900)}});
            } else if (step.name.startsWith(QLatin1String("txtERP")) && g() % 2) {
                m_Pending.push_back({Command::Set, {QStringLiteral("txtPolarisation"), -1, kAfterPaste}});
            } else {
                m_Pending.push_back(
                    {Command::Set, {QStringLiteral("txtTotalERP"), -1, QString::number(power, 'f', 1)}});
            }
            m_Pending.push_back({Command::Copy});
            m_Pending.push_back(
                {g() % 2 ? Command::Next : Command::Previous, {QString(), -1, QStringLiteral("No")}});
            m_Pending.push_back({Command::Paste});
            return std::nullopt;
        }
        const bool fraction =
            m_Walk.edge == kHalfSecond || m_Walk.edge == kRoundsUp || m_Walk.edge == kCarried;
        if (roll < 9 && fraction) {
            const bool latitude = g() % 2;
            const QString minutes = latitude ? QStringLiteral("txtLatMin") : QStringLiteral("txtLonMin");
            const QString degrees = latitude ? QStringLiteral("txtLatDeg") : QStringLiteral("txtLonDeg");
            if (!shown(minutes) || text(minutes).isEmpty() || text(degrees).isEmpty()) return std::nullopt;
            const bool minutesFirst = g() % 3 != 0;
            const QString first = minutesFirst ? minutes : degrees, second = minutesFirst ? degrees : minutes;
            // Any minutes and degrees: which of them leave the seconds
            // computed back a hair off the half depends on the values.
            const auto part = [&g, latitude](const QString& name) {
                const bool deg = name.endsWith(QLatin1String("Deg"));
                const int below = deg ? (latitude ? 89 : 179) : 60;
                return QStringLiteral("%1").arg(int(g() % below), deg && !latitude ? 3 : 2, 10,
                                                QLatin1Char('0'));
            };
            step = {first, -1, part(first)};
            m_Pending.push_front({Command::Set, {second, -1, part(second)}});
            return std::nullopt;
        }
        // A country box's picker: Delete, or Down and Esc.
        if (roll == 11 || roll == 12) {
            std::vector<Step> boxes;
            for (const QString& name : {QStringLiteral("txtAdminCountry"), QStringLiteral("txtCoordination")})
                for (int index : Members(name))
                    if (shown(name, index) && !text(name, index).trimmed().isEmpty())
                        boxes.push_back({name, index});
            if (boxes.empty()) return std::nullopt;
            step = boxes[g() % boxes.size()];
            step.value = roll == 11 ? kPickerDeleted : kPickerEscaped;
            return std::nullopt;
        }
        // The value of a step put in by Ctrl+V or a drop in place of keys.
        if ((roll == 13 || roll == 14) && Entries().at(step.name).way == Way::Type &&
            qobject_cast<const QLineEdit*>(Control(f, step.name, step.index)) &&
            !step.value.startsWith(u'(') && step.value != kNudged && step.value != kEmptied &&
            step.value != kDeleteKey && !step.value.endsWith(kThenEnter)) {
            const QString value =
                step.value.isEmpty() ? NewText(step.name, text(step.name, step.index)) : step.value;
            if (!value.isEmpty()) step.value = (roll == 13 ? kByClipboard : kByDrop) + value;
            return std::nullopt;
        }
        // A code typed into an editable code box: one no other code begins
        // with, so that the box's completion adds nothing to it.
        if (roll == 15) {
            std::vector<Step> codes;
            for (const auto& [name, tag] : kCodeBoxes()) {
                const auto* combo = qobject_cast<const QComboBox*>(Control(f, name, -1));
                if (!shown(name) || !combo || !combo->isEditable()) continue;
                QStringList items;
                for (int i = 0; i < combo->count(); ++i)
                    items << mPickLists::ItemCode(combo->itemText(i));
                for (const QString& code : items) {
                    if (code.isEmpty() || code == mPickLists::GetComboCode(combo)) continue;
                    if (std::none_of(items.begin(), items.end(), [&code](const QString& other) {
                            return other != code && other.startsWith(code, Qt::CaseInsensitive);
                        }))
                        codes.push_back({name, -1, kCodeTyped + code});
                }
            }
            if (!codes.empty()) step = codes[g() % codes.size()];
        }
        return std::nullopt;
    }

    // The values users type (CORVADINE_WALKS_TYPING=1), from a generator of
    // the walk's own: a text that is no number, the text the box shows,
    // the shown number with an exponent, more digits than it shows, a height emptied and typed back (now and
    // then with a higher height after it); in a text box, the Delete key.
    void Typing(const cRecordForm& f, Step& step) {
        std::mt19937& g = m_Typing;
        const QString& n = step.name;
        const auto* box = qobject_cast<const QLineEdit*>(Control(f, n, step.index));
        if (!box || Entries().at(n).way != Way::Type) return;
        const int roll = int(g() % 12);
        if (kTextTags().count(n)) {
            if (roll < 3) step.value = kDeleteKey;
            return;
        }
        const int position = PositionBox(n);
        const bool power = n == QLatin1String("txtERPH") || n == QLatin1String("txtERPV") ||
                           n == QLatin1String("txtTotalERP");
        const bool number = n == QLatin1String("txtEffHgt") || kNumberBoxes().count(n) ||
                            n == QLatin1String("txtFrequency") || power ||
                            (position >= 0 && position % 4 != 3);
        if (!number) return;
        const QString shown = box->text();
        const double v = Typed(shown).value_or(10);
        static const QStringList noNumbers{QStringLiteral("x"), QStringLiteral("-"), QStringLiteral(".")};
        if (roll == 0) {
            // A power box takes "-" here (the source's total takes "x" in
            // the wider steps).
            step.value = noNumbers[int(g() % noNumbers.size())];
            if (power && step.value == QLatin1String("x")) step.value = QStringLiteral("-");
        } else if (roll == 1 && !shown.isEmpty()) {
            step.value = shown;
        } else if (roll == 2) {
            if (power)
                step.value = QString::number(std::round(v) + 0.35 + 0.01 * int(g() % 5), 'f', 2);
            else if (n == QLatin1String("txtFrequency") && v > 0)
                step.value = QString::number(v + 0.0004 + 0.0001 * int(g() % 5), 'f', 4);
            else if (position % 4 == 2)
                // The seconds take whole numbers: more digits are leading zeros.
                step.value = QStringLiteral("0") + QString::number(int(g() % 60)).rightJustified(2, u'0');
            else if (n == QLatin1String("txtEffHgt") || n == QLatin1String("txtSiteAltitude") ||
                     n == QLatin1String("txtAntennaHeight"))
                step.value = QString::number(std::round(v) + 0.6, 'f', 1);
        } else if (roll == 4 && Typed(shown)) {
            // The same number written with an exponent, which every box
            // reads as the others do.
            step.value = QString::number(std::round(v) / 10) + QStringLiteral("e1");
        } else if (roll == 3 && n == QLatin1String("txtEffHgt") && Typed(shown)) {
            // Emptied, typed back, and now and then a higher height elsewhere.
            step.value = kEmptied;
            if (g() % 2)
                m_Pending.push_front(
                    {Command::Set,
                     {n, (step.index + 1 + int(g() % 35)) % 36, QString::number(std::round(v) + 100)}});
            m_Pending.push_front({Command::Set, {n, step.index, shown}});
        }
    }

    Action Choose(Fixture& e, int updates) {
        std::mt19937& g = *m_Generator;
        if (!m_Pending.empty()) {
            const Action action = m_Pending.front();
            m_Pending.pop_front();
            return action;
        }
        const int roll = int(g() % 100);
        if (roll < 15) return {Command::Update};
        if (roll < 20) return {Command::Undo};
        if (roll < 25 && (m_Walk.copyFrom >= 0 || m_CopiedHere)) {
            // Now and then a polarisation picked right after the paste (its
            // item chosen then, from what the form shows).
            // Over a total the source refused as typed, often: the pasted
            // text then stands as a typed one would.
            if (WiderWalks() &&
                (m_More() % 3 == 0 ||
                 (m_Source.refused.count(QStringLiteral("txtTotalERP")) && m_Further() % 2 == 0)))
                m_Pending.push_back({Command::Set, {QStringLiteral("txtPolarisation"), -1, kAfterPaste}});
            // Now and then Ctrl+L twice.
            if (TypingWalks() && m_Typing() % 3 == 0) m_Pending.push_front({Command::Paste});
            return {Command::Paste};
        }
        if (roll < 29) {
            Action move{g() % 2 ? Command::Next : Command::Previous,
                        {QString(), -1, g() % 2 ? QStringLiteral("Yes") : QStringLiteral("No")}};
            // Now and then by its key (the latest steps' generator).
            if (WiderWalks() && m_Latest() % 2) move.step.name = kByKey;
            return move;
        }
        if (roll < 31 && updates > 0) return {Command::Cancel};
        // A band crossing and back, as two steps.
        if (roll < 35 && NotShownReason(e.form(), QStringLiteral("txtFrequency"), -1).isEmpty()) {
            const QString shown = e.form().txtFrequency->text();
            const QString other =
                mFormNumbers::Value(shown) < 108.5 ? QStringLiteral("225.648") : QStringLiteral("98.000");
            m_Pending.push_back({Command::Set, {QStringLiteral("txtFrequency"), -1, shown}});
            return {Command::Set, {QStringLiteral("txtFrequency"), -1, other}};
        }
        // An edit list emptied over a stored pattern.
        if (roll >= 39 && roll < 42)
            for (const auto& [plot, list] : {std::pair{"plotHRPH", "HHP"}, std::pair{"plotHRPV", "VHP"}})
                if (NotShownReason(e.form(), QLatin1String(plot), -1).isEmpty() &&
                    m_Expect.Expected(QLatin1String(list)) == QLatin1String("whole"))
                    return {Command::Set, {QLatin1String(plot), -1, kEmptied}};
        // A coordination box, now and then; often over countries beyond the
        // boxes.
        const bool beyond = m_Expect.base.at(QStringLiteral("CCY")).count(u';') >= 20;
        if (roll >= 42 && roll < (beyond ? 60 : 45)) {
            std::vector<int> shown;
            for (int index : Members(QStringLiteral("txtCoordination")))
                if (NotShownReason(e.form(), QStringLiteral("txtCoordination"), index).isEmpty())
                    shown.push_back(index);
            if (!shown.empty())
                return {Command::Set, {QStringLiteral("txtCoordination"), shown[g() % shown.size()]}};
        }
        // A code typed into a country picker, from any item of it.
        if (roll >= 60 && roll < 63) {
            std::vector<Step> boxes;
            for (const QString& name : {QStringLiteral("txtAdminCountry"), QStringLiteral("txtCoordination")})
                for (int index : Members(name))
                    if (NotShownReason(e.form(), name, index).isEmpty()) boxes.push_back({name, index});
            static const QStringList letters{QStringLiteral("F"), QStringLiteral("D"), QStringLiteral("G"),
                                             QStringLiteral("I"), QStringLiteral("E"), QStringLiteral("S"),
                                             QStringLiteral("B"), QStringLiteral("J"), QStringLiteral("K")};
            if (!boxes.empty()) {
                Step step = boxes[g() % boxes.size()];
                step.value = TypedCodeValue(letters[int(g() % letters.size())], int(g() % 300));
                return {Command::Set, step};
            }
        }
        if (roll < 37 && e.window.Station() && e.window.Station()->DuplicateReferences().Count() == 0)
            return {Command::Set, {kNoMatches, -1, QStringLiteral("3")}};
        // A value the station file rounds back to the record's, written
        // alone: Update, the value, Update.
        if (roll < 39) {
            std::vector<Step> steps;
            for (const QString& name : {QStringLiteral("txtEffHgt"), QStringLiteral("txtSiteAltitude"),
                                        QStringLiteral("plotHRPH"), QStringLiteral("plotHRPV")})
                for (int index : Members(name))
                    if (NotShownReason(e.form(), name, index).isEmpty())
                        steps.push_back({name, index, kNudged});
            if (!steps.empty()) {
                m_Pending.push_back({Command::Set, steps[g() % steps.size()]});
                m_Pending.push_back({Command::Update});
                return {Command::Update};
            }
        }
        Step step = ChooseStep(e.form(), false);
        if (TypingWalks()) Typing(e.form(), step);
        if (WiderWalks()) Further(e.form(), step);
        if (WiderWalks()) Newer(e.form(), step);
        if (WiderWalks())
            if (const std::optional<Action> action = NewestStep(e.form(), step)) return *action;
        if (WiderWalks())
            if (const std::optional<Action> action = LatestStep(e.form(), step)) return *action;
        return {Command::Set, step};
    }

    // The text keys left in a box, judged as a typed one: keys that bring
    // the box back to the text it showed before them change nothing, over a
    // rule's value or a fill too. `source`: on the record copied from.
    void ExpectText(Expectation& x, const Step& step, const QLineEdit* box, const QString& before,
                    bool source = false) {
        if (!box || box->text() == before) return;
        Step typed{step.name, step.index, box->text().isEmpty() ? kEmptied : box->text()};
        if (!ExpectUnedited(x, typed, box)) ExpectStep(x, typed, 0, before);
        if (source) return;
        Note(typed);
        if (FinerThanTheFile(typed)) {
            Finer() << Id(step.name, step.index);
            m_RecordFiner.push_back(typed);
        }
        // A part of a coordinate keeps the record's seconds in full, which
        // the station file may round.
        if (const int k = PositionBox(step.name);
            k >= 0 && k % 4 < 2 && m_Record &&
            FinerSeconds(k < 4 ? m_Record->Latitude() : m_Record->Longitude()))
            Finer() << (k < 4 ? QStringLiteral("txtLatSec") : QStringLiteral("txtLonSec"));
    }

    // Ctrl+J on the edited record: the copy a later paste gives, in place
    // of the one before it. It carries what the walk's steps changed here
    // since the record was loaded, and the control the focus rests in.
    void CopyHere(Fixture& e) {
        cRecordForm& f = e.form();
        QWidget* focus = QApplication::focusWidget();
        m_Source = m_Expect;
        m_SourceLoaded = m_Progress.loaded;
        m_SourceFiner = m_RecordFiner;
        m_CopyAll = false;
        m_FormFocus = false;
        m_CopyFocus = FocusedControl(f, focus);
        QTest::keyClick(focus ? focus : &e.window, Qt::Key_J, Qt::ControlModifier);
        m_CopiedHere = true;
    }

    // A number box holds an edit exactly while its text differs from the
    // text the form shows for the draft's value (DraftShown), whatever keys
    // brought it there, a box that shows a rule's value or a fill included:
    // a text the box shows for the draft is no edit (a refusal of the box
    // goes, and a rule keeps the value). A text the box showed earlier in
    // this visit for a value its field held (loaded, pasted, filled,
    // committed) gives that value back in full, a rule's value its rule; any
    // other text is the value as typed, in full, never the rounding a box
    // shows. Where the walk does not know the draft's value, a text the box
    // takes may be either. The position's parts have their own rule
    // (ExpectCoordinatePart). The source of a copy follows the same rule.
    // True where the text is no edit; else the step's value is the value its
    // text gives.
    bool ExpectUnedited(Expectation& x, Step& step, const QLineEdit* box) {
        const QString& n = step.name;
        const bool height = n == QLatin1String("txtEffHgt");
        const bool power = n == QLatin1String("txtERPH") || n == QLatin1String("txtERPV") ||
                           n == QLatin1String("txtTotalERP");
        if (!box || !(height || power || kNumberBoxes().count(n) || n == QLatin1String("txtFrequency")))
            return false;
        const QString id = Id(n, step.index);
        const QString tag = TagsOf(n, step.index).value(0);
        const QString text = box->text();
        const auto unedited = [&] {
            x.control = id;
            x.refused.erase(id);
            if (n == QLatin1String("txtBandwidth")) x.bandwidthEdit.reset();
            return true;
        };
        bool rule = false;
        const std::optional<QString> draft = DraftShown(x, n, step.index, &rule);
        if (draft && text == *draft) return unedited();
        if (!draft) {
            // Unknown to the walk: a text the box takes leaves the field
            // either as it was or as typed; a text it refuses is an edit.
            const std::optional<double> v = Typed(text);
            const bool takes = v && (height                               ? *v >= -450 && *v <= 10000
                                     : kNumberBoxes().count(n)            ? kNumberBoxes().at(n).Takes(*v)
                                     : n == QLatin1String("txtFrequency") ? *v > 0
                                                                          : std::fabs(InDBkW(*v)) <= 40);
            if (!takes) return false;
            // (The box's own step frees the field: a copy carries it.)
            x.control = id;
            if (power) {
                for (const char* t : {"RPH", "RPV", "ERP"})
                    x.Follow(QLatin1String(t));
                x.planesFollow = true;
            } else {
                x.Follow(tag);
                if (height) HeightsFollow(x);
            }
            // The box shows the value it takes: a bandwidth stands against
            // the next band default; a frequency's leave fills one.
            const bool frequency = n == QLatin1String("txtFrequency");
            if (n == QLatin1String("txtBandwidth")) x.shownBandwidth = *v;
            if (frequency) x.shownFrequency = *v;
            const bool left = unedited();
            if (frequency) x.frequencyFocused = true;
            return left;
        }
        // The texts shown earlier in this visit, latest first, then the load's.
        std::optional<WalkExpectation::ShownValue> earlier;
        if (const auto held = x.shownValues.find(id); held != x.shownValues.end())
            for (auto it = held->second.rbegin(); it != held->second.rend() && !earlier; ++it)
                if (it->text == text) earlier = *it;
        bool fromLoad = false;
        if (const auto loaded = LoadedShown(x, n, step.index); !earlier && loaded && loaded->text == text)
            earlier = loaded, fromLoad = true;
        // The value the box shows now is one the field held in this visit.
        const QString held = x.oneOf.count(tag) ? x.oneOf.at(tag).section(u'|', -1) : x.Expected(tag);
        x.shownValues[id].push_back({*draft, rule ? ShownRuleValue(x, n, step.index) : held, rule});
        if (power && !rule)
            x.shownValues[id].back().value =
                n == QLatin1String("txtTotalERP")
                    ? x.Expected(tag)
                    : (x.planes[n == QLatin1String("txtERPH") ? 0 : 1]
                           ? WalkExpectation::Number(*x.planes[n == QLatin1String("txtERPH") ? 0 : 1])
                           : QString());
        if (!earlier) return false;
        if (!earlier->rule) {
            if (earlier->value.isEmpty()) return false;
            // The record's own value back is the record's, written as it
            // holds it: no range refuses it.
            if (kNumberBoxes().count(n) && x.base.count(tag) &&
                WalkExpectation::SameInFull(tag, x.base.at(tag), earlier->value)) {
                x.Revert(tag);
                if (n == QLatin1String("txtBandwidth")) x.shownBandwidth = Typed(earlier->value).value_or(0);
                return unedited();
            }
            step.value = power ? WalkExpectation::Number(Typed(earlier->value).value_or(0) + PowerOffset())
                               : earlier->value;
            x.broughtBack = true;
            return false;
        }
        // Back to a rule's value: the field follows its rule again. A total
        // the record sums from its planes moves them as a typed one does,
        // and is their sum again; a plane shows its fill of the total again;
        // a bearing shows the maximum again (the record may keep it as its
        // own height).
        if (n == QLatin1String("txtTotalERP")) {
            ExpectPower(x, tag, Typed(earlier->value));
            if (fromLoad) {
                x.Revert(tag);
            } else {
                x.Follow(tag);
                x.planesFollow = true;
            }
        } else if (power && x.fillTotal) {
            // Back to the fills of the total they came from: the planes are
            // fills again, and the record keeps its total alone.
            const QString total = *x.fillTotal;
            x.fromTotal = true;
            x.planes = Expectation::Filled(x.shownPolarisation, total.toDouble());
            x.planeTyped = {};
            x.Revert(QStringLiteral("RPH"));
            x.Revert(QStringLiteral("RPV"));
            if (WalkExpectation::SameInFull(QStringLiteral("ERP"), total, x.base.at(QStringLiteral("ERP"))))
                x.Revert(QStringLiteral("ERP"));
            else
                x.Set(QStringLiteral("ERP"), total);
            x.planesFollow = false;
        } else if (power) {
            const std::size_t p = n == QLatin1String("txtERPH") ? 0 : 1;
            x.planes[p] = Typed(earlier->value);
            x.planeTyped[p] = false;
            for (const char* t : {"RPH", "RPV", "ERP"})
                x.Follow(QLatin1String(t));
            x.planesFollow = true;
        } else if (height) {
            if (HeightsOfTheVisit(x, step.index, text)) return unedited();
            // (A bearing the record loaded a height at shows a maximum only
            // once a paste emptied it: it stays without one.)
            if (x.base.at(tag).isEmpty())
                x.Revert(tag);
            else
                x.Set(tag, QString());
            if (x.heightsFollow) HeightsFollow(x);
            if (const auto maximum = KnownMaximum(x); maximum && *maximum && !x.oneOf.count(tag))
                x.OneOf(tag, u'|' + WalkExpectation::Number(**maximum));
            if (!HeightsBack(x, true)) HeightsBroughtBack(x, step.index, text);
        } else {
            x.Set(tag, QString());
        }
        return unedited();
    }

    void Note(const Step& step) {
        if (step.name == QLatin1String("txtEffHgt")) m_Progress.typedHeights.insert(step.index);
        if (step.name == QLatin1String("txtERPH") || step.name == QLatin1String("txtERPV") ||
            step.name == QLatin1String("txtPolarisation"))
            m_Progress.planes = true;
        if (step.name == QLatin1String("txtTotalERP")) m_Progress.total = true;
    }

    // The record the form shows now: the walk expects it to hold what it
    // holds.
    void Opened(Fixture& e) {
        m_Key = e.window.Station()->Key();
        m_Record = &e.stations.Item(m_Key);
        m_Edited.insert(m_Key);
        // Finer values belong to the record that holds them (Finer()).
        const cBCStation& station = e.stations.Item(m_Key);
        m_Expect.Start(station);
        m_Written = station.StationToString(false);
        m_Progress.Loaded(TakeStates(e.form()));
        m_RecordFiner.clear();
    }

    // Ctrl+L: a copy carries what the source holds. After Ctrl+K every field
    // of the form's controls holds the source's value, countries and their
    // states included; a value the source does not hold (a plane filled
    // from its total, the envelope its plot draws, a colour drawn for none,
    // the maximum its unset height boxes show, a derived aeronautical
    // value) is unset on the target. After Ctrl+J the fields the source's
    // steps changed, as the source expected them, never the load's fills,
    // and the field of the control the focus rested in, as the source
    // holds it. A control the target does not show at the paste (by the
    // frequency, also one a channel the source entered gave, and the
    // polarisation the paste leaves) takes nothing. The powers settle as
    // steps do: a pasted polarisation shares the target's total into its
    // planes as a picked one does, then the pasted powers go in as typed
    // ones; a plane box that showed a fill of the source's total gives
    // nothing, but with a pasted total, whose fill it then shows.
    // Nothing else moves.
    void ExpectPaste() {
        const Expectation& src = m_Source;
        Expectation& x = m_Expect;
        m_PasteNames.clear();
        const std::map<QString, QString> typedBefore = x.typed;
        const auto touched = [&src](const QString& tag) {
            return src.typed.count(tag) || src.free.count(tag) || src.oneOf.count(tag);
        };
        // The fields of the control the focus rested in, which the source's
        // steps did not give: the copy carries them as the source holds them.
        const QString focusId = Id(m_CopyFocus.name, m_CopyFocus.index);
        QStringList focused;
        // A height box the focus rested in: its tag and the height it carries (none: emptied).
        std::optional<std::pair<QString, std::optional<double>>> focusedHeight;
        if (!m_CopyAll) {
            for (const QString& tag : TagsOf(m_CopyFocus.name, m_CopyFocus.index)) {
                // A height box carries the source's own height. One that
                // showed the record's maximum carries it where the source
                // writes its heights (a height typed), else nothing; one
                // that showed a maximum a typed height gave, nothing.
                if (tag.startsWith(QLatin1String("HTA")) && !src.typed.count(tag)) {
                    const QString own = src.base.at(tag);
                    const QString maximum = src.base.at(QStringLiteral("EHM"));
                    if (src.refused.count(focusId)) continue;
                    bool rule = false;
                    const std::optional<QString> shown =
                        DraftShown(src, m_CopyFocus.name, m_CopyFocus.index, &rule);
                    if (!own.isEmpty())
                        focusedHeight = {tag, own.toDouble()};
                    else if (shown && shown->isEmpty())
                        // An empty box carries its empty line: the target's height goes.
                        focusedHeight = {tag, std::nullopt};
                    else if (src.heightsFollow && !maximum.isEmpty() && shown &&
                             Typed(*shown) == std::round(maximum.toDouble()))
                        focusedHeight = {tag, maximum.toDouble()};
                    continue;
                }
                // (Operational a link moved goes as the source holds it.)
                if ((!touched(tag) || tag == QLatin1String("OPR")) && !src.refused.count(focusId))
                    focused << tag;
            }
        }
        // Ctrl+J carries the deletion mark only where the source's steps
        // changed it; the Delete key, which marks its box, changes nothing.
        const bool deleteMarkChanged =
            src.Expected(QStringLiteral("DEL")) != src.base.at(QStringLiteral("DEL"));
        if (!m_CopyAll && !deleteMarkChanged) focused.removeAll(QStringLiteral("DEL"));
        // The copy carries a control the user edited (a step of the source's
        // set its field) or the one the focus rested in; a box the form
        // filled (a plane from a polarisation or a total) goes with neither.
        // A field changed back to the value loaded carries nothing.
        // A field differs from the load in full; a pattern's state goes
        // with its losses.
        const auto differs = [&src](const QString& tag) {
            const auto changed = [&src](const QString& t) {
                if (!src.typed.count(t)) return false;
                // An aeronautical value the load's frequency does not apply
                // shows none: a value given since differs from it, a rule's
                // value from the value the record stores.
                static const QStringList aeronautical{QStringLiteral("AAP"), QStringLiteral("VRS"),
                                                      QStringLiteral("A1S")};
                const bool hidden = aeronautical.contains(t) && !src.typed.at(t).isEmpty() &&
                                    !WalkExpectation::InFmBand(src.base.at(QStringLiteral("FRQ")).toDouble());
                return !WalkExpectation::SameInFull(t, hidden ? QString() : src.base.at(t), src.typed.at(t));
            };
            if (changed(tag)) return true;
            if (tag != QLatin1String("HHP") && tag != QLatin1String("VHP")) return false;
            for (int k = 0; k < 36; ++k)
                if (changed(ListTag(qPrintable(tag), k))) return true;
            return false;
        };
        const auto carries = [&](const QString& tag, const QString& control) {
            if (m_CopyAll || focused.contains(tag) || focusId == control) return true;
            return SetBy(src, tag) == control && !src.fills.count(tag) &&
                   (differs(tag) || src.oneOf.count(tag));
        };
        // What the paste leaves the boxes that decide what the form shows.
        const bool pastedPolarisation = carries(QStringLiteral("POL"), QStringLiteral("txtPolarisation"));
        const int polarisation =
            pastedPolarisation ? src.Expected(QStringLiteral("POL")).toInt() : x.shownPolarisation;
        if (carries(QStringLiteral("FRQ"), QStringLiteral("txtFrequency")))
            x.shownFrequency = src.shownFrequency;
        if (carries(QStringLiteral("BAN"), QStringLiteral("txtBandwidth"))) {
            x.shownBandwidth = src.shownBandwidth;
            x.bandwidthEdit =
                src.refused.count(QStringLiteral("txtBandwidth")) ? src.bandwidthEdit : std::nullopt;
        }
        // A channel the source's steps entered fills its frequency box, and
        // its bandwidth box where the band's default moved it: the copy
        // carries both as edited boxes, and the target shows the source's
        // band (its service frames with it).
        const auto channelFrequency = src.setBy.find(QStringLiteral("FRQ"));
        if (!m_CopyAll && channelFrequency != src.setBy.end() &&
            channelFrequency->second == QLatin1String("txtChannel")) {
            x.shownFrequency = src.shownFrequency;
            // The box shows the pasted frequency: a text refused there goes.
            x.refused.erase(QStringLiteral("txtFrequency"));
            const QString loaded = src.base.at(QStringLiteral("BAN"));
            const double loadedBandwidth = loaded.isEmpty() || loaded.toDouble() <= 0 ? 0 : loaded.toDouble();
            // (A text the source's box holds refused after the channel
            // comes as that text.)
            if (src.shownBandwidth != loadedBandwidth && !src.refused.count(QStringLiteral("txtBandwidth"))) {
                x.shownBandwidth = src.shownBandwidth;
                x.bandwidthEdit.reset();
                x.refused.erase(QStringLiteral("txtBandwidth"));
            }
        }
        const auto shown = [&](const QString& id) { return ShownByWalk(x, id, polarisation); };
        bool powers = m_CopyAll;
        // The target's planes a pasted total moved, as they were.
        std::optional<std::pair<double, double>> shifted;
        if (m_CopyAll) {
            QStringList tags = kControlTags();
            tags << QStringLiteral("HHP") << QStringLiteral("VHP");
            // Each field is the paste of the control that shows it.
            std::map<QString, QString> controlOf;
            for (const auto& [name, tag] : kCodeBoxes())
                controlOf[tag] = name;
            for (const auto& [name, tag] : kTriStates())
                controlOf[tag] = name;
            for (const auto& [name, box] : kNumberBoxes())
                controlOf[QLatin1String(box.tag)] = name;
            // (The frequency is its box's: a later Ctrl+J that carries it
            // carries the band it shows, and the boxes that band shows.)
            controlOf[QStringLiteral("FRQ")] = QStringLiteral("txtFrequency");
            // A control the form does not show after the paste takes nothing;
            // the plan reference is a display box: no input to a paste.
            QStringList hiddenTags{QStringLiteral("MRI"), QStringLiteral("MRC")};
            for (const auto& [tag, name] : controlOf)
                if (name != QLatin1String("chkOperational") && !shown(name)) hiddenTags << tag;
            for (const QString& tag : tags) {
                if (hiddenTags.contains(tag)) continue;
                x.control = controlOf.count(tag) ? controlOf.at(tag) : QStringLiteral("paste");
                const QString value = src.Expected(tag);
                // A power the source stores in a plane its polarisation
                // leaves out shows in no box: the target keeps none there,
                // or what the record stores there itself (as last loaded or
                // written: a power the form's steps gave the plane goes with
                // the polarisation that leaves it out).
                const int pol = src.Expected(QStringLiteral("POL")).toInt();
                if ((tag == QLatin1String("RPH") && !WalkExpectation::KeepsH(pol)) ||
                    (tag == QLatin1String("RPV") && !WalkExpectation::KeepsV(pol))) {
                    x.OneOf(tag, QStringLiteral("|%1|%2").arg(value, x.base.at(tag)));
                    continue;
                }
                // A copy carries what the source holds: a height it does not
                // hold (its box shows the maximum) goes as unset.
                x.Set(tag, value);
            }
            // Operational pasted is the user's value, as a tick is: a later
            // Ctrl+J carries it where it differs from the load.
            x.stepped.insert(QStringLiteral("chkOperational"));
            x.countriesFree.clear();
            x.countriesNamed.clear();
            x.countriesGone.clear();
            x.boxes = src.boxes;
            // A coordination box the paste gives another country, or
            // another state, than the record loaded there is edited: Ctrl+J
            // carries it.
            x.boxesEdited.clear();
            const QStringList pastedStates =
                src.Expected(QStringLiteral("CCY")).split(u';', Qt::SkipEmptyParts);
            QStringList loadedEntries;
            for (const cCoordinatedCountry& country : m_Record->CoordinatedCountries())
                loadedEntries << country.Country().trimmed() + u'=' + country.GetStatus();
            for (int j = 0; j < int(x.boxes.size()); ++j) {
                const QString& code = x.boxes[std::size_t(j)];
                QString entry;
                for (const QString& country : pastedStates)
                    if (!code.isEmpty() && country.section(u'=', 0, 0) == code) entry = country;
                if (!code.isEmpty() && entry.isEmpty()) entry = code + u'?';
                if (entry != loadedEntries.value(j) && shown(Id(QStringLiteral("txtCoordination"), j)))
                    x.boxesEdited.insert(j);
            }
            x.refused.clear();
            // The heights and the maximum the paste gave, as a load gives them.
            WalkExpectation::PastedHeights heights;
            for (int k = 0; k < 36; ++k)
                heights.heights[std::size_t(k)] = x.Expected(ListTag("HTA", k));
            heights.maximum = x.Expected(QStringLiteral("EHM"));
            x.pastedHeights = heights;
            // The source's own refusal rules come with its fields.
            x.rules = src.rules;
            x.rules.erase(QStringLiteral("txtPolarisation"));
            x.positionShown = src.positionShown;
            x.boxParts = src.boxParts;
            // A coordinate the paste changed is the user's: a later Ctrl+J
            // carries it.
            for (int k = 0; k < 8; ++k)
                x.positionEdited.insert(k);
            x.hemisphere = src.hemisphere;
            x.memo = src.memo;
            x.planesFollow = false;
            x.heightsFollow = false;
            x.shownFrequency = src.shownFrequency;
            x.shownBandwidth = src.shownBandwidth;
            x.bandwidthEdit =
                src.refused.count(QStringLiteral("txtBandwidth")) ? src.bandwidthEdit : std::nullopt;
        } else {
            // The total the target shows, where the walk knows it.
            const std::optional<QString> shownTotal = x.free.count(QStringLiteral("ERP"))
                                                          ? std::nullopt
                                                          : std::optional(x.Expected(QStringLiteral("ERP")));
            const bool totalWasTyped = x.typed.count(QStringLiteral("ERP")) > 0;
            // A pasted polarisation shares the total the target shows into
            // its planes first, as a picked one does (no power typed after
            // it); the pasted fields then go in over that.
            if (pastedPolarisation && polarisation != x.shownPolarisation) {
                x.control = QStringLiteral("txtPolarisation");
                ExpectPolarisation(x, polarisation, true);
            }
            // Each field under the source's control that set it; a control
            // the form does not show after the paste took nothing.
            const auto from = [&](const QString& tag) {
                x.control = src.setBy.count(tag) ? SetBy(src, tag) : QStringLiteral("paste");
                return shown(x.control);
            };
            // A box the paste fills no longer holds what the target's own
            // steps typed there: a refusal of it goes.
            // A field changed back to the value the source loaded carries
            // nothing, but in the control the focus rested in, which goes
            // whatever the steps did in it.
            const auto inFocus = [&](const QString& tag) {
                // (Operational a link of the focused date or status moved
                // is no field of that control's.)
                if (tag == QLatin1String("OPR") && m_CopyFocus.name != QLatin1String("chkOperational"))
                    return false;
                const auto by = src.setBy.find(tag);
                return !m_CopyFocus.name.isEmpty() && by != src.setBy.end() && by->second == focusId;
            };
            // The in-use date and Operational the target shows before the paste.
            const QString dateBefore = x.Expected(QStringLiteral("IUD"));
            // The heights the target holds before the paste (none where a
            // rule of the form's gives them).
            std::map<QString, std::optional<QString>> heightsBefore;
            for (int k = 0; k < 36; ++k) {
                const QString tag = ListTag("HTA", k);
                if (!x.free.count(tag) && !x.oneOf.count(tag)) heightsBefore[tag] = x.Expected(tag);
            }
            const std::optional<QString> operationalBefore =
                x.free.count(QStringLiteral("OPR")) || x.oneOf.count(QStringLiteral("OPR"))
                    ? std::nullopt
                    : std::optional(x.Expected(QStringLiteral("OPR")));
            // The fields the paste carries, by the control that shows each.
            // The countries come box by box (below); the whole list only
            // with every box.
            std::set<int> carriedBoxes = src.boxesEdited;
            if (m_CopyFocus.name == QLatin1String("txtCoordination") && !src.refused.count(focusId))
                carriedBoxes.insert(m_CopyFocus.index);
            const bool everyBox = carriedBoxes.size() == x.boxes.size();
            std::set<QString> pasted;
            for (const auto& [tag, value] : src.typed) {
                // (The countries come box by box, below.)
                if (tag == QLatin1String("CCY")) continue;
                // Operational comes over where the user ticked it (then as
                // it ends); a link that moved it on the source alone moves
                // it on the target, by the target's own state (below).
                if (tag == QLatin1String("OPR") && !src.stepped.count(QStringLiteral("chkOperational")))
                    continue;
                // The maximum has no box: Ctrl+J carries none, and the
                // target's follows the heights it holds (below).
                if (tag == QLatin1String("EHM")) continue;
                // A pattern goes whole: a bearing equal to the load's goes
                // with the pattern that changed elsewhere.
                const bool bearing = tag.size() > 3 && (tag.startsWith(QLatin1String("HHP")) ||
                                                        tag.startsWith(QLatin1String("VHP")));
                if ((tag != QLatin1String("DEL") || deleteMarkChanged) &&
                    ((differs(bearing ? tag.left(3) : tag) && !src.fills.count(tag)) || inFocus(tag)) &&
                    from(tag)) {
                    x.Set(tag, value);
                    x.refused.erase(x.control);
                    pasted.insert(tag);
                }
            }
            // A field left free on the source comes over where the copy
            // carries its control: one the source's steps changed, or the
            // focus rested in. (The position, the powers and the heights
            // settle below.)
            for (const QString& tag : src.free) {
                static const QStringList settled{QStringLiteral("MRI"), QStringLiteral("MRC"),
                                                 QStringLiteral("LAM"), QStringLiteral("PHI"),
                                                 QStringLiteral("RPH"), QStringLiteral("RPV"),
                                                 QStringLiteral("ERP"), QStringLiteral("EHM")};
                if (settled.contains(tag)) continue;
                const QString own = OwnControl(tag);
                const auto by = src.freedBy.find(tag);
                const bool carried =
                    !own.isEmpty() &&
                    ((by != src.freedBy.end() && SameControl(by->second, own)) || SameControl(focusId, own));
                x.control = by != src.freedBy.end() ? by->second : own;
                if (carried && shown(x.control)) {
                    x.Follow(tag);
                    pasted.insert(tag);
                }
            }
            for (const auto& [tag, values] : src.oneOf)
                if (!tag.startsWith(QLatin1String("HTA")) && from(tag)) {
                    x.OneOf(tag, values);
                    pasted.insert(tag);
                }
            for (const QString& tag : focused) {
                x.control = tag == QLatin1String("DEL") ? QStringLiteral("chkDelete") : focusId;
                if (!shown(x.control)) continue;
                x.Set(tag, src.Expected(tag));
                x.refused.erase(x.control);
                pasted.insert(tag);
            }
            // A date or the colour the focus rested in comes over as the
            // source holds it: the in-use date exactly, the others followed.
            if (m_CopyFocus.name == QLatin1String("dtInUse")) {
                x.control = focusId;
                x.Set(QStringLiteral("IUD"), src.Expected(QStringLiteral("IUD")));
                pasted.insert(QStringLiteral("IUD"));
            }
            static const std::map<QString, QString> restFields{
                {QStringLiteral("dtEntry"), QStringLiteral("DAT")},
                {QStringLiteral("picColour"), QStringLiteral("COL")}};
            if (const auto rest = restFields.find(m_CopyFocus.name); rest != restFields.end())
                x.Follow(rest->second);
            // The links of the pasted fields act on the target as the
            // target's own steps do, in the order the paste takes the lines:
            // a pasted type is its click (the status a type click gives, and
            // its Operational), a pasted status its click (its Operational),
            // then a pasted in-use date its step (Operational follows a date
            // given or taken away); an administration or a country moves
            // the other, a frequency on a record without a bandwidth moves
            // the bandwidth.
            const std::optional<QString> statusBefore =
                x.free.count(QStringLiteral("STA")) || x.oneOf.count(QStringLiteral("STA"))
                    ? std::nullopt
                    : std::optional(x.Expected(QStringLiteral("STA")));
            if (pasted.count(QStringLiteral("TYP")) && !pasted.count(QStringLiteral("STA"))) {
                x.control = QStringLiteral("optType");
                x.Set(QStringLiteral("STA"), QString::number(mLinkedFields::StatusAfterTypeClick));
            }
            if (pasted.count(QStringLiteral("TYP")) || pasted.count(QStringLiteral("STA"))) {
                x.control = QStringLiteral("optStatus");
                x.Set(QStringLiteral("OPR"), OperationalForStatus(x.Expected(QStringLiteral("STA")).toInt()));
            }
            if (pasted.count(QStringLiteral("IUD"))) {
                x.control = QStringLiteral("dtInUse");
                InUseDate(x, dateBefore, x.Expected(QStringLiteral("IUD")));
            }
            m_LinksPasted = pasted.count(QStringLiteral("TYP")) || pasted.count(QStringLiteral("STA"));
            m_OperationalPasted.reset();
            for (const auto& [one, other] : {std::pair{"ADM", "CTY"}, std::pair{"CTY", "ADM"}})
                if (pasted.count(QLatin1String(one)) && !pasted.count(QLatin1String(other)))
                    x.Follow(QLatin1String(other));
            if (pasted.count(QStringLiteral("FRQ")) && !pasted.count(QStringLiteral("BAN")) &&
                x.base.at(QStringLiteral("BAN")).isEmpty())
                x.Follow(QStringLiteral("BAN"));
            // Operational the user ticked on the source is the source's, and
            // so is the one the focus rested in (its line comes after the
            // links').
            if ((pasted.count(QStringLiteral("OPR")) && src.typed.count(QStringLiteral("OPR")) &&
                 src.stepped.count(QStringLiteral("chkOperational"))) ||
                focused.contains(QStringLiteral("OPR"))) {
                x.control = QStringLiteral("chkOperational");
                // (A click on the partial box gave either state.)
                const auto either = src.oneOf.find(QStringLiteral("OPR"));
                m_OperationalPasted =
                    either != src.oneOf.end() ? either->second : src.Expected(QStringLiteral("OPR"));
                if (m_OperationalPasted->contains(u'|'))
                    x.OneOf(QStringLiteral("OPR"), *m_OperationalPasted);
                else
                    x.Set(QStringLiteral("OPR"), *m_OperationalPasted);
                // The pasted line marks the box: a later Ctrl+J carries it
                // where it differs from the load, whatever moved it since.
                x.stepped.insert(QStringLiteral("chkOperational"));
            }
            // The paste names the in-use date it empties, and Operational
            // where the link of a pasted date or status changes it.
            if (pasted.count(QStringLiteral("IUD")) && !dateBefore.isEmpty() &&
                x.Expected(QStringLiteral("IUD")).isEmpty() && shown(QStringLiteral("dtInUse")))
                m_PasteNames << QStringLiteral("dtInUse");
            if (pasted.count(QStringLiteral("TYP")) && !pasted.count(QStringLiteral("STA")) && statusBefore &&
                *statusBefore != x.Expected(QStringLiteral("STA")))
                m_PasteNames << QStringLiteral("optStatus");
            if ((pasted.count(QStringLiteral("IUD")) || pasted.count(QStringLiteral("STA")) ||
                 pasted.count(QStringLiteral("TYP"))) &&
                !pasted.count(QStringLiteral("OPR")) && operationalBefore &&
                !x.oneOf.count(QStringLiteral("OPR")) && !x.free.count(QStringLiteral("OPR")) &&
                !WalkExpectation::SameInFull(QStringLiteral("OPR"), *operationalBefore,
                                             x.Expected(QStringLiteral("OPR"))))
                m_PasteNames << QStringLiteral("chkOperational");
            // The heights the target shows follow its own maximum: the
            // paste's, whichever box the focus rested in at the copy.
            x.control = QStringLiteral("paste");
            // A height box the focus rested in carries its height, which
            // the maximum follows.
            // An emptied height alone keeps the target's maximum, as a box
            // emptied on it does.
            const bool heightFocused = (focusedHeight && focusedHeight->second) ||
                                       std::any_of(focused.begin(), focused.end(), [](const QString& tag) {
                                           return tag.startsWith(QLatin1String("HTA"));
                                       });
            // A pasted height that changes none of the target's keeps its
            // maximum; so does a pasted empty line, an emptied box, which
            // alone keeps the maximum.
            const bool heightPasted = std::any_of(pasted.begin(), pasted.end(), [&](const QString& tag) {
                if (!tag.startsWith(QLatin1String("HTA")) || x.Expected(tag).isEmpty()) return false;
                const auto before = heightsBefore.find(tag);
                return before == heightsBefore.end() || !before->second ||
                       !WalkExpectation::SameInFull(tag, *before->second, x.Expected(tag));
            });
            if ((src.heightsFollow && m_CopyAll) || heightFocused || heightPasted) HeightsFollow(x);
            if (focusedHeight && shown(focusId)) {
                x.control = focusId;
                if (focusedHeight->second)
                    x.SetNumber(focusedHeight->first, *focusedHeight->second);
                else
                    x.Set(focusedHeight->first, QString());
                x.control = QStringLiteral("paste");
            }
            // A box the source refuses is refused on the target too.
            for (const auto& [id, why] : src.refused)
                if (shown(id)) x.refused[id] = why;
            for (const auto& [id, why] : src.rules)
                x.rules[id] = why;
            // A coordinate is one field: a box of it that the source's steps
            // filled or emptied, or the focus rested in, carries all four,
            // and the coordinate as the source holds it (a key that changes
            // nothing, such as Tab, marks none).
            // A coordinate changed and changed back carries nothing.
            std::set<int> coordinates;
            for (int k : src.positionEdited) {
                const QString tag = k < 4 ? QStringLiteral("LAM") : QStringLiteral("PHI");
                bool back = !src.free.count(tag) && !src.oneOf.count(tag) &&
                            WalkExpectation::SameInFull(tag, src.base.at(tag), src.Expected(tag));
                for (int b = k / 4 * 4; b < k / 4 * 4 + 4; ++b)
                    back =
                        back && src.positionShown[std::size_t(b)] && !src.refused.count(PositionBoxes()[b]);
                if (!back) coordinates.insert(k / 4);
            }
            if (const int k = PositionBox(focusId); k >= 0) coordinates.insert(k / 4);
            for (int c : coordinates) {
                for (int k = c * 4; k < c * 4 + 4; ++k) {
                    x.positionShown[std::size_t(k)] = src.positionShown[std::size_t(k)];
                    x.positionEdited.insert(k);
                    // The box shows the pasted coordinate: a text the target
                    // refused there goes.
                    if (!src.refused.count(PositionBoxes()[k])) x.refused.erase(PositionBoxes()[k]);
                }
                const QString tag = c == 0 ? QStringLiteral("LAM") : QStringLiteral("PHI");
                x.control = QStringLiteral("paste");
                x.hemisphere[std::size_t(c)] = src.hemisphere[std::size_t(c)];
                x.boxParts[std::size_t(c)] = src.boxParts[std::size_t(c)];
                if (src.free.count(tag))
                    x.Follow(tag);
                else
                    x.Set(tag, src.Expected(tag));
                // A coordinate that goes as its boxes' texts (a part of it
                // refused) gives the degrees the source's box showed as
                // typed: 90 or 180, which the source showed for seconds
                // carried up to them, lies beyond the box.
                bool partRefused = false;
                for (int k = c * 4; k < c * 4 + 3; ++k)
                    partRefused = partRefused || src.refused.count(PositionBoxes()[k]);
                if (const auto& parts = src.boxParts[std::size_t(c)];
                    partRefused && parts && (*parts)[0] > (c == 0 ? 89 : 179))
                    x.refused[PositionBoxes()[c * 4]] = kBeyondTheBox;
            }
            // A pasted country goes into the box it came from: the country
            // the target showed there goes, unless another box lists the
            // pasted one already (then the box keeps its own).
            // The box the focus rested in goes as well.
            for (int j : carriedBoxes) {
                const QString code = src.boxes[std::size_t(j)];
                QString& own = x.boxes[std::size_t(j)];
                bool listed = false;
                for (int k = 0; k < int(x.boxes.size()); ++k)
                    listed = listed ||
                             (!code.isEmpty() && !carriedBoxes.count(k) && x.boxes[std::size_t(k)] == code);
                if (listed) continue;
                // An empty box carries its empty line: the target's country
                // there goes.
                if (code.isEmpty()) {
                    if (!own.isEmpty()) {
                        x.countriesGone.insert(own);
                        x.countriesNamed.erase(own);
                    }
                    own.clear();
                    // (Empty where the load showed none, it is as loaded.)
                    if (x.loadedBoxes[std::size_t(j)].isEmpty())
                        x.boxesEdited.erase(j);
                    else
                        x.boxesEdited.insert(j);
                    continue;
                }
                if (own == code) {
                    // The same country in the source's state.
                    x.countriesFree.insert(code);
                } else {
                    if (!own.isEmpty()) {
                        x.countriesGone.insert(own);
                        x.countriesNamed.erase(own);
                    }
                    x.countriesNamed.insert(code);
                    x.countriesGone.erase(code);
                }
                own = code;
                x.boxesEdited.insert(j);
            }
            // A copy of every box carries the list beyond them where the
            // source holds one, which replaces the target's: the countries
            // follow it.
            if (everyBox && CountriesBeyond(src)) x.Follow(QStringLiteral("CCY"));
            if (src.typed.count(QStringLiteral("REM"))) x.memo = src.memo;
            x.planesFollow = x.planesFollow || src.planesFollow;
            for (const char* tag : {"POL", "RPH", "RPV", "ERP"})
                powers = powers || touched(QLatin1String(tag)) || focused.contains(QLatin1String(tag));
            // The changed power boxes alone come over: the pasted total and
            // planes settle with the target's own under the power rules.
            if (powers) {
                // The target's planes that followed a rule of the editor's
                // before the paste (a typed total moved them).
                const std::array<bool, 2> following{x.free.count(QStringLiteral("RPH")) > 0,
                                                    x.free.count(QStringLiteral("RPV")) > 0};
                // A total the user typed on the target, which a paste that
                // carries no power keeps.
                const std::optional<QString> typedTotal =
                    x.totalTyped && x.typed.count(QStringLiteral("ERP"))
                        ? std::optional(x.typed.at(QStringLiteral("ERP")))
                        : std::nullopt;
                for (const char* tag : {"RPH", "RPV", "ERP"})
                    x.Follow(QLatin1String(tag));
                x.planesFollow = true;
                // A plane box the user typed into on the source comes over,
                // and the one the focus rested in: as typed where it gives a
                // power, while one that showed a fill of the source's total
                // (no power of the source's) gives the target nothing, but
                // with a pasted total, whose fill it then shows.
                std::array<bool, 2> plane{}, fill{};
                for (std::size_t p = 0; p < 2; ++p) {
                    const QString box = p == 0 ? QStringLiteral("txtERPH") : QStringLiteral("txtERPV");
                    const bool pasted = (src.planeTyped[p] || focusId == box) && shown(box);
                    // (A fill beside a plane the user typed is the source's
                    // own power since: the source writes it.)
                    fill[p] = pasted && !src.planeTyped[p] && !(src.planeTyped[1 - p] && src.planes[p]) &&
                              src.Expected(p == 0 ? QStringLiteral("RPH") : QStringLiteral("RPV")).isEmpty();
                    plane[p] = pasted && !fill[p];
                    // (A pasted plane is the user's for a later Ctrl+J.)
                    if (plane[p]) {
                        x.planes[p] = src.planes[p];
                        x.planeTyped[p] = true;
                    }
                }
                // The total box the user typed into comes over, also where a
                // polarisation picked after it set the total last (a total
                // that follows the source's planes since is not the walk's
                // to tell: it follows here too).
                // A total box the focus rested in carries what it showed.
                // A total box that holds a refused text carries that text,
                // which the target refuses: no total.
                const QString srcTotal = ShownTotal(src);
                const bool total =
                    (carries(QStringLiteral("ERP"), QStringLiteral("txtTotalERP")) || TotalGiven(src)) &&
                    !srcTotal.isEmpty() && !src.refused.count(QStringLiteral("txtTotalERP"));
                if (pastedPolarisation) x.shownPolarisation = polarisation;
                for (std::size_t p = 0; p < 2; ++p)
                    if (!(p == 0 ? WalkExpectation::KeepsH(polarisation)
                                 : WalkExpectation::KeepsV(polarisation)))
                        x.planes[p].reset();
                // Where the planes the polarisation keeps then show no power
                // of the target's but fills, they are fills of the pasted total.
                const auto fillsOnly = [&] {
                    for (std::size_t p = 0; p < 2; ++p) {
                        const bool keeps = p == 0 ? WalkExpectation::KeepsH(polarisation)
                                                  : WalkExpectation::KeepsV(polarisation);
                        if (keeps && !fill[p] && !(x.fromTotal && !plane[p])) return false;
                    }
                    return true;
                };
                // A pasted plane for every plane the polarisation keeps
                // comes with the pasted total as the source holds them.
                bool allPlanes = true;
                for (std::size_t p = 0; p < 2; ++p)
                    if ((p == 0 ? WalkExpectation::KeepsH(polarisation)
                                : WalkExpectation::KeepsV(polarisation)) &&
                        !plane[p])
                        allPlanes = false;
                if (plane[0] || plane[1]) x.fromTotal = false;
                // Over planes filled from the target's total, a paste that
                // gives no power (a polarisation alone) leaves the record its
                // total alone: the planes the polarisation keeps show its fill.
                if (!total && !plane[0] && !plane[1] && x.fromTotal && shownTotal && !shownTotal->isEmpty()) {
                    x.planes = Expectation::Filled(x.shownPolarisation, shownTotal->toDouble());
                    x.loadedPlanes = x.planes;
                    x.loadedFromTotal = true;
                    if (totalWasTyped)
                        x.Set(QStringLiteral("ERP"), *shownTotal);
                    else
                        x.Revert(QStringLiteral("ERP"));
                }
                const double value = total ? srcTotal.toDouble() : 0;
                // Beside a plane the paste does not name, which keeps the
                // target's power, the pasted planes go in as typed ones and
                // the total follows them.
                const bool totalFollows = total && (plane[0] || plane[1]) && !allPlanes;
                if (total && !plane[0] && !plane[1] && (fill[0] || fill[1]) && fillsOnly()) {
                    x.planes = Expectation::Filled(polarisation, value);
                    x.loadedPlanes = x.planes;
                    x.loadedFromTotal = true;
                    x.fromTotal = true;
                } else if (total && !allPlanes && !totalFollows) {
                    // Else the total goes as a typed one, over the planes the
                    // paste left: it sets a lone plane that shows a power,
                    // planes filled from the total are filled anew, and two
                    // planes move by the same dB.
                    const bool h = WalkExpectation::KeepsH(x.shownPolarisation),
                               v = WalkExpectation::KeepsV(x.shownPolarisation);
                    if (h != v && x.planes[h ? 0 : 1]) {
                        x.planes[h ? 0 : 1] = value;
                        x.fromTotal = false;
                    } else if (h && v && x.fromTotal) {
                        x.planes = Expectation::Filled(x.shownPolarisation, value);
                    } else if (h && v && x.planes[0] && x.planes[1]) {
                        shifted = std::pair{*x.planes[0], *x.planes[1]};
                        const auto [h2, v2] = WalkExpectation::MovedPlanes(*x.planes[0], *x.planes[1], value);
                        x.planes = {h2, v2};
                    }
                }
                if (total && !totalFollows) {
                    x.control = QStringLiteral("txtTotalERP");
                    x.Set(QStringLiteral("ERP"), srcTotal);
                } else if (!total && !plane[0] && !plane[1] && typedTotal && !typedTotal->isEmpty() &&
                           !x.fromTotal) {
                    x.control = QStringLiteral("txtTotalERP");
                    x.Set(QStringLiteral("ERP"), *typedTotal);
                }
                // The planes the paste leaves, as the walk computes them, not
                // only their sum: a pasted plane as copied, a plane the copy
                // does not name as the target showed it (but one that follows
                // a rule already); planes a pasted total moved, by the same
                // dB. Planes that show fills of a total are none of the
                // record's.
                if (!x.fromTotal && !shifted)
                    for (std::size_t p = 0; p < 2; ++p) {
                        const bool keeps = p == 0 ? WalkExpectation::KeepsH(polarisation)
                                                  : WalkExpectation::KeepsV(polarisation);
                        if (!keeps || !x.planes[p] || (following[p] && !plane[p])) continue;
                        x.control = p == 0 ? QStringLiteral("txtERPH") : QStringLiteral("txtERPV");
                        x.SetNumber(p == 0 ? QStringLiteral("RPH") : QStringLiteral("RPV"), *x.planes[p]);
                    }
                // A pasted total beside a lone plane pasted with another
                // value (a mixed source's total beside its H alone) leaves a
                // record the rule refuses: the total of one plane is its power.
                const bool lone =
                    WalkExpectation::KeepsH(polarisation) != WalkExpectation::KeepsV(polarisation);
                const std::size_t kept = WalkExpectation::KeepsH(polarisation) ? 0 : 1;
                if (total && !totalFollows && lone && plane[kept] && x.planes[kept] &&
                    std::fabs(*x.planes[kept] - value) > 0.05 + 1e-9)
                    x.rules[QStringLiteral("txtTotalERP")] = kLonePlaneRule;
                // A polarisation whose kept plane shows no power is refused
                // until it has one; with a power in each, no longer.
                const int pol = x.Expected(QStringLiteral("POL")).toInt();
                if ((WalkExpectation::KeepsH(pol) && !x.planes[0]) ||
                    (WalkExpectation::KeepsV(pol) && !x.planes[1]))
                    x.rules[QStringLiteral("txtPolarisation")] = kPolarisationRule;
                else
                    x.rules.erase(QStringLiteral("txtPolarisation"));
            }
        }
        if (m_CopyAll) {
            // A pasted power box whose text differs from the load is the
            // user's edit: a later Ctrl+J carries it (a fill of the source's
            // total is no power of the paste's).
            const auto text = [](std::optional<double> dBkW) {
                return dBkW ? mFormNumbers::Format(*dBkW + PowerOffset(), u"0.0") : QString();
            };
            for (std::size_t p = 0; p < 2; ++p)
                x.planeTyped[p] = x.planeTyped[p] || (!src.fromTotal && src.planes[p] &&
                                                      text(src.planes[p]) != text(x.loadedPlanes[p]));
            const QString total = src.Expected(QStringLiteral("ERP")), own = x.base.at(QStringLiteral("ERP"));
            const auto number = [](const QString& t) {
                return t.isEmpty() ? std::nullopt : std::optional(t.toDouble());
            };
            x.totalTyped = x.totalTyped || (!total.isEmpty() && text(number(total)) != text(number(own)));
            x.planes = src.planes;
            x.shownPolarisation = src.Expected(QStringLiteral("POL")).toInt();
            // Planes the source showed filled from its total alone are no
            // values of its own: the target shows them filled so too.
            x.fromTotal = src.fromTotal;
            x.shiftFrom.reset();
        }
        if (powers) x.shiftFrom = shifted;
        // A value finer than the station file keeps, and an emptied list,
        // that the paste carried: compared in the record alone, and so in
        // a record a later copy of this one carries them to.
        const std::vector<Step> finer = m_SourceFiner;
        for (const Step& step : finer)
            if (carries(TagsOf(step.name, step.index).value(0), Id(step.name, step.index)) &&
                shown(Id(step.name, step.index))) {
                Finer() << Id(step.name, step.index);
                m_RecordFiner.push_back(step);
            }
        // The number fields the paste gave a value: held in this visit.
        for (const auto& [tag, value] : x.typed) {
            const auto before = typedBefore.find(tag);
            if (before != typedBefore.end() && before->second == value) continue;
            const QString id = OwnControl(tag);
            const QString name = id.section(u'(', 0, 0);
            const int index = id.contains(u'(') ? id.section(u'(', 1).chopped(1).toInt() : -1;
            const bool number = name == QLatin1String("txtEffHgt") || name == QLatin1String("txtFrequency") ||
                                name == QLatin1String("txtERPH") || name == QLatin1String("txtERPV") ||
                                name == QLatin1String("txtTotalERP") || kNumberBoxes().count(name);
            if (number) Held(x, name, index, value);
        }
    }

    // Ctrl+L again gives the same lines: their values change nothing, but
    // a pasted type or status clicks again (its Operational with it; a
    // date the box shows already moves nothing), before the Operational
    // line the copy carries.
    void PastedAgain() {
        if (m_CopyAll || !m_LinksPasted) return;
        Expectation& x = m_Expect;
        x.control = QStringLiteral("optStatus");
        x.Set(QStringLiteral("OPR"), OperationalForStatus(x.Expected(QStringLiteral("STA")).toInt()));
        if (m_OperationalPasted) {
            x.control = QStringLiteral("chkOperational");
            if (m_OperationalPasted->contains(u'|'))
                x.OneOf(QStringLiteral("OPR"), *m_OperationalPasted);
            else
                x.Set(QStringLiteral("OPR"), *m_OperationalPasted);
        }
    }

    // The fields the paste changes beside the lines it gives are named in
    // what it says.
    std::optional<Failure> PasteNamed(Fixture& e, qsizetype messages) const {
        QStringList lines;
        for (const QString& id : m_PasteNames) {
            // The date by the name the form gives it.
            // An option group by its title.
            const auto* group = qobject_cast<const QGroupBox*>(e.form().optStatus[0]->parentWidget());
            const QString caption = id == QLatin1String("dtInUse") ? QStringLiteral("In-use date")
                                    : id == QLatin1String("optStatus") && group ? group->title()
                                                                                : CaptionOf(e.form(), id);
            bool named = false;
            for (qsizetype i = messages; i < e.ui.Messages.size(); ++i)
                for (const QString& line : e.ui.Messages[i].split(u'\n'))
                    named = named || line.trimmed().startsWith(caption);
            if (!named)
                lines << QStringLiteral("%1: the paste changes it, and says nothing of %2").arg(id, caption);
        }
        if (lines.isEmpty()) return std::nullopt;
        return Failure{QStringLiteral("Ctrl+L"), lines};
    }

    // Whether the paste carries a total, which then counts as typed.
    bool PasteCarriesTotal() const {
        const auto by = m_Source.setBy.find(QStringLiteral("ERP"));
        if (!m_CopyAll && m_Source.refused.count(QStringLiteral("txtTotalERP"))) return false;
        return m_CopyAll || m_CopyFocus.name == QLatin1String("txtTotalERP") || TotalGiven(m_Source) ||
               (by != m_Source.setBy.end() && by->second == QLatin1String("txtTotalERP") &&
                m_Source.typed.count(QStringLiteral("ERP")));
    }

    // The refusals the walk expects of the controls the form still shows
    // (by the walk's own steps); the values of the controls it no longer
    // shows are not written.
    QStringList ExpectedRefusals() {
        const auto shown = [this](const QString& id) {
            return ShownByWalk(m_Expect, id, m_Expect.shownPolarisation);
        };
        QStringList refusals;
        for (const auto& [id, why] : m_Expect.refused)
            if (shown(id)) refusals << id + QStringLiteral(" (") + why + u')';
        // A refused write leaves the hidden values on the form, written once
        // they show again.
        if (!refusals.isEmpty()) return refusals;
        std::set<QString> ids;
        for (const auto& [tag, id] : m_Expect.setBy)
            ids.insert(id);
        for (const QString& id : ids)
            if (!shown(id)) m_Expect.Unwritten(id);
        return refusals;
    }

    // The captions of the controls whose refusal the walk expects.
    QStringList RefusedCaptions(const cRecordForm& f) const {
        QStringList captions;
        for (const auto& [id, why] : m_Expect.refused)
            if (ShownByWalk(m_Expect, id, m_Expect.shownPolarisation)) captions << CaptionOf(f, id);
        return captions;
    }

    // The editor's rules the walk expects to refuse, each excusing its own
    // lines alone.
    std::vector<Excuse> Excuses(const cRecordForm& f) const {
        std::vector<Excuse> excuses;
        const Expectation& x = m_Expect;
        // A polarisation whose kept plane shows no power: that plane's box,
        // and the rule's line.
        if (x.rules.count(QStringLiteral("txtPolarisation"))) {
            QStringList planes;
            if (WalkExpectation::KeepsH(x.shownPolarisation) && !x.planes[0])
                planes << CaptionOf(f, QStringLiteral("txtERPH"));
            if (WalkExpectation::KeepsV(x.shownPolarisation) && !x.planes[1])
                planes << CaptionOf(f, QStringLiteral("txtERPV"));
            excuses.push_back([planes](const QString& line) {
                return line.startsWith(
                           QStringLiteral("Polarisation: the record would be left without the ")) ||
                       std::any_of(planes.begin(), planes.end(), [&line](const QString& plane) {
                           return line.startsWith(plane + QStringLiteral(": "));
                       });
            });
        }
        // A plane the polarisation shows whose power reads outside its
        // box's range (a fill of a high total): the box's range refuses it.
        for (std::size_t p = 0; p < 2; ++p) {
            const bool kept = p == 0 ? WalkExpectation::KeepsH(x.shownPolarisation)
                                     : WalkExpectation::KeepsV(x.shownPolarisation);
            if (!kept || !x.planes[p]) continue;
            const std::optional<double> shown =
                Typed(ShownText(p == 0 ? QStringLiteral("txtERPH") : QStringLiteral("txtERPV"), x.planes[p]));
            if (!shown || std::fabs(InDBkW(*shown)) <= 40) continue;
            const QString start = CaptionOf(f, p == 0 ? QStringLiteral("txtERPH") : QStringLiteral("txtERPV")) +
                                  QStringLiteral(": Enter a value between");
            excuses.push_back([start](const QString& line) { return line.startsWith(start); });
        }
        // A bandwidth box left empty (a record without a bandwidth, where no
        // band gives one): the box's range refuses it.
        if (!(x.shownBandwidth > 0) && !x.refused.count(QStringLiteral("txtBandwidth"))) {
            const QString start =
                CaptionOf(f, QStringLiteral("txtBandwidth")) + QStringLiteral(": Enter a value between");
            excuses.push_back([start](const QString& line) { return line.startsWith(start); });
        }
        // A total pasted beside a lone plane of another power: the total's
        // line of the record's rule.
        if (x.rules.count(QStringLiteral("txtTotalERP"))) {
            const QString start =
                CaptionOf(f, QStringLiteral("txtTotalERP")) +
                QStringLiteral(": Total power should be the power of the polarisation's plane");
            excuses.push_back([start](const QString& line) { return line.startsWith(start); });
        }
        // A height refused for its range makes the maximum the unset
        // bearings show: their boxes are refused with it (the editor's rule
        // while a box's text is judged, not the value it commits).
        const bool heightRefused = std::any_of(x.refused.begin(), x.refused.end(), [](const auto& refusal) {
            return refusal.first.startsWith(QLatin1String("txtEffHgt("));
        });
        if (heightRefused) {
            QStringList unset;
            for (int k = 0; k < 36; ++k)
                if (x.Expected(ListTag("HTA", k)).isEmpty())
                    unset << CaptionOf(f, Id(QStringLiteral("txtEffHgt"), k)) +
                                 QStringLiteral(": An effective height is between");
            excuses.push_back([unset](const QString& line) {
                return std::any_of(unset.begin(), unset.end(),
                                   [&line](const QString& start) { return line.startsWith(start); });
            });
        }
        // A position is refused while its boxes are partly filled: the one
        // line that names the boxes left empty.
        if (x.PositionPartly()) {
            QStringList empty;
            for (int k = 0; k < 8; ++k)
                if (!x.positionShown[std::size_t(k)]) empty << CaptionOf(f, PositionBoxes()[k]);
            const QString line = QStringLiteral("Position: a position needs every box. Fill ") +
                                 empty.join(QStringLiteral(", ")) +
                                 QStringLiteral(", or empty every position box");
            excuses.push_back([line](const QString& l) { return l.startsWith(line); });
        }
        return excuses;
    }

    int Row(Fixture& e) const { return e.list->RowOfKey(m_Key); }

    // The three views agree: the form as it showed (and, after Update, as it
    // shows), the record reopened, and the record after a save and a load.
    QStringList Agree(Fixture& e, const View& before, const View* after) {
        const cBCStation& station = e.stations.Item(m_Key);
        const View reopened = Reopened(station, Row(e) + 1);
        QStringList lines;
        if (Viewer()->Form().Changed())
            lines << QStringLiteral("reopened: OK would write %1")
                         .arg(QStringList(Viewer()->Form().ChangedFields().values()).join(u' '));
        QTemporaryDir dir;
        cBCStations loaded;
        loaded.LoadStations(Saved(e.stations, dir.filePath(QStringLiteral("list.cvr"))), false);
        const View fromFile = Reopened(loaded.Item(m_Key), Row(e) + 1);
        if (Viewer()->Form().Changed())
            lines << QStringLiteral("from the file: OK would write %1")
                         .arg(QStringList(Viewer()->Form().ChangedFields().values()).join(u' '));

        QSet<QString> greyed = Greyed(before);
        // A record with an antenna beam width shows the reference envelope
        // over a pattern written to it (a rule of the load).
        if (station.AntennaBeamWidth() > 0)
            greyed << QStringLiteral("plotHRPH") << QStringLiteral("plotHRPV");
        const View form = WithoutValues(Comparable(before, m_Progress), greyed);
        // A value finer than the station file keeps is the record's, not
        // the file's: those controls are compared in the record alone.
        lines << Differences(form, WithoutValues(Comparable(reopened, m_Progress), greyed), "form",
                             "reopened", Finer()) +
                     Differences(AsTheFileKeeps(form),
                                 WithoutValues(Comparable(fromFile, m_Progress), greyed), "form",
                                 "from the file", Finer()) +
                     Differences(AsTheFileKeeps(reopened), fromFile, "reopened", "from the file", Finer());
        if (after) lines << Differences(*after, reopened, "form after Update", "reopened", Finer());
        for (const QString& id : reopened.red - before.red)
            lines << id + QStringLiteral(": red on reopening");
        const QString operational = OperationalShown(station.Operational());
        if (Value(before, QStringLiteral("chkOperational Value")) != operational)
            lines << QStringLiteral("chkOperational Value: form \"%1\", the record's Operational %2")
                         .arg(Value(before, QStringLiteral("chkOperational Value")))
                         .arg(station.Operational());
        if (m_Progress.planes && !m_Progress.total && !TotalDisagrees(reopened).isEmpty())
            lines << QStringLiteral("txtTotalERP Text: reopened ") + TotalDisagrees(reopened);
        return lines;
    }

    // A write the form took: the record holds what the walk expects, and
    // the three views agree.
    QStringList Written(Fixture& e, const View& before, const View* after, const QStringList& refusals) {
        QStringList lines;
        for (const QString& refusal : refusals)
            lines << QStringLiteral("taken, though refused: ") + refusal;
        lines << WalkExpectation::Check(m_Expect, e.stations.Item(m_Key));
        lines << Agree(e, before, after);
        return lines;
    }

    std::optional<Failure> Update(Fixture& e, int number) {
        cRecordForm& f = e.form();
        // Pressing the button leaves the focused box first.
        f.cmdSave->setFocus(Qt::MouseFocusReason);
        LeaveFrequency(m_Expect);
        const View before = TakeStates(f);
        const QStringList refusals = ExpectedRefusals();
        const int beeps = e.ui.Beeps;
        const qsizetype messages = e.ui.Messages.size();
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        const QString where = QStringLiteral("Update %1").arg(number);
        // A write loads the record again: a form that still holds changes
        // did not write.
        if (e.ui.Beeps != beeps || f.Changed()) {
            std::optional<Failure> refused = Refused(e, where, messages, refusals);
            // The user takes the form back to the record and goes on.
            if (!refused) {
                QTest::mouseClick(f.cmdUndo, Qt::LeftButton);
                m_Expect.Start(e.stations.Item(m_Key));
                m_Progress.Loaded(TakeStates(f));
            }
            return refused;
        }
        const View after = TakeStates(f);
        const QStringList lines = Written(e, before, &after, refusals);
        if (!lines.isEmpty()) return Failure{where, lines};
        m_Progress.Loaded(after);
        m_Expect.Start(e.stations.Item(m_Key));
        m_Written = e.stations.Item(m_Key).StationToString(false);
        return std::nullopt;
    }

    // A form that cannot write what it shows says why and writes nothing;
    // the walk goes on.
    std::optional<Failure> Refused(Fixture& e, const QString& where, qsizetype messages,
                                   const QStringList& refusals) {
        QStringList lines;
        if (e.ui.Messages.size() == messages) lines << QStringLiteral("refused without a message");
        // A refusal is the walk's to expect, line by line: a value it made
        // invalid, or a rule of the editor's.
        else
            for (const QString& why :
                 Unexplained(e.ui.Messages.last(), RefusedCaptions(e.form()), Excuses(e.form())))
                lines << (refusals.isEmpty() ? QStringLiteral("refused, though every step is valid: ")
                                             : QStringLiteral("refused beside the refusals expected: ")) +
                             why;
        for (const QString& line : WalkExpectation::Check(m_Expect, e.stations.Item(m_Key), true))
            lines << QStringLiteral("refused, written all the same: ") + line;
        if (lines.isEmpty()) return std::nullopt;
        return Failure{where, lines};
    }

    // Undo shows the record as it stands.
    std::optional<Failure> Undone(Fixture& e) {
        const View form = TakeStates(e.form());
        const View reopened = Reopened(e.stations.Item(m_Key), Row(e) + 1);
        const QStringList lines = Differences(form, reopened, "form after Undo", "reopened");
        if (!lines.isEmpty()) return Failure{QStringLiteral("Undo"), lines};
        m_Progress.Loaded(form);
        return std::nullopt;
    }

    // Next or Previous, the save question answered as the action says:
    // Yes writes as OK does, No writes nothing; the record shown next
    // shows its boxes in their ordinary colours.
    std::optional<Failure> Move(Fixture& e, const Action& action) {
        cRecordForm& f = e.form();
        QPushButton* button = action.command == Command::Next ? f.cmdNext[0] : f.cmdPrevious[0];
        if (!button->isEnabled() || !button->isVisible()) return std::nullopt;
        const bool yes = action.step.value == QLatin1String("Yes");
        e.ui.Answers = {yes ? IUserInterface::Answer::Yes : IUserInterface::Answer::No};
        // By its key the focus stays where it is (but in the frequency,
        // whose leave the button's click gives).
        QWidget* focus = QApplication::focusWidget();
        // (A box typed into and not left holds its edit until the key
        // takes it: the form as it showed is compared after the button's
        // click alone.)
        const Step focused = FocusedControl(f, focus);
        const bool key = action.step.name == kByKey && focus && !qobject_cast<QLineEdit*>(focus) &&
                         !qobject_cast<QPlainTextEdit*>(focus) && !qobject_cast<QComboBox*>(focus) &&
                         Id(focused.name, focused.index) != m_EditingId;
        if (!key) button->setFocus(Qt::MouseFocusReason);
        LeaveFrequency(m_Expect);
        const View before = TakeStates(f);
        const QStringList refusals = ExpectedRefusals();
        const qsizetype messages = e.ui.Messages.size();
        if (key)
            QTest::keyClick(focus, action.command == Command::Next ? Qt::Key_PageDown : Qt::Key_PageUp);
        else
            QTest::mouseClick(button, Qt::LeftButton);
        const bool asked = e.ui.Answers.isEmpty();
        e.ui.Answers.clear();
        const QString where = Describe(action);
        const bool moved = e.window.Station() && e.window.Station()->Key() != m_Key;
        QStringList lines;
        if (asked && yes && !moved) {
            const std::optional<Failure> refused = Refused(e, where, messages, refusals);
            return refused;
        }
        if (asked && yes)
            lines << Written(e, before, nullptr, refusals);
        else
            for (const QString& line : WalkExpectation::Check(m_Expect, e.stations.Item(m_Key), true))
                lines << QStringLiteral("not saved, written all the same: ") + line;
        if (moved) {
            lines << Colours(f, *e.window.Station(), e.list->RowOfKey(e.window.Station()->Key()) + 1);
            if (lines.isEmpty()) Opened(e);
        }
        if (!lines.isEmpty()) return Failure{where, lines};
        return std::nullopt;
    }

    // Cancel after an Update: the record keeps what the Update wrote.
    std::optional<Failure> Cancelled(Fixture& e) {
        e.window.cmdCancel_Click();
        const QStringList lines = WalkExpectation::Check(m_Expect, e.stations.Item(m_Key), true);
        if (!lines.isEmpty()) return Failure{QStringLiteral("Cancel"), lines};
        return std::nullopt;
    }

    std::optional<Failure> Ok(Fixture& e, bool enter) {
        cRecordForm& f = e.form();
        QWidget* box = QApplication::focusWidget();
        if (!enter || !box) f.cmdOK->setFocus(Qt::MouseFocusReason);
        LeaveFrequency(m_Expect);
        const View before = TakeStates(f);
        const QStringList refusals = ExpectedRefusals();
        const qsizetype messages = e.ui.Messages.size();
        if (enter && box)
            QTest::keyClick(box, Qt::Key_Return);
        else
            QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        if (e.window.isVisible()) {
            std::optional<Failure> failure = Refused(e, QStringLiteral("OK"), messages, refusals);
            e.window.cmdCancel_Click();
            return failure;
        }
        // Enter commits the box as OK runs: the form as it then showed.
        const QStringList lines = Written(e, enter && box ? TakeStates(f) : before, nullptr, refusals);
        if (!lines.isEmpty()) return Failure{QStringLiteral("OK"), lines};
        return std::nullopt;
    }

    // After the walk: the other records of the list are as they were, and
    // the next record opened shows its boxes in their ordinary colours.
    std::optional<Failure> Closing(Fixture& e) {
        if (e.window.isVisible()) e.window.cmdCancel_Click();
        QStringList lines = OthersUnchanged(e.stations, m_List, m_Edited);
        lines << ColoursOnOpening(e, (e.list->RowOfKey(m_Key) + 1) % e.list->RowCount());
        if (!lines.isEmpty()) return Failure{QStringLiteral("the next record opened"), lines};
        return std::nullopt;
    }

    QString m_Key;
    const cBCStation* m_Record = nullptr; // the record the form shows
    // The record as the form last wrote or loaded it.
    QString m_Written;
    Progress m_Progress;
    Expectation m_Expect;
    Expectation m_Source; // the record copied from, as the walk expects its boxes
    View m_SourceLoaded;  // its form as loaded
    // Ctrl+K gave the copy (not Ctrl+J); a copy taken on the edited record.
    bool m_CopyAll = false, m_CopiedHere = false;
    // The steps on the edited record whose values are finer than the file.
    std::vector<Step> m_RecordFiner;
    // The box typed last, while the focus stays in it, and the record as
    // the walk expected it before that typing with the text the box showed.
    QString m_TypedId;
    QString m_EditingId; // the same, for the step being taken
    std::pair<Expectation, QString> m_BeforeTyped;
    // The walk's newest choices: a source with countries, one of them
    // chosen again; a refused text the copy carries.
    std::mt19937 m_Newest;
    bool m_SameCountries = false;
    std::optional<Step> m_RefusedCopy;
    // The controls the last paste must name (a field it empties beside its
    // lines, one a link of a pasted field changes).
    QStringList m_PasteNames;
    // The last Ctrl+J paste gave a type or a status, and an Operational line.
    bool m_LinksPasted = false;
    std::optional<QString> m_OperationalPasted;
    std::map<QString, std::pair<WalkExpectation::Image, QString>> m_List;
    std::set<QString> m_Edited;
    std::deque<Action> m_Pending;
    // The controls (by id: one height box, not all 36) whose values the
    // views compare in the record alone, since the record shown was opened.
    // Per record, the controls that show a value finer than the station file keeps.
    std::map<QString, QStringList> m_FinerOf;
    QStringList& Finer() { return m_FinerOf[m_Key]; }
    // The source's steps whose values the views compare in the record alone,
    // once a paste carries them.
    std::vector<Step> m_SourceFiner;
    // The control the focus rested in at the copy (none: no name).
    Step m_CopyFocus;
    std::optional<Failure> m_CopyFailure; // Ctrl+J carried what it must not
    // The form moved the focus last, at the copy.
    bool m_FormFocus = false;
    // The step chosen is the walk's last.
    bool m_Last = false;
    std::mt19937 m_More;
    std::mt19937 m_Typing;
    // The choices of the steps after the rules of the marks and the typed
    // values (a generator of their own, so that the walks keep the others).
    std::mt19937 m_Further;
    // The steps that reach the marks of the focus and the fills (a
    // generator of their own, so that the walks keep the others).
    std::mt19937 m_Newer;
    // The steps that reach the rules' values brought back, values outside
    // their boxes' ranges and seconds carried into the next minute (a
    // generator of their own).
    std::mt19937 m_Latest;
};

// --- the batch form ---

bool PropertyKey(const QString& key) {
    return !key.endsWith(QLatin1String(" Enabled")) && !key.endsWith(QLatin1String(" Shown"));
}

// The boxes of one coordinate, which the batch form writes together.
bool SameCoordinate(const QString& a, const QString& b) {
    const auto family = [](const QString& name) {
        return name == QLatin1String("txtNGR") ? 0
               : kLatitude.contains(name)      ? 1
               : kLongitude.contains(name)     ? 2
                                               : 0;
    };
    return family(a) != 0 && family(a) == family(b);
}

// What a batch step typed, picked, chose or clicked, as the step itself
// records it (not as the form shows it at OK).
struct BatchEntry {
    Step step;
    QString value; // the text typed or picked, a code, a check box's state after the click
};

// Why the walk expects the batch form to refuse OK: the invalid values it
// made, and the editor's own refusal rules that apply.
struct BatchVerdict {
    QStringList invalid; // values made invalid on purpose
    QStringList rules;   // refusals that are the editor's rule
};

// The last entry of each control, the remarks as typed in turn.
struct BatchSteps {
    std::map<QString, BatchEntry> last; // control id -> its last entry
    QString remarks;
    bool remarksTyped = false;
    std::map<QString, int> option; // option group -> the index clicked last
    bool channelLast = false;      // a channel set the frequency last (every channel lies outside FM)
    bool gridReference = false;    // a grid reference filled every position box
    // The state the operational box ends in (0 clear, 1 ticked, 2 the blank
    // state): its ticks and the links of the statuses and the in-use date.
    int operational = 2;
};

BatchSteps Collect(const std::vector<BatchEntry>& entries) {
    BatchSteps steps;
    // What the frequency and bandwidth boxes hold, as numbers (0: none).
    double frequencyBox = 0, bandwidthBox = 0;
    bool dated = false;
    for (const BatchEntry& e : entries) {
        const QString id = Id(e.step.name, e.step.index);
        const double number = Typed(e.value == kEmptied ? QString() : e.value).value_or(0);
        if (e.step.name == QLatin1String("txtFrequency")) {
            steps.channelLast = false;
            frequencyBox = number;
        }
        if (e.step.name == QLatin1String("txtBandwidth")) bandwidthBox = number;
        // A channel fills the frequency box, and the bandwidth box where
        // it followed the band, as the single editor's channel does.
        if (e.step.name == QLatin1String("txtChannel")) {
            bool uhfNumber = false;
            const double frequency = mChannels::Channel2Frequency(e.value, &uhfNumber);
            if (!(frequency > 0)) continue;
            const std::optional<double> before = BandDefault(frequencyBox);
            const std::optional<double> band =
                uhfNumber ? std::optional<double>(8000) : BandDefault(frequency);
            const bool follows = !(bandwidthBox > 0) || (before && bandwidthBox == *before);
            if (follows && band && *band != bandwidthBox) {
                const QString text = QString::number(*band, 'g', 15);
                steps.last[QStringLiteral("txtBandwidth")] = {{QStringLiteral("txtBandwidth"), -1, text},
                                                              text};
                bandwidthBox = *band;
            }
            const QString text = QString::number(frequency, 'g', 15);
            steps.last[QStringLiteral("txtFrequency")] = {{QStringLiteral("txtFrequency"), -1, text}, text};
            frequencyBox = frequency;
            steps.channelLast = true;
            continue;
        }
        // The operational box: a tick sets it, a status clicked gives it
        // that status's state, a date given where the picker showed none
        // ticks it.
        if (e.step.name == QLatin1String("chkOperational")) steps.operational = e.value.toInt();
        if (e.step.name == QLatin1String("optStatus"))
            steps.operational = OperationalForStatus(e.step.index).toInt();
        if (e.step.name == QLatin1String("dtInUse") && !std::exchange(dated, true)) steps.operational = 1;
        // A grid reference fills every position box anew: only a box typed
        // after it holds what was typed.
        if (e.step.name == QLatin1String("txtNGR")) {
            steps.gridReference = true;
            for (auto it = steps.last.begin(); it != steps.last.end();)
                it = PositionBox(it->second.step.name) >= 0 ? steps.last.erase(it) : std::next(it);
        }
        // A polarisation chosen greys and empties the plane it leaves out:
        // its power and the pattern entered for it go, and a polarisation
        // that brings the plane back brings no pattern (the one rule of both
        // forms: a chosen polarisation drops the user's pattern of a plane
        // it leaves out).
        if (e.step.name == QLatin1String("txtPolarisation")) {
            const int to = cBCStation::StringToPolarisation(e.value);
            for (const auto& [power, plot, keeps] :
                 {std::tuple{"txtERPH", "plotHRPH", WalkExpectation::KeepsH(to)},
                  std::tuple{"txtERPV", "plotHRPV", WalkExpectation::KeepsV(to)}}) {
                if (keeps) continue;
                steps.last.erase(QLatin1String(power));
                steps.last.erase(QLatin1String(plot));
            }
        }
        if (e.step.name == QLatin1String("txtComments")) {
            steps.remarks += e.value;
            steps.remarksTyped = true;
        } else if (Entries().at(e.step.name).way == Way::Option) {
            steps.option[e.step.name] = e.step.index;
        } else {
            steps.last[id] = e;
        }
    }
    return steps;
}

// The value a batch entry leaves in its control; empty for the blank state.
QString Entered(const BatchSteps& steps, const QString& id) {
    const auto it = steps.last.find(id);
    if (it == steps.last.end()) return QString();
    return it->second.value == kEmptied ? QString() : it->second.value;
}

// A coordinate's boxes as the steps left them: nothing, its value, or why
// the form refuses it.
struct Coordinate {
    bool entered = false;
    std::optional<double> value;
    QString problem;
};

Coordinate CoordinateOf(const BatchSteps& steps, const QStringList& boxes, const QString& letters) {
    Coordinate c;
    const QString deg = Entered(steps, boxes[1]), min = Entered(steps, boxes[2]),
                  sec = Entered(steps, boxes[3]), h = Entered(steps, boxes[4]).trimmed();
    c.entered =
        !deg.trimmed().isEmpty() || !min.trimmed().isEmpty() || !sec.trimmed().isEmpty() || !h.isEmpty();
    if (!c.entered) return c;
    if (deg.trimmed().isEmpty()) {
        c.problem = QStringLiteral("a position without its degrees");
        return c;
    }
    if (h.size() != 1 || !letters.contains(h)) {
        c.problem = QStringLiteral("a position without its hemisphere");
        return c;
    }
    const double v = deg.toDouble() + min.toDouble() / 60 + sec.toDouble() / 3600;
    c.value = h == letters.right(1) ? -v : v;
    return c;
}

// The walk's batch write of one record, from the steps and the record's own
// fields: a control the steps left filled writes its field as the single
// editor's rules have it; the form's state at OK plays no part. The plan
// reference has a rule of its own (Run).
// The controls the batch form hides at OK for the frequency the steps left:
// none typed shows neither the plan codes nor the aeronautical values, the
// FM band no plan codes, a GE06 band (every channel's) neither the
// aeronautical values nor the custom flags, another frequency (108.1 MHz)
// neither the plan codes nor the aeronautical values nor the custom flags.
// A hidden control writes nothing.
QStringList HiddenAtOk(const BatchSteps& steps) {
    const QString frequency = Entered(steps, QStringLiteral("txtFrequency"));
    if (steps.channelLast) return kAeronautical + kCustomFlags;
    if (frequency.isEmpty()) return kGe06Codes + kAeronautical;
    if (WalkExpectation::InFmBand(frequency.toDouble())) return kGe06Codes;
    if (InGe06Band(frequency.toDouble())) return kAeronautical + kCustomFlags;
    return kGe06Codes + kAeronautical + kCustomFlags;
}

void ExpectBatch(Expectation& x, const cBCStation& before, const BatchSteps& steps, BatchVerdict& verdict) {
    const auto invalid = [&](const QString& id, const char* why) {
        verdict.invalid << id + QStringLiteral(" (") + QLatin1String(why) + u')';
    };
    const QStringList hidden = HiddenAtOk(steps);
    for (const auto& [id, entry] : steps.last) {
        const QString& n = entry.step.name;
        if (hidden.contains(n)) continue;
        const int index = entry.step.index;
        const QString value = entry.value == kEmptied ? QString() : entry.value;
        if (kTextTags().count(n)) {
            if (value.isEmpty()) continue;
            if (!WalkExpectation::FileHolds(value, false))
                invalid(id, "the station file cannot hold the text");
            else
                x.Set(kTextTags().at(n), WalkExpectation::Text(value));
        } else if (kNumberBoxes().count(n) || n == QLatin1String("txtEffHgt")) {
            if (value.trimmed().isEmpty()) continue;
            const bool height = n == QLatin1String("txtEffHgt");
            const NumberBox box = height ? NumberBox{"HTA", -450, 10000, true} : kNumberBoxes().at(n);
            const std::optional<double> v = Typed(value);
            // An aeronautical value of 0 or less is none.
            if (!v || !box.Takes(*v) || (kAeronautical.contains(n) && !(*v > 0)))
                invalid(id, "a number out of the box's range, or none");
            else
                x.SetNumber(height ? ListTag("HTA", index) : QLatin1String(box.tag), *v);
        } else if (n == QLatin1String("txtFrequency")) {
            if (TypingWalks() && !value.trimmed().isEmpty() && !Typed(value) && !steps.channelLast)
                invalid(id, "a frequency that is no number");
            if (const std::optional<double> v = Typed(value)) x.SetNumber(QStringLiteral("FRQ"), *v);
            if (x.base.at(QStringLiteral("BAN")).isEmpty()) x.Follow(QStringLiteral("BAN"));
        } else if (kTriStates().count(n)) {
            // A click cycles through undecided, which writes nothing. (The
            // operational box follows the links as well: below.)
            if (n != QLatin1String("chkOperational") &&
                (value == QLatin1String("0") || value == QLatin1String("1")))
                x.Set(kTriStates().at(n), value);
        } else if (n == QLatin1String("chkDelete")) {
            x.Set(QStringLiteral("DEL"),
                  value == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1"));
        } else if (kCodeBoxes().count(n)) {
            if (!value.isEmpty()) x.Set(kCodeBoxes().at(n), value);
        } else if (n == QLatin1String("txtAdminCountry")) {
            if (!value.trimmed().isEmpty())
                x.Set(index == 0 ? QStringLiteral("ADM") : QStringLiteral("CTY"), value.trimmed());
        } else if (n == QLatin1String("txtCoordination")) {
            // A record keeps its own countries and holds those named.
            const QString code = value.left(3).trimmed().toUpper();
            if (!code.isEmpty()) x.countriesNamed.insert(code);
        } else if (n == QLatin1String("txtNGR")) {
            x.Follow(QStringLiteral("LAM"));
            x.Follow(QStringLiteral("PHI"));
        } else if (n == QLatin1String("dtInUse")) {
            // The date the picker shows after the steps.
            x.Set(QStringLiteral("IUD"), value);
        } else {
            static const std::map<QString, QStringList> followers{
                {QStringLiteral("dtEntry"), {QStringLiteral("DAT")}},
                {QStringLiteral("picColour"), {QStringLiteral("COL")}},
            };
            if (followers.count(n))
                for (const QString& tag : followers.at(n))
                    x.Follow(tag);
        }
    }
    if (steps.remarksTyped) {
        if (!WalkExpectation::FileHolds(steps.remarks, true))
            invalid(QStringLiteral("txtComments"), "the station file cannot hold the remarks");
        else
            x.Set(QStringLiteral("REM"), WalkExpectation::Text(steps.remarks));
    }
    // The operational box as its ticks and links left it; the blank state
    // writes nothing. A type changes the type alone: each record keeps its
    // status.
    if (steps.operational == 0 || steps.operational == 1)
        x.Set(QStringLiteral("OPR"), QString::number(steps.operational));
    // A type in use or licensed greys the statuses of a plan (2, 5, 6, 7):
    // a status chosen before and greyed so is not written, the records
    // keep theirs (the form's rule for greyed options).
    const auto type = steps.option.find(QStringLiteral("optType"));
    const bool planStatusesGreyed =
        type != steps.option.end() && (type->second == srtInUse || type->second == srtLicensed);
    for (const auto& [group, index] : steps.option) {
        const bool status = group == QLatin1String("optStatus");
        if (status && planStatusesGreyed && (index == 2 || index == 5 || index == 6 || index == 7)) continue;
        x.Set(status ? QStringLiteral("STA") : QStringLiteral("TYP"), QString::number(index));
    }

    // A coordinate goes whole; over a record without a position, one
    // coordinate alone would leave half a position: the form refuses OK or
    // leaves the record out, and says so.
    Coordinate lat = CoordinateOf(steps, kLatitude, QStringLiteral("NS"));
    Coordinate lon = CoordinateOf(steps, kLongitude, QStringLiteral("EW"));
    // A grid reference fills both coordinates: they follow it, unless a
    // degrees or hemisphere box was emptied after it.
    if (steps.gridReference)
        for (const auto& [c, boxes] : {std::pair{&lat, &kLatitude}, std::pair{&lon, &kLongitude}}) {
            *c = Coordinate{};
            const auto emptied = [&](const QString& id) {
                const auto it = steps.last.find(id);
                return it != steps.last.end() && Entered(steps, id).trimmed().isEmpty();
            };
            if (emptied((*boxes)[1]))
                c->problem = QStringLiteral("a position without its degrees");
            else if (emptied((*boxes)[4]))
                c->problem = QStringLiteral("a position without its hemisphere");
        }
    for (const auto& [c, name] : {std::pair{&lat, "txtLatDeg"}, std::pair{&lon, "txtLonDeg"}})
        if (!c->problem.isEmpty()) invalid(QLatin1String(name), qPrintable(c->problem));
    const bool positioned =
        !x.base.at(QStringLiteral("LAM")).isEmpty() && !x.base.at(QStringLiteral("PHI")).isEmpty();
    if (!positioned && bool(lat.value) != bool(lon.value))
        verdict.rules << QStringLiteral("half a position over a record without one");
    else {
        if (lat.value) x.SetNumber(QStringLiteral("LAM"), *lat.value);
        if (lon.value) x.SetNumber(QStringLiteral("PHI"), *lon.value);
    }

    // A text that is no number, in a position or power box, is refused as
    // typed (a box typed before a grid reference holds the reference's); a plane box
    // so filled makes a total beside it refused as well (plane powers that
    // are numbers are judged by their sum, below).
    if (TypingWalks()) {
        for (const QString& box :
             {QStringLiteral("txtLatDeg"), QStringLiteral("txtLatMin"), QStringLiteral("txtLatSec"),
              QStringLiteral("txtLonDeg"), QStringLiteral("txtLonMin"), QStringLiteral("txtLonSec"),
              QStringLiteral("txtERPH"), QStringLiteral("txtERPV"), QStringLiteral("txtTotalERP")})
            if (const QString v = Entered(steps, box);
                !v.trimmed().isEmpty() && !Typed(v) && !hidden.contains(box))
                invalid(box, "a text that is no number");
        const auto noNumber = [&](const QString& box) {
            const QString v = Entered(steps, box);
            return !v.trimmed().isEmpty() && !Typed(v) && !hidden.contains(box);
        };
        const bool planeText = noNumber(QStringLiteral("txtERPH")) || noNumber(QStringLiteral("txtERPV"));
        if (planeText && !Entered(steps, QStringLiteral("txtTotalERP")).trimmed().isEmpty())
            invalid(QStringLiteral("txtTotalERP"), "a total beside plane powers that do not sum to it");
    }

    // The powers, by the walk's own rules.
    WalkExpectation::PowerSteps power;
    const QString polarisation = Entered(steps, QStringLiteral("txtPolarisation"));
    if (!polarisation.isEmpty()) power.polarisation = cBCStation::StringToPolarisation(polarisation);
    const auto dBkW = [&](const char* name) -> std::optional<double> {
        // A typed power goes in as typed, in full.
        const std::optional<double> v = Typed(Entered(steps, QLatin1String(name)));
        if (!v) return std::nullopt;
        return InDBkW(*v);
    };
    power.total = dBkW("txtTotalERP");
    power.h = dBkW("txtERPH");
    power.v = dBkW("txtERPV");
    // A polarisation picked greys the plane it leaves out: a power typed
    // there is not written.
    if (power.polarisation && !WalkExpectation::KeepsH(*power.polarisation)) power.h.reset();
    if (power.polarisation && !WalkExpectation::KeepsV(*power.polarisation)) power.v.reset();
    if (power.total && (power.h || power.v)) {
        // A total goes with plane powers only as their sum, by the record's
        // rule (the sum in tenths within half a tenth of it).
        const bool sum = power.h && power.v && WalkExpectation::SumHolds(*power.h, *power.v, *power.total);
        if (!sum) invalid(QStringLiteral("txtTotalERP"), "a total beside plane powers that do not sum to it");
        power.total.reset();
    }
    const int to = power.polarisation.value_or(before.Polarisation());
    if (power.Any()) {
        const WalkExpectation::Powers p = WalkExpectation::BatchPowers(before, power);
        if (!p.needs.isEmpty())
            verdict.rules << QStringLiteral("typed planes leave a record without its %1 power").arg(p.needs);
        if (p.shiftFrom) {
            x.Follow(QStringLiteral("RPH"));
            x.Follow(QStringLiteral("RPV"));
            x.shiftFrom = p.shiftFrom;
        } else {
            x.Set(QStringLiteral("RPH"), p.h);
            x.Set(QStringLiteral("RPV"), p.v);
        }
        if (p.keptTakesTotal) {
            x.Follow(WalkExpectation::KeepsH(to) ? QStringLiteral("RPH") : QStringLiteral("RPV"));
            x.sumCheck = true;
        }
        for (const auto& [tag, value, keeps] :
             {std::tuple{QStringLiteral("RPH"), p.h, WalkExpectation::KeepsH(to)},
              std::tuple{QStringLiteral("RPV"), p.v, WalkExpectation::KeepsV(to)}})
            if (keeps && value.isEmpty() && !p.keptMayHold.isEmpty())
                x.OneOf(tag, QStringLiteral("|") + p.keptMayHold);
        x.Set(QStringLiteral("ERP"), p.total);
        x.totalSummed = p.summed;
        if (power.polarisation) x.Set(QStringLiteral("POL"), QString::number(to));
    }
    // Patterns go to the records whose polarisation keeps their plane; a
    // plane a written polarisation leaves out loses its pattern. An emptied
    // list is the blank state; a single point is refused, as the single
    // editor refuses it.
    for (const auto& [name, list, keeps] : {std::tuple{"plotHRPH", "HHP", WalkExpectation::KeepsH(to)},
                                            std::tuple{"plotHRPV", "VHP", WalkExpectation::KeepsV(to)}}) {
        const QString kind = Entered(steps, QLatin1String(name));
        if (BadPatternLines(kind))
            invalid(QLatin1String(name), "a pattern line that cannot be read, or a loss outside 0 to 99 dB");
        else if (kind == QLatin1String("partial"))
            invalid(QLatin1String(name), "a pattern with gaps");
        else if (kind == QLatin1String("one"))
            invalid(QLatin1String(name), "a single point, which is no pattern");
        else if (!kind.isEmpty() && keeps) {
            x.Set(QLatin1String(list), QStringLiteral("whole"));
            for (int k = 0; k < 36; ++k)
                x.SetNumber(ListTag(list, k), PatternLoss(kind, k));
        }
        if (!keeps && power.polarisation) {
            x.Set(QLatin1String(list), QStringLiteral("none"));
            for (int k = 0; k < 36; ++k)
                x.Set(ListTag(list, k), QStringLiteral("0"));
        }
    }
    // The custom flags are written only to a record that ends in the FM band.
    if (steps.channelLast || !WalkExpectation::InFmBand(x.Expected(QStringLiteral("FRQ")).toDouble()))
        for (const QString& tag : {QStringLiteral("CB1"), QStringLiteral("CB2")})
            if (x.typed.count(tag)) x.Set(tag, x.base.at(tag));
    if (std::any_of(steps.last.begin(), steps.last.end(), [](const auto& e) {
            return e.second.step.name == QLatin1String("txtEffHgt") && !e.second.value.trimmed().isEmpty() &&
                   e.second.value != kEmptied;
        }))
        HeightsFollow(x);
}

// The captions of the batch form's lines for the values the walk made
// invalid ("id (why)"): a coordinate without its degrees or hemisphere is
// refused by its name.
QStringList InvalidCaptions(const cRecordForm& f, const QStringList& invalid) {
    QStringList captions;
    for (const QString& entry : invalid) {
        const QString id = entry.section(QStringLiteral(" ("), 0, 0);
        if (entry.contains(QLatin1String("(a position without")))
            captions << (id == QLatin1String("txtLatDeg") ? QStringLiteral("Latitude")
                                                          : QStringLiteral("Longitude"));
        else
            captions << CaptionOf(f, id);
    }
    return captions;
}

// The batch form's lines of the editor's rules the walk expects.
std::vector<Excuse> BatchExcuses(const QStringList& rules) {
    std::vector<Excuse> excuses;
    for (const QString& rule : rules) {
        if (rule.contains(QLatin1String("half a position")))
            excuses.push_back([](const QString& line) {
                return line.startsWith(QStringLiteral("Position: ")) &&
                       line.contains(QLatin1String("half a position"));
            });
        if (rule.contains(QLatin1String("typed planes leave")))
            excuses.push_back([](const QString& line) {
                return line.startsWith(QStringLiteral("Polarisation: ")) &&
                       line.contains(QLatin1String("highlighted records would be left without the"));
            });
    }
    return excuses;
}

// What a batch step gave its control, recorded right after the step.
QString Recorded(Fixture& e, const Step& step) {
    cRecordForm& f = e.form();
    QWidget* control = Control(f, step.name, step.index);
    switch (Entries().at(step.name).way) {
    case Way::Memo:
        return step.value.isEmpty() ? QStringLiteral(" and more") : step.value;
    case Way::Pick:
        if (step.name == QLatin1String("txtPolarisation") || !step.value.isEmpty())
            return step.value.endsWith(kNoPower) ? step.value.chopped(1)
                   : step.name == QLatin1String("txtPolarisation")
                       ? step.value
                       : Picked(step, static_cast<QLineEdit*>(control));
        return static_cast<QLineEdit*>(control)->text();
    case Way::Choose:
        return step.value.isEmpty() ? mPickLists::GetComboCode(static_cast<QComboBox*>(control)) : step.value;
    case Way::Tick:
        return QString::number(cRecordForm::TriState(static_cast<QCheckBox*>(control)));
    case Way::Pattern:
        return step.value.isEmpty() ? QStringLiteral("whole") : step.value;
    case Way::Date:
        return static_cast<ctlDatePicker*>(control)->DateText();
    default:
        return step.value;
    }
}

// The single editor over a record a batch wrote: OK without a change closes
// without a refusal and writes nothing.
QStringList SingleEditorTakes(Fixture& e, int row) {
    const cBCStation& station = *e.stations.ItemPointer(row + 1);
    const WalkExpectation::Image image = WalkExpectation::Of(station);
    const QString stamp = WalkExpectation::Stamp(station);
    const qsizetype messages = e.ui.Messages.size();
    e.Open(e.stations, *e.list, row);
    e.form().cmdOK->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(e.form().cmdOK, Qt::LeftButton);
    QStringList lines;
    const QString where = QStringLiteral("record %1 in the single editor: ").arg(row + 1);
    if (e.window.isVisible()) {
        lines << where + QStringLiteral("OK refused: ") +
                     (e.ui.Messages.size() > messages ? e.ui.Messages.last()
                                                      : QStringLiteral("(no message)"));
        e.window.cmdCancel_Click();
    }
    const WalkExpectation::Image now = WalkExpectation::Of(station);
    for (const auto& [tag, value] : now)
        if (!WalkExpectation::Same(tag, image.at(tag), value))
            lines << where + QStringLiteral("%1: \"%2\" written as \"%3\"").arg(tag, image.at(tag), value);
    if (WalkExpectation::Stamp(station) != stamp) lines << where + QStringLiteral("stamped");
    return lines;
}

class BatchWalk : Walker {
public:
    BatchWalk(Walk& walk, std::mt19937* generator) : Walker(walk, generator) {}

    std::optional<Failure> Run(int count) {
        if (m_Generator) Prepare();
        // The batch form of a window that has not yet been used.
        if (m_Walk.fresh) SharedWindow() = std::make_unique<frmRecord>();
        Fixture e;
        AddWalkRecords(e);
        const auto list = ListImage(e.stations);
        std::map<int, std::unique_ptr<cBCStation>> originals;
        for (int r : m_Walk.records)
            originals[r] = e.stations.ItemPointer(r + 1)->Clone();
        std::map<int, WalkExpectation::Image> images;
        for (int r : m_Walk.records)
            images[r] = WalkExpectation::Of(*e.stations.ItemPointer(r + 1));
        cRecordForm& f = e.form();
        f.LoadRecord(*e.stations.ItemPointer(1), 1);
        Viewer()->Form().LoadRecord(*e.stations.ItemPointer(1), 1);
        const PowerUnit unit(m_Walk.powerUnit);
        std::map<int, View> before;
        for (int r : m_Walk.records)
            before[r] = Reopened(*e.stations.ItemPointer(r + 1), r + 1);
        e.list->SetAllHighlighted(false);
        for (int r : m_Walk.records)
            e.list->SetHighlighted(r, true);

        View blank, shown;
        bool refused = false;
        std::vector<BatchEntry> entries;
        frmRecord::SetDisplayRunner([&](frmRecord& w) {
            w.show();
            w.activateWindow();
            QApplication::setActiveWindow(&w);
            blank = TakeStates(f);
            std::vector<Action> ran;
            const std::vector<Action> planned = m_Walk.actions;
            const int steps = m_Generator ? count : int(planned.size());
            // The wider walks' choices come from a generator of their own, so
            // that the walks of the CI seeds keep the other choices they had.
            m_More.seed(m_Walk.seed * 2654435761u + 54321u);
            m_Typing.seed(m_Walk.seed * 2654435761u + 777u);
            m_Further.seed(m_Walk.seed * 2654435761u + 4242u);
            bool focusRests = false;
            for (int i = 0; i < steps; ++i) {
                std::vector<Action> actions = m_Generator ? Choose(f) : std::vector{planned[std::size_t(i)]};
                if (m_Generator && WiderWalks()) Widen(f, actions, i + 1 == steps, ran);
                if (m_Generator && TypingWalks()) Typing(actions);
                if (m_Generator && WiderWalks()) Further(f, actions);
                for (const Action& action : actions) {
                    Step step = action.step;
                    if (!NotShownReason(f, step.name, step.index).isEmpty()) continue;
                    // The focus put into a box without a change, left there
                    // for OK.
                    focusRests = step.value == kFocusOnly;
                    if (focusRests) {
                        QTest::mouseClick(Control(f, step.name, step.index), Qt::LeftButton);
                        ran.push_back(action);
                        continue;
                    }
                    NamePick(f, step);
                    // The text typed, named before it is typed.
                    if (step.value.isEmpty() && Entries().at(step.name).way == Way::Type)
                        step.value = NewText(
                            step.name, static_cast<QLineEdit*>(Control(f, step.name, step.index))->text());
                    QString why;
                    // A value typed, then Home and Delete: the box holds it
                    // without its first character.
                    Step typed = step;
                    if (step.value.startsWith(kThenDelete)) typed.value.remove(0, 1);
                    if (SetNewValue(e, step.name, step.index, why, typed.value)) {
                        if (typed.value != step.value) {
                            QWidget* box = Control(f, step.name, step.index);
                            QTest::keyClick(box, Qt::Key_Home);
                            QTest::keyClick(box, Qt::Key_Delete);
                            typed.value = typed.value.size() > 1 ? typed.value.mid(1) : kEmptied;
                        }
                        ran.push_back({action.command, step});
                        entries.push_back({typed, Recorded(e, typed)});
                    }
                    // An answer no box asked for (a plan reference refused
                    // with a message) is not left for the next step.
                    e.ui.Inputs.clear();
                }
            }
            m_Walk.actions = ran;
            // OK takes a box the focus rests in as it stands.
            if (!focusRests) f.cmdOK->setFocus(Qt::MouseFocusReason);
            shown = TakeStates(f);
            QTest::mouseClick(f.cmdOK, Qt::LeftButton);
            // A form that cannot write what it shows says so and stays open.
            if (w.isVisible()) {
                refused = true;
                w.cmdCancel_Click();
            }
        });
        const qsizetype messages = e.ui.Messages.size();
        const int counted = e.window.BatchUpdate(e.stations, e.list.get());
        frmRecord::SetDisplayRunner([](frmRecord& w) {
            w.show();
            w.activateWindow();
            QApplication::setActiveWindow(&w);
        });
        const QString message =
            e.ui.Messages.size() > messages ? e.ui.Messages.last() : QStringLiteral("(no message)");

        // What the walk expects of each record, from the steps alone.
        const BatchSteps steps = Collect(entries);
        const bool planReference = steps.last.count(kNoMatches) > 0;
        std::map<int, Expectation> expected;
        QStringList invalid, rules;
        std::set<int> halfPosition;
        for (int r : m_Walk.records) {
            Expectation& x = expected[r];
            x.Start(*originals[r]);
            x.control = QStringLiteral("batch");
            BatchVerdict verdict;
            ExpectBatch(x, *originals[r], steps, verdict);
            invalid << verdict.invalid;
            for (const QString& rule : verdict.rules) {
                rules << QStringLiteral("record %1: ").arg(r + 1) + rule;
                if (rule.startsWith(QLatin1String("half a position"))) halfPosition.insert(r);
            }
            // A plan reference goes to the records with matches; those
            // without keep theirs.
            if (planReference && originals[r]->DuplicateReferences().Count() > 0) {
                x.Follow(QStringLiteral("MRI"));
                x.Follow(QStringLiteral("MRC"));
            }
        }
        invalid.removeDuplicates();

        QStringList lines;
        std::set<QString> batchKeys;
        for (int r : m_Walk.records)
            batchKeys.insert(e.stations.ItemPointer(r + 1)->Key());
        // The other records stay as they were; the next record opened shows
        // its boxes in their ordinary colours.
        const auto closing = [&] {
            lines << OthersUnchanged(e.stations, list, batchKeys);
            lines << ColoursOnOpening(e, (m_Walk.records.back() + 1) % e.list->RowCount());
        };
        if (refused) {
            if (e.ui.Messages.size() == messages) lines << QStringLiteral("refused without a message");
            // A refusal is the walk's to expect, line by line: an invalid
            // value, or a rule of the editor's.
            else
                for (const QString& why :
                     Unexplained(message, InvalidCaptions(f, invalid), BatchExcuses(rules)))
                    lines << (invalid.isEmpty() && rules.isEmpty()
                                  ? QStringLiteral("refused, though every step is valid: ")
                                  : QStringLiteral("refused beside the refusals expected: ")) +
                                 why;
            for (int r : m_Walk.records)
                for (const QString& line :
                     WalkExpectation::Check(expected[r], *e.stations.ItemPointer(r + 1), true))
                    lines << QStringLiteral("record %1 refused, written all the same: ").arg(r + 1) + line;
            if (counted != 0) lines << QStringLiteral("counted %1").arg(counted);
            closing();
            if (lines.isEmpty()) return std::nullopt;
            return Failure{QStringLiteral("OK refused"), lines};
        }
        for (const QString& value : invalid)
            lines << QStringLiteral("taken, though invalid: ") + value;
        // Records left out say so.
        if (!halfPosition.empty() && e.ui.Messages.size() == messages)
            lines << QStringLiteral("LAM/PHI: records without a position left out without a message");
        // A plane power or pattern entered for a plane that some records'
        // polarisation leaves out: those records keep theirs (their
        // expectation), and the form says for how many.
        const auto said = [&](const QString& text) {
            for (qsizetype i = messages; i < e.ui.Messages.size(); ++i)
                if (e.ui.Messages[i].contains(text)) return true;
            return false;
        };
        const QString picked = Entered(steps, QStringLiteral("txtPolarisation"));
        for (const auto& [box, plot, horizontal] :
             {std::tuple{"txtERPH", "plotHRPH", true}, std::tuple{"txtERPV", "plotHRPV", false}}) {
            if (!Typed(Entered(steps, QLatin1String(box))) && Entered(steps, QLatin1String(plot)).isEmpty())
                continue;
            int leftOut = 0;
            for (int r : m_Walk.records) {
                const int to = picked.isEmpty() ? originals[r]->Polarisation()
                                                : cBCStation::StringToPolarisation(picked);
                leftOut += !(horizontal ? WalkExpectation::KeepsH(to) : WalkExpectation::KeepsV(to));
            }
            const QString count =
                QStringLiteral("%1 of the %2 highlighted records are %3")
                    .arg(leftOut)
                    .arg(m_Walk.records.size())
                    .arg(horizontal ? QStringLiteral("vertical") : QStringLiteral("horizontal"));
            if (leftOut > 0 && !said(count))
                lines << QStringLiteral("%1: entered for %2 records whose polarisation leaves the plane out, "
                                        "and no message says \"%3\"")
                             .arg(QLatin1String(horizontal ? "RPH" : "RPV"))
                             .arg(leftOut)
                             .arg(count);
        }

        // The controls the form showed as changed, for the views.
        std::set<QString> changed;
        for (const auto& [key, value] : shown.values)
            if (PropertyKey(key) && Value(blank, key) != value) changed.insert(key.section(u' ', 0, 0));
        QSet<QString> names;
        for (const QString& id : changed)
            names.insert(id.section(u'(', 0, 0));
        const auto derived = [&names](const QString& key) {
            return std::any_of(names.begin(), names.end(),
                               [&key](const QString& n) { return Derived(key, n); });
        };
        // A changed control shows itself what the form showed, unless
        // another changed control decides it (a coordinate's boxes go
        // together).
        const auto itself = [&](const QString& key) {
            const QString id = key.section(u' ', 0, 0);
            const QString name = ControlName(key);
            if (!PropertyKey(key) || !changed.count(id) || !Entries().at(name).settles.isEmpty() ||
                name == QLatin1String("txtCoordination"))
                return false;
            return std::none_of(names.begin(), names.end(), [&](const QString& other) {
                return other != name && !SameCoordinate(name, other) &&
                       (Entries().at(other).derived.contains(name) ||
                        Entries().at(other).settles.contains(name));
            });
        };
        bool total = false;
        for (const QString& n : names)
            total = total || n == QLatin1String("txtTotalERP") ||
                    Entries().at(n).derived.contains(QStringLiteral("txtTotalERP"));

        QStringList finer;
        for (const Action& a : m_Walk.actions)
            if (FinerThanTheFile(a.step)) finer << Id(a.step.name, a.step.index);
        // A plot left in its blank state (an emptied list) writes nothing:
        // the record shows its own.
        for (const char* plot : {"plotHRPH", "plotHRPV"}) {
            const QString kind = Entered(steps, QLatin1String(plot));
            if (steps.last.count(QLatin1String(plot)) && kind.isEmpty()) finer << QLatin1String(plot);
        }
        std::map<int, View> reopened;
        int stamped = 0;
        std::vector<int> written;
        for (int r : m_Walk.records) {
            const cBCStation& station = *e.stations.ItemPointer(r + 1);
            const bool stamp = station.LastModifiedBy() == QLatin1String("HOST\\editor");
            stamped += stamp;
            if (stamp) written.push_back(r);
            reopened[r] = Reopened(station, r + 1);
            const View& now = reopened[r];
            const QString where = QStringLiteral("record %1 ").arg(r + 1);
            // A record with an antenna beam width shows the reference envelope
            // over a pattern written to it (a rule of the load).
            const bool envelope = station.AntennaBeamWidth() > 0;
            for (const auto& [key, value] : now.values) {
                if (envelope && ControlName(key).startsWith(QLatin1String("plotHRP")) &&
                    changed.count(key.section(u' ', 0, 0)))
                    continue;
                if (!derived(key)) {
                    if (value != Value(before[r], key))
                        lines << where + QStringLiteral("%1: before \"%2\", reopened \"%3\"")
                                             .arg(key, Value(before[r], key), value);
                    continue;
                }
                if (!itself(key) || finer.contains(ControlName(key)) ||
                    finer.contains(key.section(u' ', 0, 0)) || halfPosition.count(r))
                    continue;
                const QString id = key.section(u' ', 0, 0);
                if (Value(now, id + QStringLiteral(" Enabled")) == QLatin1String("False")) continue;
                const QString expected = ControlName(key) == kNoMatches
                                             ? cRecordForm::PlanReferenceText(station, Value(shown, key))
                                             : Value(shown, key);
                // A number box shows the typed text; a record reopened, its
                // number ("120.0" and "120" alike).
                // The batch form keeps a typed number as typed, which the
                // record reopened shows in its box's decimals.
                const qsizetype point = value.indexOf(u'.');
                const QString decimals = point < 0
                                             ? QStringLiteral("0")
                                             : QStringLiteral("0.") + QString(value.size() - point - 1, u'0');
                const bool sameNumber =
                    (kNumberBoxes().count(ControlName(key)) ||
                     ControlName(key) == QLatin1String("txtFrequency") ||
                     PositionBox(ControlName(key)) >= 0 || ControlName(key) == QLatin1String("txtEffHgt") ||
                     ControlName(key) == QLatin1String("txtERPH") ||
                     ControlName(key) == QLatin1String("txtERPV") ||
                     ControlName(key) == QLatin1String("txtTotalERP")) &&
                    Typed(value) && Typed(expected) &&
                    (*Typed(value) == *Typed(expected) ||
                     mFormNumbers::Format(*Typed(expected), decimals) == value);
                if (value != expected && !sameNumber)
                    lines << where + QStringLiteral("%1: batch form \"%2\", reopened \"%3\"")
                                         .arg(key, expected, value);
            }
            if (total && !TotalDisagrees(now).isEmpty())
                lines << where + QStringLiteral("txtTotalERP Text: reopened ") + TotalDisagrees(now);
        }
        if (counted != stamped) lines << QStringLiteral("counted: %1, stamped %2").arg(counted).arg(stamped);

        // Each record against what the walk expects of it: a record is
        // stamped exactly when one of its fields changed.
        for (int r : m_Walk.records) {
            const cBCStation& station = *e.stations.ItemPointer(r + 1);
            const QString where = QStringLiteral("record %1 ").arg(r + 1);
            QStringList differences = WalkExpectation::Check(expected[r], station);
            // A record left out for its half position is left whole.
            if (halfPosition.count(r) && !differences.isEmpty() &&
                WalkExpectation::Check(expected[r], station, true).isEmpty())
                differences.clear();
            for (const QString& line : differences)
                lines << where + line;
            if (planReference && originals[r]->DuplicateReferences().Count() > 0 &&
                station.FrequencyPlanMasterRecord().isEmpty())
                lines << where + QStringLiteral("MRI: a plan reference entered, none written");
            // A mixed record holds both planes or neither.
            if (station.Polarisation() == bcpMixed &&
                WalkExpectation::Known(station.ERPH()) != WalkExpectation::Known(station.ERPV()))
                lines << where + QStringLiteral("RPH/RPV: mixed with one plane (H \"%1\", V \"%2\")")
                                     .arg(WalkExpectation::Number(station.ERPH()),
                                          WalkExpectation::Number(station.ERPV()));
        }
        if (planReference && e.ui.Messages.size() == messages &&
            std::any_of(m_Walk.records.begin(), m_Walk.records.end(),
                        [&](int r) { return originals[r]->DuplicateReferences().Count() == 0; }))
            lines << QStringLiteral("MRI: records without matches left out without a message");
        // The single editor takes every record the batch wrote as it stands.
        // (It needs a position: a record left without any is refused by
        // that rule, not by the batch.)
        for (int r : written)
            if (WalkExpectation::Known(e.stations.ItemPointer(r + 1)->Latitude()) ||
                WalkExpectation::Known(e.stations.ItemPointer(r + 1)->Longitude()))
                lines << SingleEditorTakes(e, r);
        closing();

        QTemporaryDir dir;
        cBCStations loaded;
        loaded.LoadStations(Saved(e.stations, dir.filePath(QStringLiteral("list.cvr"))), false);
        for (int r : m_Walk.records)
            for (const QString& line :
                 Differences(AsTheFileKeeps(reopened[r]),
                             AsTheFileKeeps(Reopened(loaded.Item(QStringLiteral("ID:%1").arg(r + 1)), r + 1)),
                             "reopened", "from the file", finer))
                lines << QStringLiteral("record %1 ").arg(r + 1) + line;
        if (lines.isEmpty()) return std::nullopt;
        return Failure{QStringLiteral("OK"), lines};
    }

private:
    // Three records: one that holds heights, often one without a stored
    // total, now and then one with matches, and any other; now and then the
    // form of a fresh window.
    void Prepare() {
        std::mt19937& g = *m_Generator;
        std::vector<int> heights, noTotal, matches;
        for (int k = 0; k < KindCount(); ++k) {
            const QLatin1String name = KindName(k);
            if (kHeightRecords.contains(name) ||
                name == QLatin1String("band edge with own aeronautical values") ||
                name == QLatin1String("heights under a higher maximum"))
                heights.push_back(k);
            if (name == QLatin1String("planes without a stored total") ||
                name == QLatin1String("mixed with only a total"))
                noTotal.push_back(k);
            if (name == QLatin1String("own colour and coordination") ||
                name == QLatin1String("south and west"))
                matches.push_back(k);
        }
        const int kinds = KindCount();
        std::vector<int> records{heights[g() % heights.size()]};
        const auto add = [&records](int r) {
            if (std::find(records.begin(), records.end(), r) == records.end()) records.push_back(r);
        };
        const auto kind = [](const char* name) {
            for (int k = 0; k < KindCount(); ++k)
                if (KindName(k) == QLatin1String(name)) return k;
            return 0;
        };
        if (g() % 2) add(kind(g() % 2 ? kHoldsV : kHoldsH));
        if (g() % 3 == 0) add(noTotal[g() % noTotal.size()]);
        if (g() % 4 == 0 && records.size() < 3) add(kind(kNoPosition));
        if (g() % 5 == 0 && records.size() < 3) add(matches[g() % matches.size()]);
        if (g() % 6 == 0 && records.size() < 3) add(kind(kUnnamed));
        while (records.size() < 3)
            add(int(g() % kinds));
        std::sort(records.begin(), records.end());
        m_Walk.records = records;
        m_Walk.powerUnit = g() % 3 == 0 ? 1 : 0;
        m_Walk.fresh = g() % 5 == 0;
    }

    // CORVADINE_WALKS_WIDER=1: a pattern list of one line ("0 3"); a
    // polarisation right after a typed list; the focus resting in a box
    // the walk did not edit, at OK (after the last step).
    void Widen(const cRecordForm& f, std::vector<Action>& actions, bool last,
               const std::vector<Action>& ran) {
        std::mt19937& g = m_More;
        const int roll = int(g() % 10);
        const auto typedList = std::find_if(actions.begin(), actions.end(), [](const Action& a) {
            return Entries().at(a.step.name).way == Way::Pattern && a.step.value != kEmptied;
        });
        if (roll == 0 && typedList == actions.end() && actions.size() == 1) {
            const QString plot = g() % 2 ? QStringLiteral("plotHRPH") : QStringLiteral("plotHRPV");
            if (NotShownReason(f, plot, -1).isEmpty())
                actions.push_back({Command::Set, {plot, -1, QStringLiteral("one")}});
        }
        const bool list = std::any_of(actions.begin(), actions.end(), [](const Action& a) {
            return Entries().at(a.step.name).way == Way::Pattern && a.step.value != kEmptied;
        });
        if (list && g() % 2 == 0) {
            static const QStringList items{QStringLiteral("Horizontal"), QStringLiteral("Vertical"),
                                           QStringLiteral("Mixed")};
            actions.push_back(
                {Command::Set, {QStringLiteral("txtPolarisation"), -1, items[int(g() % 3)] + kNoPower}});
        }
        if (last && g() % 4 == 0) {
            std::vector<Step> boxes;
            for (const QString& name :
                 QStringList{QStringLiteral("txtERPH"), QStringLiteral("txtERPV"),
                             QStringLiteral("txtTotalERP"), QStringLiteral("txtSiteAltitude"),
                             QStringLiteral("txtAntennaHeight"), QStringLiteral("txtFrequency"),
                             QStringLiteral("txtSiteName"), QStringLiteral("txtStationName"),
                             QStringLiteral("txtBandwidth"), QStringLiteral("txtEffHgt")})
                for (int index : Members(name))
                    if (NotShownReason(f, name, index).isEmpty()) boxes.push_back({name, index, kFocusOnly});
            // A box no step of the walk edited.
            std::erase_if(boxes, [&](const Step& box) {
                return std::any_of(ran.begin(), ran.end(),
                                   [&](const Action& a) {
                                       return a.step.name == box.name && a.step.index == box.index;
                                   }) ||
                       std::any_of(actions.begin(), actions.end(), [&](const Action& a) {
                           return a.step.name == box.name && a.step.index == box.index;
                       });
            });
            if (!boxes.empty()) actions.push_back({Command::Set, boxes[g() % boxes.size()]});
        }
    }

    // CORVADINE_WALKS_TYPING=1: now and then a text that is no number, a
    // power with more digits than its box shows, or a number written with
    // an exponent, in a number box.
    void Typing(std::vector<Action>& actions) {
        static const QStringList noNumbers{QStringLiteral("x"), QStringLiteral("-"), QStringLiteral(".")};
        for (Action& a : actions) {
            const QString& n = a.step.name;
            const bool power = n == QLatin1String("txtERPH") || n == QLatin1String("txtERPV") ||
                               n == QLatin1String("txtTotalERP");
            const bool number = power || n == QLatin1String("txtEffHgt") || kNumberBoxes().count(n) ||
                                n == QLatin1String("txtFrequency") ||
                                (PositionBox(n) >= 0 && PositionBox(n) % 4 != 3);
            if (!number) continue;
            const int roll = int(m_Typing() % 10);
            if (roll == 0) a.step.value = noNumbers[int(m_Typing() % noNumbers.size())];
            // A power box takes "-" here.
            if (roll == 0 && power && a.step.value == QLatin1String("x")) a.step.value = QStringLiteral("-");
            if (roll == 1 && power) a.step.value = QString::number(10 + int(m_Typing() % 10) + 0.35, 'f', 2);
            // The same number with an exponent.
            if (roll == 2 && Typed(a.step.value) && !a.step.value.contains(u'e'))
                a.step.value += QStringLiteral("e0");
        }
    }

    // The wider steps after the rules of the typed values (a generator of
    // their own, so that the walks keep the others): a value typed, then
    // Home and Delete; pattern lines that cannot be read or hold a loss
    // outside 0 to 99 dB; both planes with their sum typed in hundredths;
    // more digits in the degrees and minutes (leading zeros), the bandwidth
    // and the aeronautical values (decimals).
    void Further(const cRecordForm& f, std::vector<Action>& actions) {
        std::mt19937& g = m_Further;
        const int roll = int(g() % 16);
        if (roll == 0) {
            for (Action& a : actions)
                if (Entries().at(a.step.name).way == Way::Type && !a.step.value.isEmpty() &&
                    !a.step.value.startsWith(u'(') && a.step.value != kNudged) {
                    a.step.value.prepend(kThenDelete);
                    break;
                }
        } else if (roll == 1) {
            const QString plot = g() % 2 ? QStringLiteral("plotHRPH") : QStringLiteral("plotHRPV");
            const bool unread = g() % 2;
            if (NotShownReason(f, plot, -1).isEmpty())
                actions.push_back({Command::Set, {plot, -1, BadLines(unread, int(g() % 36))}});
        } else if (roll == 3) {
            // Both planes, and their sum typed in hundredths.
            const double h = int(g() % 200) / 10.0, v = int(g() % 200) / 10.0;
            const double offset = PowerOffset();
            actions.push_back(
                {Command::Set, {QStringLiteral("txtERPH"), -1, QString::number(h + offset, 'f', 1)}});
            actions.push_back(
                {Command::Set, {QStringLiteral("txtERPV"), -1, QString::number(v + offset, 'f', 1)}});
            actions.push_back({Command::Set,
                               {QStringLiteral("txtTotalERP"), -1,
                                QString::number(WalkExpectation::SumTenths(h, v) + offset, 'f', 2)}});
        } else if (roll == 2) {
            bool more = false;
            for (Action& a : actions)
                if (PositionBox(a.step.name) >= 0 && PositionBox(a.step.name) % 4 < 2 &&
                    !a.step.value.isEmpty() && Typed(a.step.value)) {
                    a.step.value.prepend(u'0');
                    more = true;
                }
            if (!more) {
                static const QStringList boxes = QStringList{QStringLiteral("txtBandwidth")} + kAeronautical;
                const QString box = boxes[int(g() % boxes.size())];
                actions.push_back({Command::Set,
                                   {box, -1,
                                    box == QLatin1String("txtBandwidth") ? QStringLiteral("250.25")
                                                                         : QStringLiteral("2.75")}});
            }
        }
    }

    std::mt19937 m_More;
    std::mt19937 m_Typing;
    std::mt19937 m_Further;

    // One control, or the four boxes of a coordinate at once, or Mixed with
    // a total, or a plan reference.
    std::vector<Action> Choose(const cRecordForm& f) {
        std::mt19937& g = *m_Generator;
        const int roll = int(g() % 20);
        if (roll == 0)
            return {
                {Command::Set, {QStringLiteral("txtPolarisation"), -1, QStringLiteral("Mixed") + kNoPower}},
                {Command::Set,
                 {QStringLiteral("txtTotalERP"), -1, QString::number(20 + PowerOffset(), 'f', 1)}}};
        if (roll == 1) return {{Command::Set, {kNoMatches, -1, QString::number(1 + g() % KindCount())}}};
        // A plane power, often over records whose polarisation leaves the
        // plane out.
        if (roll == 4)
            return {{Command::Set,
                     {g() % 2 ? QStringLiteral("txtERPH") : QStringLiteral("txtERPV"), -1,
                      QString::number(int(g() % 30) + PowerOffset(), 'f', 1)}}};
        // A polarisation alone.
        if (roll == 3) {
            const QStringList items{QStringLiteral("Horizontal"), QStringLiteral("Vertical"),
                                    QStringLiteral("Mixed")};
            return {{Command::Set, {QStringLiteral("txtPolarisation"), -1, items[int(g() % 3)] + kNoPower}}};
        }
        // A band crossing and back.
        if (roll == 2)
            return {{Command::Set, {QStringLiteral("txtFrequency"), -1, QStringLiteral("225.648")}},
                    {Command::Set, {QStringLiteral("txtFrequency"), -1, QStringLiteral("98.000")}}};
        if (g() % 8 == 0) {
            const bool latitude = g() % 2;
            const auto two = [&g](int below) {
                return QStringLiteral("%1").arg(int(g() % below), 2, 10, QLatin1Char('0'));
            };
            const QString degrees =
                latitude ? two(90) : QStringLiteral("%1").arg(int(g() % 180), 3, 10, QLatin1Char('0'));
            const QString minutes = two(60);
            const QString seconds = two(60);
            const QString hemisphere = latitude ? (g() % 2 ? QStringLiteral("N") : QStringLiteral("S"))
                                                : (g() % 2 ? QStringLiteral("E") : QStringLiteral("W"));
            const QStringList boxes =
                latitude ? QStringList{QStringLiteral("txtLatDeg"), QStringLiteral("txtLatMin"),
                                       QStringLiteral("txtLatSec"), QStringLiteral("txtLatNS")}
                         : QStringList{QStringLiteral("txtLonDeg"), QStringLiteral("txtLonMin"),
                                       QStringLiteral("txtLonSec"), QStringLiteral("txtLonEW")};
            const QStringList values{degrees, minutes, seconds, hemisphere};
            // Now and then without its degrees or its hemisphere, which the
            // form refuses.
            const int left = g() % 10 == 0 ? (g() % 2 ? 0 : 3) : -1;
            std::vector<Action> actions;
            for (int i = 0; i < 4; ++i)
                if (i != left) actions.push_back({Command::Set, {boxes[i], -1, values[i]}});
            return actions;
        }
        return {{Command::Set, ChooseStep(f, true)}};
    }
};

// --- seeds and shortening ---

// The seeds CI runs of each walk function, 1 to kCiSeeds; CI splits them
// into ranges, one process each (CORVADINE_WALK_RANGE).
constexpr quint32 kCiSeeds = 1000;

// The seeds to run: CORVADINE_WALK_SEED=n alone, CORVADINE_WALK_RANGE=a-b
// the seeds a to b but those held out, CORVADINE_WALKS=n the seeds 1 to n,
// else the CI seeds but those held out. A range that does not read as one
// runs nothing, so that a mistyped entry fails instead of passing empty.
std::vector<quint32> Seeds(const std::set<quint32>& heldOut) {
    std::vector<quint32> seeds;
    if (const QByteArray one = qgetenv("CORVADINE_WALK_SEED"); !one.isEmpty()) return {one.toUInt()};
    quint32 first = 1, last = kCiSeeds;
    bool hold = true;
    if (const QByteArray range = qgetenv("CORVADINE_WALK_RANGE"); !range.isEmpty()) {
        bool ok = false, ok2 = false;
        first = range.split('-').value(0).trimmed().toUInt(&ok);
        last = range.split('-').value(1).trimmed().toUInt(&ok2);
        if (!ok || !ok2 || range.count('-') != 1 || first < 1 || last < first) return {};
    } else if (const QByteArray many = qgetenv("CORVADINE_WALKS"); !many.isEmpty()) {
        last = many.toUInt();
        hold = false;
    }
    for (quint32 seed = first; seed <= last; ++seed)
        if (!hold || !heldOut.count(seed)) seeds.push_back(seed);
    return seeds;
}

// Drops actions while the walk still fails the same way: halves, then
// smaller pieces, down to single actions; then the fields copied first.
template <typename Runner> Walk Shorten(const Walk& failing, const Failure& failure, Runner run) {
    Walk best = failing;
    const QString signature = failure.Signature();
    const auto fails = [&](Walk candidate) -> std::optional<Walk> {
        const std::optional<Failure> f = run(candidate);
        if (f && f->Signature() == signature) return candidate;
        return std::nullopt;
    };
    // Drops `candidate`'s actions when the walk still fails without them.
    const auto drop = [&](Walk candidate) {
        if (candidate.actions.size() == best.actions.size() && candidate.copyFrom == best.copyFrom)
            return false;
        const std::optional<Walk> shorter = fails(candidate);
        if (shorter) best = *shorter;
        return bool(shorter);
    };
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (std::size_t piece = std::max<std::size_t>(1, best.actions.size() / 2); piece >= 1; piece /= 2) {
            for (std::size_t start = 0; start < best.actions.size();) {
                Walk candidate = best;
                const auto first = candidate.actions.begin() + std::ptrdiff_t(start);
                candidate.actions.erase(first,
                                        first + std::ptrdiff_t(std::min(piece, best.actions.size() - start)));
                if (drop(candidate))
                    dropped = true;
                else
                    start += piece;
            }
            if (piece == 1) break;
        }
        // The boxes of a coordinate, which the batch form takes only
        // together.
        for (const QStringList& boxes : {kLatitude, kLongitude}) {
            Walk candidate = best;
            std::erase_if(candidate.actions, [&boxes](const Action& a) {
                return a.command == Command::Set && boxes.contains(a.step.name);
            });
            dropped = drop(candidate) || dropped;
        }
        if (best.copyFrom >= 0 && std::none_of(best.actions.begin(), best.actions.end(),
                                               [](const Action& a) { return a.command == Command::Paste; })) {
            Walk candidate = best;
            candidate.copyFrom = -1;
            candidate.copied.clear();
            dropped = drop(candidate) || dropped;
        }
    }
    return best;
}

QString Report(const Walk& generated, const Walk& shortest, const Failure& failure, bool batch) {
    return QStringLiteral("%1 steps, shortened to %2:\n%3\nfails at %4:\n%5")
        .arg(generated.actions.size())
        .arg(shortest.actions.size())
        .arg(Describe(shortest, batch), failure.where, failure.lines.join(u'\n'));
}

// CORVADINE_WALKS_UNSHORTENED set, or after the first few failing walks of a
// run (a shortening replays a walk many times): a failing walk is reported
// as generated.
bool Unshortened() {
    static int shortened = 0;
    return qEnvironmentVariableIsSet("CORVADINE_WALKS_UNSHORTENED") || ++shortened > 6;
}

// Seeds whose walks fail until the editor is fixed: held out of the
// default set, each one a fault to fix.
const std::set<quint32> kSingleHeldOut{};
const std::set<quint32> kBatchHeldOut{};

} // namespace

class TestWalks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
        g_CurrentUser = QStringLiteral("HOST\\editor");
        g_PowerUnitIndex = 0;
        SharedWindow() = std::make_unique<frmRecord>();
        Viewer() = std::make_unique<frmRecord>();
    }
    void cleanupTestCase() {
        Viewer().reset();
        SharedWindow().reset();
    }

    void singleEditor_data();
    void singleEditor();
    void batchForm_data();
    void batchForm();
};

void TestWalks::singleEditor_data() {
    QTest::addColumn<quint32>("seed");
    const std::vector<quint32> seeds = Seeds(kSingleHeldOut);
    // A range that reads as none fails, as seed 0.
    if (seeds.empty()) QTest::newRow("no seeds") << quint32(0);
    for (quint32 seed : seeds)
        QTest::addRow("seed %u", seed) << seed;
}

// A walk on the record editor: after every Update and at OK the form, the
// record reopened and the record from the file agree.
void TestWalks::singleEditor() {
    QFETCH(quint32, seed);
    if (seed == 0) QFAIL("no seed: CORVADINE_WALK_RANGE reads as first-last, from 1");
    Walk walk;
    walk.seed = seed;
    std::mt19937 generator(seed);
    const int count = 2 + int(generator() % 11);
    const std::optional<Failure> failure = SingleWalk(walk, &generator).Run(count);
    if (!failure) return;
    if (Unshortened()) {
        SharedWindow() = std::make_unique<frmRecord>();
        QFAIL(qPrintable(Report(walk, walk, *failure, false)));
    }
    // A failed walk may leave the window as no load would: each replay, and
    // the next walk, starts from a window just opened.
    const auto replay = [](Walk w) {
        SharedWindow() = std::make_unique<frmRecord>();
        return SingleWalk(w, nullptr).Run(0);
    };
    const Walk shortest = Shorten(walk, *failure, replay);
    Walk replayed = shortest;
    const std::optional<Failure> last = replay(replayed);
    SharedWindow() = std::make_unique<frmRecord>();
    QFAIL(qPrintable(Report(walk, replayed, last ? *last : *failure, false)));
}

void TestWalks::batchForm_data() {
    QTest::addColumn<quint32>("seed");
    const std::vector<quint32> seeds = Seeds(kBatchHeldOut);
    // A range that reads as none fails, as seed 0.
    if (seeds.empty()) QTest::newRow("no seeds") << quint32(0);
    for (quint32 seed : seeds)
        QTest::addRow("seed %u", seed) << seed;
}

// A walk on the batch form over three records: each record ends with what
// it held but for the controls the form showed as changed; a record that
// ends with what it held is neither stamped nor counted.
void TestWalks::batchForm() {
    QFETCH(quint32, seed);
    if (seed == 0) QFAIL("no seed: CORVADINE_WALK_RANGE reads as first-last, from 1");
    Walk walk;
    walk.seed = seed;
    std::mt19937 generator(seed);
    const int count = 2 + int(generator() % 11);
    const std::optional<Failure> failure = BatchWalk(walk, &generator).Run(count);
    if (!failure) return;
    if (Unshortened()) {
        SharedWindow() = std::make_unique<frmRecord>();
        QFAIL(qPrintable(Report(walk, walk, *failure, true)));
    }
    const auto replay = [](Walk w) {
        SharedWindow() = std::make_unique<frmRecord>();
        return BatchWalk(w, nullptr).Run(0);
    };
    const Walk shortest = Shorten(walk, *failure, replay);
    Walk replayed = shortest;
    const std::optional<Failure> last = replay(replayed);
    SharedWindow() = std::make_unique<frmRecord>();
    QFAIL(qPrintable(Report(walk, replayed, last ? *last : *failure, true)));
}

QTEST_MAIN(TestWalks)
#include "tst_walks.moc"
