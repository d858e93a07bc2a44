/*
 * Writes the checked rows of an assignment list as separated text through an export frame. Both
 * public export functions end in one writer, which puts out the titles first and then formats and
 * joins the cells of one row at a time, setting a step number before each stage.
 */
#include "adapters/files/mCsvExport.h"

#include "adapters/files/cExportFrame.h"
#include "model/IAssignmentList.h"
#include "model/IMainServices.h"
#include "model/mConvert.h"
#include "model/mString.h"
#include "platform/AppError.h"

#include <QStringList>

namespace mCsvExport {

namespace {

// Doubling keeps an inner quotation mark from ending the field: 5" mast becomes "5"" mast".
QString Quoted(const QString& text) {
    QString doubled = text;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

const QString kLineEnd = QStringLiteral("\r\n");

} // namespace

QString CsvTitle(const QString& title) {
    return Quoted(title.trimmed());
}

QString CsvField(const QString& cell) {
    const QString text = cell.trimmed();
    // Tested before the number check, so "12,5" is quoted even in a locale where it is a number;
    // bare, it would split in two at a comma separator.
    if (text.contains(u',') || text.contains(u'"')) return Quoted(text);
    if (mConvert::IsNumeric(text, true)) return text;
    // No doubling is needed here, as a text with a quotation mark has already been handled. A text
    // with a semicolon gets its quotes here.
    return u'"' + text + u'"';
}

namespace {

bool Write(const QString& path, const IAssignmentList* list) {
    cExportFrame frame(path);
    return frame.Run([&](cExportFrame& f) {
        f.Step(20);
        // Checked before the file is opened, so a missing list is reported as a failed export.
        if (!list) throw AppError(91, QStringLiteral("Object variable or With block variable not set"));
        const QString separator = mString::CsvListSeparator();
        f.Step(30);
        f.Open();

        f.Step(90);
        const int columns = list->ColumnCount();
        QStringList fields;
        for (int column = 0; column < columns; ++column)
            fields << CsvTitle(list->ColumnTitle(column));
        f.Step(150);
        f.WriteText(fields.join(separator) + kLineEnd);

        const int rows = list->RowCount();
        for (int row = 0; row < rows; ++row) {
            f.Step(190);
            if (!list->Checked(row)) continue;
            f.Step(200);
            // Shows the row's position in the list, not the number of rows written; unchecked rows
            // make it jump.
            f.ShowProgress(row + 1);
            f.Step(210);
            fields.clear();
            for (int column = 0; column < columns; ++column)
                fields << CsvField(list->Text(row, column));
            f.Step(410);
            f.WriteText(fields.join(separator) + kLineEnd);
            f.Step(430);
            f.CountWritten();
        }
        f.Step(460);
    });
}

} // namespace

bool ExportCsvFile(const QString& path) {
    return Write(path, MainServices().AssignmentList());
}

bool ExportCsvFile(const QString& path, const IAssignmentList& list) {
    return Write(path, &list);
}

} // namespace mCsvExport
