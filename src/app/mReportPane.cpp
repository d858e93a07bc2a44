/*
 * Lines up tab-separated text in a plain text pane. Install picks a font with equal character
 * widths and makes each text change call AlignColumns, which measures the columns in characters
 * through ColumnStops and turns the result into pixel positions. The equal widths are what make
 * counting characters a valid measure.
 */
#include "app/mReportPane.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>

namespace mReportPane {

// With a gap of 2, the lines "a", "bbb", "c" and "longer", "x", each split by tabs, give widths 6
// and 3 and so stops at 8 and 13. The "c" and "x" count for nothing, as no tab follows them. Text
// without tabs gives an empty list.
QList<int> ColumnStops(QStringView text, int gap) {
    // Widest cell of each column that a tab ends.
    QList<int> widths;
    int column = 0;
    int cell = 0;
    for (const QChar c : text) {
        if (c == u'\t') {
            // The list grows when a line has more tabs than those before it. New columns start at
            // width 0, so an empty cell still gets a stop.
            if (widths.size() <= column) widths.resize(column + 1, 0);
            widths[column] = std::max(widths[column], cell);
            ++column;
            cell = 0;
        } else if (c == u'\n') {
            column = 0;
            cell = 0;
        } else if (c != u'\r') {
            ++cell;
        }
    }
    QList<int> stops;
    int at = 0;
    for (const int width : std::as_const(widths)) {
        // Stops are running totals from the start of the line, not column widths, since Qt
        // measures tab positions from there.
        at += width + gap;
        stops << at;
    }
    return stops;
}

void AlignColumns(QPlainTextEdit* pane) {
    // The view refers to a temporary string, which lives until this statement ends. ColumnStops
    // returns plain numbers, so nothing refers to the text later.
    const QList<int> stops = ColumnStops(pane->toPlainText());
    const qreal advance = QFontMetricsF(pane->font()).horizontalAdvance(QLatin1Char('M'));
    QList<QTextOption::Tab> tabs;
    tabs.reserve(stops.size());
    for (const int stop : stops)
        tabs << QTextOption::Tab(stop * advance, QTextOption::LeftTab);
    // The present option is copied and only its tabs replaced, so the wrap mode and alignment it
    // holds are kept.
    QTextOption option = pane->document()->defaultTextOption();
    // Typing that widens no column leaves the stops equal, and returning here spares a new layout
    // of the whole document.
    if (option.tabs() == tabs) return;
    option.setTabs(tabs);
    pane->document()->setDefaultTextOption(option);
}

QStringList FontFamilies() {
    return {QStringLiteral("Lucida Console"), QStringLiteral("DejaVu Sans Mono"),
            QStringLiteral("Liberation Mono"), QStringLiteral("Noto Sans Mono"), QStringLiteral("monospace")};
}

bool EqualAdvances(const QFont& font) {
    const QFontMetricsF metrics(font);
    const qreal i = metrics.horizontalAdvance(QLatin1Char('i'));
    // The test for more than 0 comes first because a font without usable widths would otherwise
    // compare as equal, 0 with 0.
    return i > 0 && qFuzzyCompare(i, metrics.horizontalAdvance(QLatin1Char('M'))) &&
           qFuzzyCompare(i, metrics.horizontalAdvance(QLatin1Char(' ')));
}

QFont ChooseFont(const QStringList& families, qreal pointSize) {
    // No style hint: a family the system lacks is then answered with its
    // default font, which the advances turn down, and the list goes on.
    for (const QString& family : families) {
        QFont font(family);
        font.setPointSizeF(pointSize);
        if (EqualAdvances(font)) return font;
    }
    // The fallback is used without the width test, so a font is returned in any case.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(pointSize);
    return font;
}

void Install(QPlainTextEdit* pane) {
    // pointSizeF gives -1 for a font sized in pixels; 9 points is used then, because a font size
    // must be above 0.
    pane->setFont(ChooseFont(FontFamilies(), pane->font().pointSizeF() > 0 ? pane->font().pointSizeF() : 9));
    // A wrapped line would start again at the left edge and break the columns.
    pane->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The pane is also the context object, so the connection ends with it and the lambda never
    // sees a dead pointer. Install should run once per pane, since a second call adds a second
    // connection.
    QObject::connect(pane, &QPlainTextEdit::textChanged, pane, [pane] { AlignColumns(pane); });
}

} // namespace mReportPane
