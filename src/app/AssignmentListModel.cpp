/*
 * Supplies the assignment table with its cells, colours, check marks and order. The model owns a
 * vector of rows, each holding a shared record, its key and its index text, and a hash leads from
 * the folded key to the row. Cell text is made from the record whenever it is asked for, and that
 * same text is what sorting compares. Three flags tie the methods together: whether sorting is on,
 * whether the rows are known to be in order, and whether the stored positions are up to date.
 */
#include "app/AssignmentListModel.h"

#include "model/IMainServices.h"
#include "model/mConvert.h"
#include "model/mGlobals.h"
#include "model/mString.h"
#include "platform/IUserInterface.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// The shortest decimal form of a number with the locale's decimal sign.
QString PlainNumber(double value) {
    // With a decimal comma 12.5 is shown as "12,5".
    QString text = mConvert::GeneralNumber(value);
    const QString point = QLocale().decimalPoint();
    if (point != QLatin1String(".")) text.replace(u'.', point);
    return text;
}

QString Formatted(double value, QStringView pattern) {
    return mConvert::FormatNumber(value, pattern, true);
}

// A value formatted when it is set (above -9999), else empty.
QString FormattedIfSet(double value, QStringView pattern) {
    return value > UnsetValue ? Formatted(value, pattern) : QString();
}

// A power in the unit of g_PowerUnitIndex, empty when unset.
QString PowerText(double dBkW) {
    // Written as a negated comparison so that NaN, too, gives an empty cell.
    if (!(dBkW > UnsetValue)) return QString();
    // Adding 30 turns dBkW into dBW: 10 dBkW is shown as 40.
    return Formatted(g_PowerUnitIndex > 0 ? dBkW + 30 : dBkW, u"+00.0;-00.0");
}

// Aeronautical values are empty outside the FM band.
QString VariantFormatted(const QVariant& value, QStringView pattern) {
    if (!value.isValid() || value.isNull()) return QString();
    return FormattedIfSet(value.toDouble(), pattern);
}

QString TriStateText(int value) {
    // Any value but 0 and 1 means the state is not known, and must not look like a plain no.
    switch (value) {
    case 1:
    case 0:
        return mConvert::BoolText(value == 1);
    default:
        return QStringLiteral("N/A");
    }
}

// The text when the number at its start is not 0, else empty.
QString UnlessLeadingZero(const QString& text) {
    return mConvert::LeadingNumber(text) != 0 ? text : QString();
}

// The locale's general date-and-time text: the date alone at midnight, the
// time alone on the zero date.
QString GeneralDateText(const QDateTime& value) {
    if (!value.isValid()) return QString();
    const QLocale locale;
    const bool hasDate = value.date() != mConvert::ZeroDate();
    const bool hasTime = value.time() != QTime(0, 0);
    QString text;
    if (hasDate) text = locale.toString(value.date(), QLocale::ShortFormat);
    // On the zero date the time is written even at midnight, giving "00:00:00". UnlessLeadingZero
    // then blanks that text in the modified-date column, as its leading number is 0.
    if (hasTime || !hasDate) {
        if (!text.isEmpty()) text += u' ';
        text += locale.toString(value.time(), QStringLiteral("HH:mm:ss"));
    }
    return text;
}

QString PlanCompatibilityText(const QString& record) {
    // An empty record gives "N/A", "-3" gives "N (3)" and "45" gives "Y (45)": the minus sign
    // marks the incompatible case and is dropped from the text.
    if (record.isEmpty()) return QStringLiteral("N/A");
    if (record.startsWith(u'-'))
        return QStringLiteral("N (") + PlainNumber(std::fabs(mConvert::LeadingNumber(record))) + u')';
    return QStringLiteral("Y (") + record + u')';
}

int CompareText(const QString& a, const QString& b) {
    // The full sort and the search for an insert position both compare through this function. They
    // must agree, or the binary search would run on a list ordered by another rule.
    return QString::compare(a, b, Qt::CaseInsensitive);
}

} // namespace

