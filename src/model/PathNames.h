#pragma once

#include <QString>
#include <QUrl>

// File-name pieces as the naming rules use them: the extension is the text after the last dot
// of the last path component (a leading dot alone, as in ".profile", starts no extension).
namespace PathNames {
QString lastComponent(const QString& path);
QString extension(const QString& path);
QString baseName(const QString& path);
inline QString extension(const QUrl& url) { return extension(url.path()); }
inline QString lowerExtension(const QUrl& url) { return extension(url.path()).toLower(); }
} // namespace PathNames
