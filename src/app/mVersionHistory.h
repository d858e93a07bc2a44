#pragma once

#include <QString>

#include <functional>

class QPlainTextEdit;

// The release notes of the application and the notes on its import and
// export formats, shown in the main window's "Report" pane. Lines are
// separated by CR LF.
namespace mVersionHistory {

// The history blocks, newest first: each a header line "Version M.mm Build B
// (dd-mm-yy)" and its "ADD: ", "MOD: ", "FIX: " and "REM: " lines, the blocks
// separated by an empty line, ending with CR LF CR LF.
QString GetVersionHistory();
// The notes on the import and export formats, without a final line break.
QString GetFilterNotes();
// The whole text shown: the history followed by the filter notes.
QString GetVersionHistoryText();

// Replaces the pane's text with the whole text. The flag tells whether the
// call comes from a change of version at start-up; the text is the same.
void ShowVersionHistory(bool afterVersionChange, const std::function<void(const QString&)>& setPaneText);
void ShowVersionHistory(bool afterVersionChange, QPlainTextEdit* pane);

} // namespace mVersionHistory