const std::array<AssignmentListModel::Column, AssignmentListModel::ColumnCount>&
AssignmentListModel::Columns() {
    // The place in this table is the column number, which the cases in CellText and the sort key
    // use as well. Inserting or moving an entry means renumbering those cases and adjusting
    // ColumnCount; too few entries would still compile and leave columns without a title.
    static const std::array<Column, ColumnCount> columns{{
        {QStringLiteral("IND"), QStringLiteral("Index")},
        {QStringLiteral("NME"), QStringLiteral("Assignment name")},
        {QStringLiteral("FRQ"), QStringLiteral("Frequency (MHz)")},
        {QStringLiteral("CHN"), QStringLiteral("Channel")},
        {QStringLiteral("DIS"), QStringLiteral("Distance (km)")},
        {QStringLiteral("LAT"), QStringLiteral("Latitude")},
        {QStringLiteral("LON"), QStringLiteral("Longitude")},
        {QStringLiteral("LAM"), QStringLiteral("Latitude (°)")},
        {QStringLiteral("PHI"), QStringLiteral("Longitude (°)")},
        {QStringLiteral("GRD"), QStringLiteral("Grid")},
        {QStringLiteral("CTY"), QStringLiteral("Country")},
        {QStringLiteral("ALT"), QStringLiteral("Site altitude (m)")},
        {QStringLiteral("HAE"), QStringLiteral("Antenna height (m)")},
        {QStringLiteral("EMD"), QStringLiteral("Emission designator")},
        {QStringLiteral("BAN"), QStringLiteral("Bandwidth (kHz)")},
        {QStringLiteral("POL"), QStringLiteral("Polarisation (H/V/M)")},
        {QStringLiteral("ERP"), QStringLiteral("Total ERP (dBkW)")},
        {QStringLiteral("RPH"), QStringLiteral("H ERP (dBkW)")},
        {QStringLiteral("RPV"), QStringLiteral("V ERP (dBkW)")},
        {QStringLiteral("DIR"), QStringLiteral("Directional")},
        {QStringLiteral("HRP"), QStringLiteral("Max HRP[36] (dB)")},
        {QStringLiteral("HHP"), QStringLiteral("HHRP[36] (dB)")},
        {QStringLiteral("VHP"), QStringLiteral("VHRP[36] (dB)")},
        {QStringLiteral("AAP"), QStringLiteral("# Apertures")},
        {QStringLiteral("VRS"), QStringLiteral("Maximum VRP (dB)")},
        {QStringLiteral("A1S"), QStringLiteral("A1 suppression (dB)")},
        {QStringLiteral("EFM"), QStringLiteral("Max EFH (m)")},
        {QStringLiteral("HTA"), QStringLiteral("EFH[36] (m)")},
        {QStringLiteral("TYP"), QStringLiteral("Record type")},
        {QStringLiteral("OPR"), QStringLiteral("Operating")},
        {QStringLiteral("STA"), QStringLiteral("Assignment status")},
        {QStringLiteral("SNM"), QStringLiteral("Station name")},
        {QStringLiteral("DAT"), QStringLiteral("Entry date")},
        {QStringLiteral("IUD"), QStringLiteral("In-use date")},
        {QStringLiteral("ADM"), QStringLiteral("Administration")},
        {QStringLiteral("AUI"), QStringLiteral("Assignment ID")},
        {QStringLiteral("LIC"), QStringLiteral("Licence")},
        {QStringLiteral("BBC"), QStringLiteral("Spare 1")},
        {QStringLiteral("CAA"), QStringLiteral("Spare 2")},
        {QStringLiteral("CCY"), QStringLiteral("Coordinated countries")},
        {QStringLiteral("DUP"), QStringLiteral("# Duplicates")},
        {QStringLiteral("DID"), QStringLiteral("Duplicate ID(s)")},
        {QStringLiteral("GNC"), QStringLiteral("GE84/06D compatible")},
        {QStringLiteral("REM"), QStringLiteral("Remarks")},
        {QStringLiteral("DBS"), QStringLiteral("Data source")},
        {QStringLiteral("IMP"), QStringLiteral("Import details")},
        {QStringLiteral("LMD"), QStringLiteral("Modified date")},
        {QStringLiteral("LMB"), QStringLiteral("Modified by")},
        {QStringLiteral("VAL"), QStringLiteral("Valid")},
        {QStringLiteral("DEL"), QStringLiteral("Delete")},
        {QStringLiteral("UID"), QStringLiteral("UUID")},
        {QStringLiteral("AUX"), QStringLiteral("Auxiliary field")},
        {QStringLiteral("ARI"), QStringLiteral("Administration ref")},
        {QStringLiteral("LDT"), QStringLiteral("Launch delay (µs)")},
    }};
    return columns;
}

