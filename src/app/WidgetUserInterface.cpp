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
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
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

void WidgetUserInterface::Beep() {
    QApplication::beep();
}

void WidgetUserInterface::SetClipboardText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

bool WidgetUserInterface::OpenWithDefaultProgram(const QString& pathOrUrl) {
    const QUrl url =
        QFileInfo::exists(pathOrUrl) ? QUrl::fromLocalFile(pathOrUrl) : QUrl::fromUserInput(pathOrUrl);
    return url.isValid() && QDesktopServices::openUrl(url);
}
