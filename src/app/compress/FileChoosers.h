#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

// The application's file panels. Both are non-modal; the answer comes when the panel closes
// (empty when cancelled).
namespace FileChoosers {
// Asks for one folder; the view-models take one of these, tests a panel of their own.
using ChooseFolder = std::function<void(std::function<void(const QString&)>)>;

// Several files and folders at once, hidden files shown, media files offered first.
void chooseInputs(std::function<void(const QList<QUrl>&)> done);
// Exactly one folder: the output folder of the compress view, the Drop Zone or a watched folder.
void chooseOutputFolder(std::function<void(const QString&)> done);
} // namespace FileChoosers