AssignmentListModel::AssignmentListModel(QObject* parent) : QAbstractTableModel(parent) {
    // The titles are copied because setHeaderData can change them for this model, while the table
    // in Columns is constant and shared.
    m_Titles.reserve(ColumnCount);
    for (const Column& column : Columns())
        m_Titles.push_back(column.Title);
    m_RowFont.setBold(true);
}

void AssignmentListModel::setArraySeparator(const QString& value) {
    // The separator is part of the text of the array columns, so a sort on one of them may no
    // longer hold.
    if (value != m_ArraySeparator) m_InOrder = false;
    m_ArraySeparator = value;
}

void AssignmentListModel::setListFont(const QFont& font) {
    m_RowFont = font;
    // Rows are drawn bold whatever weight the given font has.
    m_RowFont.setBold(true);
    // An empty list has no valid corner cells to report.
    if (!m_Rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1), {Qt::FontRole});
}

QString AssignmentListModel::CellText(const cBCStation& s, int column) const {
    // Column 0 is missing here because its text belongs to the row, not to the record; RowCellText
    // supplies it. Sorting uses these texts too, so a changed pattern also changes the order: the
    // leading zeros in "098.500" are what puts it ahead of "101.200".
    switch (column) {
    case 1:
        return s.SiteName().trimmed();
    case 2:
        return Formatted(s.Frequency(), u"000.000");
    case 3:
        return s.GetChannel();
    case 4:
        // The distance is stored in metres: 12000 is shown as "0012".
        return s.ReferenceDistance() > UnsetValue ? Formatted(s.ReferenceDistance() / 1000, u"0000")
                                                  : QString();
    case 5:
        return s.GetLatitudeString(true);
    case 6:
        return s.GetLongitudeString(true);
    case 7:
        return Formatted(s.Latitude(), u"+00.00000;-00.00000");
    case 8:
        return Formatted(s.Longitude(), u"+000.00000;-000.00000");
    case 9:
        // A stored grid reference wins; without one the grid is worked out from the record.
        return s.GridReference().isEmpty() ? s.GetAlphanumericGrid(6) : s.GridReference();
    case 10:
        return s.Country();
    case 11:
        return FormattedIfSet(s.SiteAltitude(), u"0000");
    case 12:
        return FormattedIfSet(s.AntennaHeight(), u"0000");
    case 13:
        return s.EmissionDesignator();
    case 14:
        return Formatted(s.Bandwidth(), u"#,##0");
    case 15:
        return s.PolarisationToChar();
    case 16:
        return PowerText(s.TotalERP());
    case 17:
        return PowerText(s.ERPH());
    case 18:
        return PowerText(s.ERPV());
    case 19:
        return s.Directional() ? QStringLiteral("DIR") : QStringLiteral("ND");
    case 20:
        return s.HRPToString(m_ArraySeparator);
    case 21:
        return s.HRPHToString(m_ArraySeparator);
    case 22:
        return s.HRPVToString(m_ArraySeparator);
    case 23:
        return VariantFormatted(s.Apertures(), u"00");
    case 24:
        return VariantFormatted(s.VrpMax(), u"00");
    case 25:
        return VariantFormatted(s.A1Suppression(), u"00");
    case 26:
        return s.EffHgtMax() > UnsetValue ? PlainNumber(s.EffHgtMax()) : QString();
    case 27:
        return s.EffHgtToString(m_ArraySeparator, 4);
    case 28:
        return s.TypeToString(-1);
    case 29:
        return TriStateText(s.Operational());
    case 30:
        return s.StatusToString(-1);
    case 31:
        return s.StationName().trimmed();
    case 32:
        return UnlessLeadingZero(s.EntryDate());
    case 33:
        return s.InUseDate();
    case 34:
        return s.Administration();
    case 35:
        return s.AssignmentID();
    case 36:
        return s.LicenceNumber();
    case 37:
        return TriStateText(s.ClearedBroadcaster());
    case 38:
        return TriStateText(s.ClearedAeronautical());
    case 39:
        return s.CoordinatedCountriesToString(m_ArraySeparator, true);
    case 40: {
        const int count = s.DuplicateReferences().Count();
        // No duplicates gives an empty cell rather than a 0.
        return count > 0 ? QString::number(count) : QString();
    }
    case 41:
        return s.DuplicateReferences().ListToString(-1);
    case 42:
        return PlanCompatibilityText(s.FrequencyPlanMasterRecord());
    case 43:
        return s.Comments();
    case 44:
        return s.GetDataSourceString(-1);
    case 45:
        return s.ImportSource();
    case 46:
        return UnlessLeadingZero(GeneralDateText(s.LastModifiedDate()));
    case 47:
        return s.LastModifiedBy();
    case 48:
        // The same check decides in DrawRow whether the row is ghosted, so this column and the
        // row's look go together.
        return mConvert::BoolText(s.Validate(true));
    case 49:
        return mConvert::BoolText(s.Delete());
    case 50:
        return s.UUID();
    case 51:
        return s.AuxiliaryString();
    case 52:
        return s.AdministrationReference();
    case 53:
        return PlainNumber(s.LaunchDelay());
    default:
        return QString();
    }
}

