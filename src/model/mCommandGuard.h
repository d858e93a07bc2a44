#pragma once

#include <QString>

#include <functional>

// The one frame around every command of a window: menu and popup items, key
// commands and window events. No failure leaves it.
namespace mCommandGuard {

// Runs the work and catches what it raises: True when it finished, else
// False with the failure's text (AppError, std::exception or anything else).
bool Attempt(const std::function<void()>& work, QString& failure);

// Runs the command. A failure (AppError, any std::exception, anything else)
// ends it: the normal pointer comes back, the list's sorting is put back as
// it was before the command, the status counts are refreshed and the failure
// is reported with the command's name through
// MainServices().ReportCommandFailure. Nothing else is touched, so what the
// command had not changed yet stays as it was. True when it finished.
bool Run(const QString& command, const std::function<void()>& work);

// The name of the innermost command running, empty outside any; frames
// inside a command (the bulk-command frame) report their failures with it.
QString CurrentCommand();

// The name of a menu entry as the guard reports it: the caption without its
// accelerator marks and trailing dots ("&Save..." gives "Save").
QString CaptionName(const QString& caption);

} // namespace mCommandGuard
