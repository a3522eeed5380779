#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

// The compress view's file panels. Both are non-modal; the answer comes when the panel closes
// (empty when cancelled).
namespace FileChoosers {
// Several files and folders at once, hidden files shown, media files offered first.
void chooseInputs(std::function<void(const QList<QUrl>&)> done);
// Exactly one folder.
void chooseOutputFolder(std::function<void(const QString&)> done);
} // namespace FileChoosers