QString AssignmentListModel::RowCellText(const Row& row, int column) const {
    return column == 0 ? row.Text : CellText(*row.Station, column);
}

QString AssignmentListModel::Text(int row, int column) const {
    // The row is not checked; callers must pass one from 0 to rowCount() - 1.
    return RowCellText(*m_Rows[std::size_t(row)], column);
}

// --- rows ---

void AssignmentListModel::StationAdded(cBCStation* Station) {
    // Takes a newly added record into the list. A record without a key is reported and dropped at
    // once, before the next index is advanced.
    const QString key = Station->Key();
    if (key.isEmpty()) {
        UserInterface().Beep();
        MainServices().SetStatusText(QStringLiteral("The unique key is missing!"));
        return;
    }
    const QString indexText = key.mid(3);
    // A list above its limit gets no further row. The refusal is recorded as a message, and the
    // next index still advances past this key.
    if (rowCount() > m_RowLimit) {
        UserInterface().Beep();
        MainServices().AddRecordMessage(true, g_NextIndex, QStringLiteral("Too many records to add!"),
                                        Station->SiteName(), Station->Frequency());
    } else {
        // Done ahead of the test for hidden records, so that these also get a UUID although they
        // get no row.
        if (Station->UUID().isEmpty()) Station->CreateUUID();
        // The collection raises the signal after adding the record under the key.
        if (!Station->Hidden() && m_Stations)
            AddRow(m_Stations->ItemPointer(key), key, mString::PadLeft(indexText, 5));
    }
    AdvanceNextIndex(key);
}

bool AssignmentListModel::AddRow(const cBCStations::Pointer& Station, const QString& key,
                                 const QString& text) {
    const QString folded = FoldKey(key);
    // Each folded key has at most one row; a second one is refused and the existing row stays
    // untouched.
    if (m_RowByKey.contains(folded)) return false;
    auto row = std::make_unique<Row>();
    row->Station = Station;
    row->Key = key;
    row->Text = text;
    // The row is completed before it is announced, as views may ask for its colour as soon as the
    // insertion ends. SortText below also needs the station and text to be set.
    DrawRow(*row);
    // A sorted list takes the row at its place, after rows with equal text; otherwise it goes to
    // the end.
    const int position = m_Sorted ? InsertPosition(SortText(*row)) : rowCount();
    beginInsertRows(QModelIndex(), position, position);
    row->Position = position;
    // The hash keeps a plain pointer. It stays good while the vector grows or is reordered, since
    // just the owning pointers move and not the Row itself.
    m_RowByKey.insert(folded, row.get());
    // Compared before the insertion: a row added at the end shifts no other, while one further up
    // makes the stored positions behind it wrong. Renumbering waits until RowOfKey needs it, so
    // adding many rows does not renumber each time.
    if (position != rowCount()) m_PositionsValid = false;
    m_Rows.insert(m_Rows.begin() + position, std::move(row));
    // The new row was not compared with its neighbours, so the next switch to sorted must sort.
    if (!m_Sorted) m_InOrder = false;
    endInsertRows();
    return true;
}

