#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Whether notifications can be shown. Linux asks no permission: they can when a notification
// server answers on the session bus.
namespace NotificationAccess {
// Nothing when a server answered, otherwise why not. The answer comes on the main thread.
using Answer = std::function<void(const std::optional<QString>& error)>;
void request(Answer answer);

// The desktop's notification settings, when this desktop is known to have them: the program
// and its arguments.
std::optional<QStringList> settingsCommand();
void openSettings();
} // namespace NotificationAccess
