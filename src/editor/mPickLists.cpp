/*
 * Builds the item texts for a record editor's pick lists and converts between those texts and the
 * stored codes. In the content and polarisation lists an item's position is its code; in the
 * others the code is the text before the first " - ". ItemCode is the one place that splits a
 * text, so the literals here and CountryItem must keep that separator. Selecting a code runs from
 * SelectComboItemByCode through FindItemByCode to ItemCode, and GetComboCode goes the other way.
 * No state is kept: each call builds its list anew.
 */
#include "editor/mPickLists.h"

#include "model/cBCStation.h"
#include "model/mCountries.h"

#include <QComboBox>

#include <algorithm>

namespace mPickLists {

namespace {
// The empty item stands for "no code": its code is empty too, so FindItemByCode with an empty code
// lands on index 0 of these lists.
QStringList WithEmptyFirst(QStringList items) {
    items.prepend(QString());
    return items;
}
} // namespace

QStringList ContentItems() {
    cBCStation scratch;
    QStringList items;
    // The end of the list is found by asking: the first empty text from code 1 on is added and
    // then stops the loop. An empty text at code 0 does not stop it, so the positions still match
    // the codes.
    for (int code = 0;; ++code) {
        const QString text = scratch.ContentToString(code);
        items << text;
        if (text.isEmpty() && code >= 1) break;
    }
    return items;
}

QStringList PolarisationItems() {
    cBCStation scratch;
    QStringList items;
    for (int code = 0; code <= 4; ++code)
        items << scratch.PolarisationToString(code);
    return items;
}

QStringList SystemItems() {
    QStringList items{QStringLiteral("FM - FM (see emission designator)"),
                      QStringLiteral("DAB - T-DAB (see GE06D RPC)"),
                      QStringLiteral("DTT - DVB-T (see GE06D RPC)"),
                      QStringLiteral("1 - FM Mono (75 kHz deviation)"),
                      QStringLiteral("2 - FM Mono (50 kHz deviation)"),
                      QStringLiteral("3 - FM Stereo (50 kHz deviation)"),
                      QStringLiteral("4 - FM Stereo (75 kHz deviation)"),
                      QStringLiteral("5 - FM Stereo (50 kHz deviation )")};
    // Letter: channel width and modulation; digit: code rate.
    const char* widths[] = {"8 MHz", "8 MHz", "8 MHz", "7 MHz", "7 MHz", "7 MHz"};
    // Read with the same index as the widths, so both arrays need one entry per letter A to F.
    // Letter 0 with the first rate gives "A1 - DVB-T 8 MHz / QPSK 1/2", letter 5 with the last "F7
    // - DVB-T 7 MHz / 64-QAM 7/8".
    const char* modulations[] = {"QPSK", "16-QAM", "64-QAM", "QPSK", "16-QAM", "64-QAM"};
    const char* rates[][2] = {{"1", "1/2"}, {"2", "2/3"}, {"3", "3/4"}, {"5", "5/6"}, {"7", "7/8"}};
    for (int letter = 0; letter < 6; ++letter)
        for (const auto& rate : rates)
            items << QStringLiteral("%1%2 - DVB-T %3 / %4 %5")
                         .arg(QChar(u'A' + letter))
                         .arg(QLatin1String(rate[0]), QLatin1String(widths[letter]),
                              QLatin1String(modulations[letter]), QLatin1String(rate[1]));
    return WithEmptyFirst(items);
}

QStringList RNItems() {
    return WithEmptyFirst({QStringLiteral("RN1 - DVB-T large service area SFN"),
                           QStringLiteral("RN2 - DVB-T small service area SFN, dense SFN"),
                           QStringLiteral("RN3 - DVB-T small service area SFN for urban environment")});
}

QStringList RPCItems() {
    return WithEmptyFirst(
        {QStringLiteral("RPC1 - DVB-T fixed rooftop"), QStringLiteral("RPC2 - DVB-T portable outdoor"),
         QStringLiteral("RPC3 - DVB-T portable indoor"), QStringLiteral("RPC4 - T-DAB mobile outdoor"),
         QStringLiteral("RPC5 - T-DAB portable indoor")});
}

QStringList PlanEntryItems() {
    return WithEmptyFirst({QStringLiteral("1 - Single Assignment"), QStringLiteral("2 - SFN"),
                           QStringLiteral("3 - Allotment"),
                           QStringLiteral("4 - Allotment with linked assignment(s) and SFN_ID"),
                           QStringLiteral("5 - Allotment with a single linked assignment and no SFN-ID")});
}

QStringList AssignmentCodeItems() {
    return WithEmptyFirst({QStringLiteral("L - linked with a SFN or an allotment"),
                           QStringLiteral("C - converted"), QStringLiteral("S - standalone")});
}

QStringList SpectrumMaskItems() {
    return WithEmptyFirst({QStringLiteral("1 - T-DAB non critical"), QStringLiteral("2 - T-DAB sensitive"),
                           QStringLiteral("3 - T-DAB sensitive (block 12D)"),
                           QStringLiteral("N - DVB-T non critical"), QStringLiteral("S - DVB-T sensitive")});
}

QString CountryItem(const QString& code, const QString& name) {
    const QString trimmed = code.trimmed();
    QString item = trimmed.leftJustified(3, u' ');
    // A blank code gets no separator, so ItemCode takes such an item whole; with an empty name as
    // well, its code is empty.
    if (!trimmed.isEmpty()) item += QStringLiteral(" - ");
    item += name;
    return item.left(255);
}

QStringList CountryItems() {
    QStringList items;
    items.reserve(int(g_Countries.size()));
    for (const auto& row : g_Countries)
        items << CountryItem(row[0], row[1]);
    return items;
}

bool IsUnnamedCountry(const QString& code) {
    // Both sides are trimmed, so padding in the table or in the record makes no difference.
    const QString wanted = code.trimmed();
    if (wanted.isEmpty()) return false;
    return std::none_of(g_Countries.begin(), g_Countries.end(),
                        [&wanted](const auto& row) { return row[0].trimmed() == wanted; });
}

QString ItemCode(const QString& text) {
    // The blanks around the dash matter: "DTT - DVB-T (see GE06D RPC)" is cut after "DTT", not
    // inside "DVB-T".
    const qsizetype separator = text.indexOf(QStringLiteral(" - "));
    return (separator >= 0 ? text.left(separator) : text).trimmed();
}

int FindItemByCode(const QStringList& items, const QString& code) {
    const QString wanted = code.trimmed();
    // With duplicate codes the lowest index wins.
    for (int i = 0; i < items.size(); ++i)
        if (ItemCode(items[i]) == wanted) return i;
    return -1;
}

TypedCode TypeCode(const QStringList& items, const QString& typedBefore, QChar letter) {
    TypedCode typed;
    // "SW" and "e" give "SWE"; a further "d" finds three characters already there and starts again
    // with "D". The text is returned even without a match, so it can be passed back as typedBefore
    // with the next letter.
    typed.Text = (typedBefore.size() < 3 ? typedBefore : QString()) + letter.toUpper();
    typed.Item = FindItemByCode(items, typed.Text);
    return typed;
}

bool SelectComboItemByCode(QComboBox* combo, const QString& code) {
    QStringList items;
    items.reserve(combo->count());
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    const int found = FindItemByCode(items, code);
    if (found >= 0) {
        combo->setCurrentIndex(found);
        // An editable box shows the item's text even when it was typed over.
        if (combo->isEditable()) combo->setEditText(items[found]);
        return true;
    }
    // The index is cleared before the text is set, because clearing it also empties the edit field
    // of an editable box and would wipe the code.
    combo->setCurrentIndex(-1);
    if (combo->isEditable()) combo->setEditText(code);
    return false;
}

QString GetComboCode(const QComboBox* combo) {
    // Reads the text, not the index, so a code typed into an editable box counts without a
    // matching item; a list-only box with nothing selected gives an empty code.
    return ItemCode(combo->currentText());
}

} // namespace mPickLists