void AssignmentListModel::DrawRow(Row& row) const {
    const int colour = row.Station->GetDataSourceColour(-1);
    // The colour number holds red in its lowest byte: 0xFF8040 gives red 0x40, green 0x80 and blue
    // 0xFF.
    row.Colour = QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    row.Ghosted = !row.Station->Validate(true);
    // Records that fail validation are drawn partly transparent, with an alpha of 110 out of 255.
    if (row.Ghosted) row.Colour.setAlpha(110);
}

void AssignmentListModel::RefreshLvAssignmentsItem(const cBCStation& Station) {
    if (Station.Hidden()) return;
    // This lookup also renumbers the rows if needed. The move at the end relies on that, since it
    // corrects just the positions it changes itself.
    const int position = RowOfKey(Station.Key());
    if (position < 0) return;
    Row& row = *m_Rows[std::size_t(position)];
    DrawRow(row);
    emit dataChanged(index(position, 0), index(position, ColumnCount - 1));
    // There is no order to keep when sorting is off and the rows are not known to be in order.
    if (!m_Sorted && !m_InOrder) return;
    // Move the row to its place in the sort order when it left it.
    const QString text = SortText(row);
    // The other rows are still in order, so comparing with the two neighbours is enough. Rows with
    // equal text count as in place, which spares needless moves.
    const bool afterPrevious = position == 0 || !Before(text, SortText(*m_Rows[std::size_t(position - 1)]));
    const bool beforeNext =
        position + 1 == rowCount() || !Before(SortText(*m_Rows[std::size_t(position + 1)]), text);
    if (afterPrevious && beforeNext) return;
    // With sorting off the row stays where it is; the list merely stops counting as ordered.
    if (!m_Sorted) {
        m_InOrder = false;
        return;
    }
    const int target = InsertPosition(text, position); // among the other rows
    // Qt counts the destination with the moving row still in the list. If row 2 has to go behind
    // row 5, five other rows come before it, so target is 5 and destination 6.
    const int destination = target >= position ? target + 1 : target;
    // Qt rejects a move onto the row's own place, and endMoveRows must not follow a rejected
    // begin.
    if (destination == position || destination == position + 1) return;
    beginMoveRows(QModelIndex(), position, position, QModelIndex(), destination);
    // Taking the row out first means that the erase destroys an empty pointer, so the address kept
    // in m_RowByKey remains valid.
    std::unique_ptr<Row> moving = std::move(m_Rows[std::size_t(position)]);
    m_Rows.erase(m_Rows.begin() + position);
    m_Rows.insert(m_Rows.begin() + target, std::move(moving));
    // Only the rows between the old and the new place changed position.
    for (int i = std::min(position, target); i <= std::max(position, target); ++i)
        m_Rows[std::size_t(i)]->Position = i;
    endMoveRows();
}

void AssignmentListModel::RefreshAll() {
    if (m_Rows.empty()) return;
    for (auto& row : m_Rows)
        DrawRow(*row);
    emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
    // Any cell may have changed, so the old order proves nothing; the rows are sorted again at
    // once if sorting is on.
    m_InOrder = false;
    if (m_Sorted) SortRows();
}

void AssignmentListModel::RemoveRow(int row) {
    RemoveRows({row});
}

