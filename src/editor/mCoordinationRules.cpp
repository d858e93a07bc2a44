/*
 * Moves coordinated countries between a record, the boxes of a draft and the list beyond them, as
 * plain values that the caller holds. Loaded turns a record into a draft, Picked and Pasted change
 * that draft in place, Written lists it for storing, and AfterWrite gives the draft to go on with.
 * Picked does not look for its code in the other boxes; Refusal answers that and has to be asked
 * beforehand. Written and BeyondTheBoxes filter duplicates once more, the first box winning over
 * later boxes and over the list beyond.
 */
#include "editor/mCoordinationRules.h"

#include "editor/mPickLists.h"
#include "model/cBCStation.h"
#include "model/cCoordinatedCountries.h"
#include "model/mCountries.h"

#include <QStringList>

namespace mCoordinationRules {

namespace {

// CountryLabel appends these endings and OfText recognises a state by them, so a change of wording
// must keep both in step.
const QLatin1String kRejected(" - Coordination rejected");
const QLatin1String kPending(" - Coordination pending");

// Codes are one country whatever their letter case and padding.
bool Same(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Trims only the code looked for; the entries of the list are compared as they stand and must
// already be without blanks.
bool Listed(const QStringList& codes, const QString& code) {
    return codes.contains(code.trimmed(), Qt::CaseInsensitive);
}

const Country* Find(const QList<Country>& countries, const QString& code) {
    for (const Country& country : countries)
        if (Same(country.Code, code)) return &country;
    return nullptr;
}

// A box wins over the list beyond. The pointer leads into the draft, so it holds only until the
// draft is changed.
const Country* Find(const Countries& draft, const QString& code) {
    for (const Box& box : draft.Boxes)
        if (!box.Entry.Code.isEmpty() && Same(box.Entry.Code, code)) return &box.Entry;
    return Find(draft.Beyond, code);
}

void RemoveBeyond(Countries& draft, const QString& code) {
    draft.Beyond.removeIf([&code](const Country& country) { return Same(country.Code, code); });
}

} // namespace

Countries FromList(const QList<Country>& list) {
    Countries draft;
    for (int i = 0; i < list.size(); ++i)
        if (i < kBoxes)
            draft.Boxes[std::size_t(i)] = {list[i], Origin::Record};
        else
            draft.Beyond.append(list[i]);
    return draft;
}

Countries Loaded(const cBCStation& record) {
    QList<Country> list;
    for (const cCoordinatedCountry& country : record.CoordinatedCountries())
        list.append({country.Country().trimmed(), country.GetStatus()});
    return FromList(list);
}

// The fallback pads the code to three characters so that OfText can cut it off again: "F" with
// state "P" gives "F   - Coordination pending", which reads back as "F" and "P".
QString CountryLabel(const Country& country) {
    cCoordinatedCountry held;
    held.setCountry(country.Code);
    held.SetStatus(country.State);
    if (const QString label = held.GetLabel(); !label.isEmpty()) return label;
    QString shown = country.Code.trimmed().leftJustified(3, u' ');
    if (held.CoordinationRejected())
        shown += kRejected;
    else if (held.CoordinationPending())
        shown += kPending;
    return shown;
}

// The code must match the table's letter case here, unlike in Same. A blank code never matches a
// row and comes back empty.
QString CountryItem(const QString& code) {
    const QString wanted = code.trimmed();
    for (const auto& row : g_Countries)
        if (!wanted.isEmpty() && row[0].trimmed() == wanted) return mPickLists::CountryItem(row[0], row[1]);
    return wanted;
}

QString Shown(const Box& box) {
    if (box.Entry.Code.isEmpty()) return QString();
    return box.From == Origin::Picked ? CountryItem(box.Entry.Code) : CountryLabel(box.Entry);
}

Country OfText(const QString& text) {
    const QString code = text.left(3).trimmed();
    if (code.isEmpty()) return {};
    if (text.endsWith(kRejected)) return {code, QStringLiteral("R")};
    if (text.endsWith(kPending)) return {code, QStringLiteral("P")};
    return {code, QString()};
}

// A blank code is let through first, since it would otherwise equal the code of an empty box.
// Countries beyond the boxes are no reason to refuse, because Picked moves them.
QString Refusal(const Countries& draft, int box, const QString& code) {
    const QString wanted = code.left(3).trimmed();
    if (wanted.isEmpty()) return QString();
    for (int j = 0; j < kBoxes; ++j)
        if (j != box && Same(draft.Boxes[std::size_t(j)].Entry.Code, wanted))
            return wanted + QStringLiteral(" is listed already");
    return QString();
}

QString StateOf(const Countries& draft, const Countries& record, const QString& code) {
    if (const Country* held = Find(draft, code)) return held->State;
    if (!draft.Replaced)
        if (const Country* own = Find(record, code)) return own->State;
    return QStringLiteral("A");
}

void Picked(Countries& draft, const Countries& record, int box, const QString& text) {
    Country country = OfText(text);
    if (!country.Code.isEmpty()) {
        // The state has to be looked up before RemoveBeyond and before the box is overwritten, as
        // either may hold the only copy of it.
        if (country.State.isEmpty()) country.State = StateOf(draft, record, country.Code);
        RemoveBeyond(draft, country.Code);
    }
    draft.Boxes[std::size_t(box)] = {country, Origin::Picked};
}

PasteResult Pasted(Countries& draft, const Countries& record, const std::map<int, PastedBox>& boxes,
                   const QList<Country>& beyond, bool states, bool allFields) {
    // States are read from this copy, so the order of the boxes does not matter: if box 0 held F
    // as pending and the paste puts D there and the bare text F into box 1, F is still pending.
    const Countries before = draft;
    PasteResult result;
    // A country is listed once, as picking does: the boxes the paste leaves
    // keep theirs, and a pasted country listed there already is left out.
    QStringList listed;
    for (int j = 0; j < kBoxes; ++j)
        if (!boxes.count(j) && !draft.Boxes[std::size_t(j)].Entry.Code.isEmpty())
            listed << draft.Boxes[std::size_t(j)].Entry.Code;
    bool whole = states && (allFields || !beyond.isEmpty());
    // The count test comes first, since at() throws for a box that was not pasted.
    for (int j = 0; j < kBoxes; ++j)
        whole = whole && boxes.count(j) && boxes.at(j).Text;
    for (const auto& [j, pasted] : boxes) {
        if (j < 0 || j >= kBoxes) continue;
        const bool carried = states && pasted.Carried;
        if (!pasted.Text && !carried) continue;
        Country country = carried ? Country{pasted.Carried->Code.trimmed(), pasted.Carried->State}
                                  : OfText(pasted.Text.value_or(QString()));
        if (!country.Code.isEmpty()) {
            if (Listed(listed, country.Code)) {
                // The box keeps its own country, which no later box may take.
                if (const QString& own = draft.Boxes[std::size_t(j)].Entry.Code; !own.isEmpty())
                    listed << own;
                // The box stays as it was and is not reported in the result.
                continue;
            }
            if (country.State.isEmpty()) country.State = StateOf(before, record, country.Code);
            RemoveBeyond(draft, country.Code);
            listed << country.Code;
        }
        // An empty country gets here too: it clears the box, which still counts as pasted.
        draft.Boxes[std::size_t(j)] = {country, carried ? Origin::Pasted : Origin::Picked};
        result.Boxes << j;
    }
    if (!states) return result;
    // A paste of every box carries the whole list: the countries beyond the
    // boxes are the pasted ones alone, none for a source without them.
    if (whole) {
        draft.Beyond.clear();
        draft.Replaced = true;
    }
    for (const Country& country : beyond) {
        const QString code = country.Code.trimmed();
        // A country already in a box or beyond keeps its place and state; the pasted state is
        // dropped.
        if (code.isEmpty() || Listed(listed, code) || Find(draft.Beyond, code)) continue;
        draft.Beyond.append({code, country.State});
    }
    // A paste puts its countries in place of the target's: the user hears
    // which ones the list loses.
    if (!allFields) {
        // Comparing the written lists means that a country which only moved between a box and the
        // list beyond is not reported as lost.
        const QList<Country> after = Written(draft);
        for (const Country& country : Written(before))
            if (!Find(after, country.Code)) result.Lost << country;
    }
    return result;
}

QList<Country> BeyondTheBoxes(const Countries& draft) {
    QStringList listed;
    for (const Box& box : draft.Boxes)
        if (!box.Entry.Code.isEmpty()) listed << box.Entry.Code;
    QList<Country> beyond;
    for (const Country& country : draft.Beyond)
        if (!country.Code.trimmed().isEmpty() && !Listed(listed, country.Code)) {
            beyond << country;
            listed << country.Code;
        }
    return beyond;
}

QList<Country> Written(const Countries& draft) {
    QList<Country> written;
    QStringList listed;
    for (const Box& box : draft.Boxes)
        if (!box.Entry.Code.isEmpty() && !Listed(listed, box.Entry.Code)) {
            written << box.Entry;
            listed << box.Entry.Code;
        }
    return written + BeyondTheBoxes(draft);
}

Countries AfterWrite(const Countries& draft) {
    Countries written = draft;
    written.Beyond = BeyondTheBoxes(draft);
    // The record now holds this list, so its own states may again serve a country picked anew.
    written.Replaced = false;
    return written;
}

std::map<int, Country> Copied(const Countries& draft) {
    std::map<int, Country> copied;
    // Empty boxes get no key, so with only boxes 0 and 2 filled the keys are 0 and 2, and the
    // countries beyond still start at kBoxes.
    for (int j = 0; j < kBoxes; ++j)
        if (const Country& country = draft.Boxes[std::size_t(j)].Entry; !country.Code.isEmpty())
            copied[j] = country;
    int index = kBoxes;
    for (const Country& country : BeyondTheBoxes(draft))
        copied[index++] = country;
    return copied;
}

} // namespace mCoordinationRules
