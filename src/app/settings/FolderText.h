#pragma once

#include <QString>

// A folder as the screens show it: the home folder written "~/", the rest as it is.
namespace FolderText {
QString shown(const QString& folder);
} // namespace FolderText