void AssignmentListModel::RemoveRows(std::vector<int> rows) {
    // Callers may pass rows in any order, repeated or out of range. The steps below need them
    // ascending and unique.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(
        std::remove_if(rows.begin(), rows.end(), [this](int row) { return row < 0 || row >= rowCount(); }),
        rows.end());
    if (rows.empty()) return;
    // Neighbouring rows are joined, so that views get one notice per block: rows 2, 3, 4 and 9
    // become the runs 2 to 4 and 9 to 9.
    std::vector<std::pair<int, int>> runs; // first, last
    for (int row : rows) {
        if (!runs.empty() && runs.back().second == row - 1)
            runs.back().second = row;
        else
            runs.emplace_back(row, row);
    }
    if (runs.size() > 16) {
        // Many scattered rows: one pass over the list instead of a removal per run.
        beginResetModel();
        std::size_t next = 0;
        std::size_t kept = 0;
        for (std::size_t row = 0; row < m_Rows.size(); ++row) {
            // Both sequences ascend, so a single cursor into rows is enough to recognise those to
            // remove.
            if (next < rows.size() && rows[next] == int(row)) {
                m_RowByKey.remove(FoldKey(m_Rows[row]->Key));
                ++next;
                continue;
            }
            // Kept rows close up towards the front. This may overwrite and so destroy a removed
            // row, whose key has already left the hash by then.
            if (kept != row) m_Rows[kept] = std::move(m_Rows[row]);
            ++kept;
        }
        m_Rows.resize(kept);
        m_PositionsValid = false;
        endResetModel();
        return;
    }
    // Going from the last run to the first keeps the row numbers of the runs still to come valid.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        const auto [first, last] = *run;
        beginRemoveRows(QModelIndex(), first, last);
        // The keys go first, because the erase destroys the rows that hold them and to which the
        // hash points.
        for (int row = first; row <= last; ++row)
            m_RowByKey.remove(FoldKey(m_Rows[std::size_t(row)]->Key));
        m_Rows.erase(m_Rows.begin() + first, m_Rows.begin() + last + 1);
        // After the erase, first equals rowCount() when the run stood at the end; then no
        // remaining row has shifted.
        if (first != rowCount()) m_PositionsValid = false;
        endRemoveRows();
    }
}

void AssignmentListModel::Clear() {
    beginResetModel();
    m_Rows.clear();
    m_RowByKey.clear();
    // An empty list is trivially numbered and in order. The sort column, direction and switch are
    // kept for the rows that follow.
    m_PositionsValid = true;
    m_InOrder = true;
    endResetModel();
}

int AssignmentListModel::RowOfKey(const QString& key) const {
    const Row* row = m_RowByKey.value(FoldKey(key), nullptr);
    if (!row) return -1;
    // Insertions and removals may leave the positions outdated, so they are renewed here on
    // demand; several changes in a row cost one renumbering.
    if (!m_PositionsValid) RenumberRows();
    return row->Position;
}

void AssignmentListModel::RenumberRows() const {
    for (std::size_t i = 0; i < m_Rows.size(); ++i)
        m_Rows[i]->Position = int(i);
    m_PositionsValid = true;
}

// --- sorting ---

QString AssignmentListModel::SortText(const Row& row) const {
    // Sorting goes by the text shown in the sort column, not by the underlying value.
    return RowCellText(row, m_SortKey);
}

bool AssignmentListModel::Before(const QString& a, const QString& b) const {
    // Equal texts come before each other in neither direction, which is what lets equal rows keep
    // their order.
    const int order = CompareText(a, b);
    return m_SortOrder == Qt::AscendingOrder ? order < 0 : order > 0;
}

