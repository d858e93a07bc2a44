#pragma once

#include <QFont>
#include <QList>
#include <QStringList>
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

// The font families the pane tries, in order, the "monospace" alias last.
QStringList FontFamilies();

// Whether "i", "M" and " " are equally wide in the font as the system
// resolves it (a family it lacks resolves to another font).
bool EqualAdvances(const QFont& font);

// The first of the families whose font has equal advances, else the
// system's fixed-width font; of the given size in points.
QFont ChooseFont(const QStringList& families, qreal pointSize);

// Gives the pane a fixed-width font and keeps its tab stops fitted to its
// text whenever the text changes.
void Install(QPlainTextEdit* pane);

// Sets the pane's tab stops for its current text.
void AlignColumns(QPlainTextEdit* pane);

} // namespace mReportPane
