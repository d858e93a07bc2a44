#pragma once

#include <QList>
#include <QStringView>

class QPlainTextEdit;

// The report pane shows tab-separated tables. It uses a fixed-width font and
// tab stops set from the text, so that the columns line up while the text
// itself keeps its tabs (copied rows still paste as columns).
namespace mReportPane {

// Tab positions, in characters, that line up the columns of the text: a
// column starts `gap` characters after the widest cell of the column before
// it that a tab follows. Lines are split at CR LF or LF.
QList<int> ColumnStops(QStringView text, int gap = 2);

// Gives the pane a fixed-width font and keeps its tab stops fitted to its
// text whenever the text changes.
void Install(QPlainTextEdit* pane);

// Sets the pane's tab stops for its current text.
void AlignColumns(QPlainTextEdit* pane);

} // namespace mReportPane
