#pragma once

#include <QString>

class IAssignmentList;

// The list as the user sees it, written as comma-separated text for
// spreadsheets: a line of column titles, then one line per checked row in
// the list's current order, with the cells as the list shows them.
namespace mCsvExport {

// Writes the list that the main window offers (IMainServices::AssignmentList)
// to the file. Windows-1252 text, CR LF after every line, the locale's list
// separator ("," or ";"). True when the file was written.
bool ExportCsvFile(const QString& path);
// The same for a given list.
bool ExportCsvFile(const QString& path, const IAssignmentList& list);

// A column title: trimmed, between quotation marks, inner ones doubled.
QString CsvTitle(const QString& title);
// A cell, trimmed: quoted with inner quotation marks doubled when it holds a
// comma or a quotation mark; bare when it reads as a number in the user's
// locale; otherwise quoted as it stands (the empty text too).
QString CsvField(const QString& cell);

} // namespace mCsvExport
