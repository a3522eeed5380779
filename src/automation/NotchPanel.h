#pragma once

#include "model/ShellOptions.h"

#include <QString>

#include <optional>

// The small progress panel at the top edge of the screen, as the watcher asks for it when a
// background run starts. The desktop application provides it; headless there is none.
class NotchPanel {
public:
    virtual ~NotchPanel() = default;
    // `folderPath` is the folder of the first job's result; no delay means it stays until the
    // run ends or the user closes it.
    virtual void show(const QString& folderPath, NotchStyle style,
                      std::optional<double> dismissAfterSeconds) = 0;
};
