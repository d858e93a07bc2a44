/*
 * Carries out the user-interface calls with Qt's message box, input dialog, clipboard and desktop
 * services. The interface's enum values are translated to Qt's on the way in, and Qt's results
 * become answers or, for a cancelled input, no value. Message texts with tabs are first turned
 * into HTML tables. Boxes take the active window as parent, and an empty title falls back on the
 * application's.
 */
#include "app/WidgetUserInterface.h"

#include "model/mGlobals.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>

namespace {

QString TitleOrDefault(const QString& title) {
    return title.isEmpty() ? ApplicationTitle : title;
}

QMessageBox::StandardButtons ToButtons(IUserInterface::Buttons buttons) {
    switch (buttons) {
    case IUserInterface::Buttons::Ok:
        return QMessageBox::Ok;
    case IUserInterface::Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case IUserInterface::Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case IUserInterface::Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    // Reached by a value that no case handles; the box then still has a button to close it.
    return QMessageBox::Ok;
}

QMessageBox::Icon ToIcon(IUserInterface::Icon icon) {
    switch (icon) {
    case IUserInterface::Icon::Information:
        return QMessageBox::Information;
    case IUserInterface::Icon::Warning:
        return QMessageBox::Warning;
    case IUserInterface::Icon::Error:
        return QMessageBox::Critical;
    case IUserInterface::Icon::Question:
        return QMessageBox::Question;
    case IUserInterface::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

std::optional<QString> AskText(const QString& prompt, const QString& title, const QString& defaultText,
                               QLineEdit::EchoMode echo) {
    // The flag is what tells a cancelled box from an accepted empty text: the first gives no
    // value, the second an empty string.
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), TitleOrDefault(title), prompt,
                                               echo, defaultText, &ok);
    if (!ok) return std::nullopt;
    return text;
}

} // namespace

IUserInterface::Answer WidgetUserInterface::MessageBox(const QString& text, Buttons buttons, Icon icon,
                                                       const QString& title) {
    QMessageBox box(ToIcon(icon), TitleOrDefault(title), text, ToButtons(buttons),
                    QApplication::activeWindow());
    // The box starts with the plain text, which stays when there is no tab. The table is HTML, so
    // the format is set outright instead of leaving Qt to detect it.
    if (const QString table = TabbedTextAsTable(text); !table.isEmpty()) {
        box.setTextFormat(Qt::RichText);
        box.setText(table);
    }
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Cancel and each result not listed above end here, so an unexpected value is not taken as
    // agreement.
    default:
        return Answer::Cancel;
    }
}

std::optional<QString> WidgetUserInterface::InputBox(const QString& prompt, const QString& title,
                                                     const QString& defaultText) {
    return AskText(prompt, title, defaultText, QLineEdit::Normal);
}

std::optional<QString> WidgetUserInterface::PasswordBox(const QString& prompt, const QString& title) {
    return AskText(prompt, title, QString(), QLineEdit::Password);
}

// Builds the HTML line by line, with inTable remembering whether a table is open. "a\tb\nc" gives
// one table with the cells a and b, then a paragraph c.
QString WidgetUserInterface::TabbedTextAsTable(const QString& text) {
    if (!text.contains(u'\t')) return QString();
    QString html;
    bool inTable = false;
    for (const QString& line : text.split(QStringLiteral("\n"))) {
        // Splitting at the line feed leaves the carriage return of a CRLF text at the end of the
        // line; it would otherwise land in the last cell.
        const QString plain = line.endsWith(u'\r') ? line.chopped(1) : line;
        if (plain.contains(u'\t')) {
            // Adjacent lines with tabs share one table, which is what lines up their columns. A
            // line without a tab closes it, so later rows get their own widths.
            if (!inTable) html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\">");
            inTable = true;
            html += QStringLiteral("<tr>");
            // Empty parts are kept, so "a\t\tb" gives three cells and b stays in the third column.
            // Escaping shows characters such as < as typed.
            for (const QString& cell : plain.split(u'\t'))
                html += QStringLiteral("<td style=\"padding-right:12px\">") + cell.toHtmlEscaped() +
                        QStringLiteral("</td>");
            html += QStringLiteral("</tr>");
            continue;
        }
        if (inTable) html += QStringLiteral("</table>");
        inTable = false;
        html += QStringLiteral("<p style=\"margin:0\">") +
                (plain.isEmpty() ? QStringLiteral("&nbsp;") : plain.toHtmlEscaped()) + QStringLiteral("</p>");
    }
    // A text that ends with a tabbed line still has its table open.
    if (inTable) html += QStringLiteral("</table>");
    return html;
}

void WidgetUserInterface::Beep() {
    QApplication::beep();
}

void WidgetUserInterface::SetClipboardText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

bool WidgetUserInterface::OpenWithDefaultProgram(const QString& pathOrUrl) {
    // An existing file is tried first, so that characters such as # in its name are not read as
    // URL syntax. Other text may lack a scheme, which fromUserInput fills in.
    const QUrl url =
        QFileInfo::exists(pathOrUrl) ? QUrl::fromLocalFile(pathOrUrl) : QUrl::fromUserInput(pathOrUrl);
    // True means that the desktop accepted the request, not that the program has opened the
    // document.
    return url.isValid() && QDesktopServices::openUrl(url);
}
