#include "app/mReportPane.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>

namespace mReportPane {

QList<int> ColumnStops(QStringView text, int gap) {
    // Widest cell of each column that a tab ends.
    QList<int> widths;
    int column = 0;
    int cell = 0;
    for (const QChar c : text) {
        if (c == u'\t') {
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
        at += width + gap;
        stops << at;
    }
    return stops;
}

void AlignColumns(QPlainTextEdit* pane) {
    const QList<int> stops = ColumnStops(pane->toPlainText());
    const qreal advance = QFontMetricsF(pane->font()).horizontalAdvance(QLatin1Char('M'));
    QList<QTextOption::Tab> tabs;
    tabs.reserve(stops.size());
    for (const int stop : stops)
        tabs << QTextOption::Tab(stop * advance, QTextOption::LeftTab);
    QTextOption option = pane->document()->defaultTextOption();
    if (option.tabs() == tabs) return;
    option.setTabs(tabs);
    pane->document()->setDefaultTextOption(option);
}

void Install(QPlainTextEdit* pane) {
    QFont font(QStringLiteral("Lucida Console"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    if (!QFontInfo(font).fixedPitch()) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(pane->font().pointSizeF() > 0 ? pane->font().pointSizeF() : 9);
    pane->setFont(font);
    pane->setLineWrapMode(QPlainTextEdit::NoWrap);
    QObject::connect(pane, &QPlainTextEdit::textChanged, pane, [pane] { AlignColumns(pane); });
}

} // namespace mReportPane
