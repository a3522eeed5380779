#pragma once

#include <QString>

// Paths as the kernel would follow them, for rules about where a path leads.
namespace RealPath {
// `path` (absolute) with "." and ".." taken away by text alone; ".." at the root stays at the
// root, as the kernel does ("/../srv" is "/srv").
QString lexical(const QString& path);
// Where the absolute `path` really leads: every symbolic link of its existing part followed
// (dangling ones too); the part that does not exist yet is appended as written. A loop of links
// gives the path as far as it could be followed.
QString resolved(const QString& path);
// Whether `path` is `folder` or lies under it, comparing whole components.
bool isInside(const QString& path, const QString& folder);
} // namespace RealPath