// The list, leaving out skipRow, must already be in order. Inserting C into A, C, C, E gives 3:
// equal rows are passed, so the new one goes behind them.
int AssignmentListModel::InsertPosition(const QString& text, int skipRow) const {
    // Binary search for the first row that sorts after the text, on the list
    // without skipRow.
    int low = 0;
    int high = rowCount() - (skipRow >= 0 ? 1 : 0);
    while (low < high) {
        const int middle = (low + high) / 2;
        // Steps over the skipped row: with skipRow 3, middle 2 is row 2 while middle 3 is row 4.
        const int actual = skipRow >= 0 && middle >= skipRow ? middle + 1 : middle;
        if (Before(text, SortText(*m_Rows[std::size_t(actual)])))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

void AssignmentListModel::setSorted(bool value) {
    if (value == m_Sorted) return;
    m_Sorted = value;
    // Switching off leaves the rows and their known order alone, so switching on again without a
    // change in between needs no sort.
    if (m_Sorted && !m_InOrder) SortRows();
}

void AssignmentListModel::setSortKey(int column) {
    // No row moves here. As setSorted sorts just on the change from off to on, the key and
    // direction have to be set before it.
    if (column != m_SortKey) m_InOrder = false;
    m_SortKey = column;
}

void AssignmentListModel::setSortOrder(Qt::SortOrder order) {
    if (order != m_SortOrder) m_InOrder = false;
    m_SortOrder = order;
}

void AssignmentListModel::sort(int column, Qt::SortOrder order) {
    // Qt uses column -1 for no sorting; it is ignored, as is any column past the end.
    if (column < 0 || column >= ColumnCount) return;
    m_SortKey = column;
    m_SortOrder = order;
    // Set directly, since setSorted would return early on a list already sorted and skip the new
    // order.
    m_Sorted = true;
    SortRows();
}

void AssignmentListModel::SortRows() {
    const std::size_t count = m_Rows.size();
    m_InOrder = true;
    if (count < 2) return;
    // Must be sent before any row moves and before the persistent indexes are read, because views
    // and selection models may create such indexes in response.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);

    // The texts are built once per row up front, as making them anew in each comparison would
    // format the cells many times over.
    std::vector<std::pair<QString, int>> keys;
    keys.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        keys.emplace_back(SortText(*m_Rows[i]), int(i));
    // Descending order has its own comparison instead of a reversed ascending result, so equal
    // rows keep their order here as well.
    if (m_SortOrder == Qt::AscendingOrder)
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto& a, const auto& b) { return CompareText(a.first, b.first) < 0; });
    else
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto& a, const auto& b) { return CompareText(a.first, b.first) > 0; });

    std::vector<int> newRowOf(count);
    std::vector<std::unique_ptr<Row>> sorted(count);
    for (std::size_t i = 0; i < count; ++i) {
        const int old = keys[i].second;
        // Maps old rows to new ones. For the texts C, A, B the sorted old rows are 1, 2, 0, so old
        // row 0 goes to 2, row 1 to 0 and row 2 to 1.
        newRowOf[std::size_t(old)] = int(i);
        sorted[i] = std::move(m_Rows[std::size_t(old)]);
        sorted[i]->Position = int(i);
    }
    m_Rows = std::move(sorted);
    m_PositionsValid = true;

    // Selection and current row are held as persistent indexes. Moving them to the new rows keeps
    // them on the same records.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from)
        to.append(index.isValid() ? createIndex(newRowOf[std::size_t(index.row())], index.column()) : index);
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int AssignmentListModel::CountRows(const QItemSelection& selection) {
    // Counts the distinct rows of a selection without listing them. The spans 2 to 5, 4 to 8 and
    // 10 to 10 give 4, then 3 for the rows 6 to 8 not yet counted, then 1, so 8.
    std::vector<std::pair<int, int>> spans;
    spans.reserve(std::size_t(selection.size()));
    for (const QItemSelectionRange& range : selection)
        if (range.isValid()) spans.emplace_back(range.top(), range.bottom());
    std::sort(spans.begin(), spans.end());
    int count = 0;
    int covered = -1; // last row counted
    for (const auto& [top, bottom] : spans) {
        const int first = std::max(top, covered + 1);
        // A span that lies wholly within rows already counted adds nothing and must not pull
        // covered back.
        if (bottom >= first) {
            count += bottom - first + 1;
            covered = bottom;
        }
    }
    return count;
}

// --- QAbstractTableModel ---

int AssignmentListModel::rowCount(const QModelIndex& parent) const {
    // The table is flat, so a valid parent, which is a cell, has no children.
    return parent.isValid() ? 0 : int(m_Rows.size());
}

int AssignmentListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AssignmentListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return QVariant();
    const Row& row = *m_Rows[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return RowCellText(row, index.column());
    case Qt::CheckStateRole:
        // The check mark is the record's own Selected state, so it stays with the record when rows
        // are sorted.
        if (index.column() == 0) return row.Station->Selected() ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    case Qt::ForegroundRole:
        return row.Colour;
    case Qt::FontRole:
        return m_RowFont;
    case Qt::TextAlignmentRole:
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

bool AssignmentListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole) return false;
    Row& row = *m_Rows[std::size_t(index.row())];
    // Writes straight into the shared record, so other holders of the record see the change. A
    // partly checked state counts as not selected.
    row.Station->setSelected(value.toInt() == Qt::Checked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

QVariant AssignmentListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) return QVariant();
    if (role == Qt::DisplayRole) return m_Titles[std::size_t(section)];
    if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    return QVariant();
}

bool AssignmentListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                        int role) {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount || role != Qt::EditRole)
        return false;
    // Changes this model's copy of the title; code that reads Columns still gets the original one.
    m_Titles[std::size_t(section)] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags AssignmentListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Matches data and setData, which handle the check state in column 0 alone. No column is
    // flagged editable, so views open no editor on a cell.
    if (index.column() == 0) flags |= Qt::ItemIsUserCheckable;
    return flags;
}
