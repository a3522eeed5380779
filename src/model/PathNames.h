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

namespace PathNames {
// The longest file name (one path component) Linux file systems take, in bytes.
inline constexpr qsizetype maxNameBytes = 255;
// `base` cut at a character boundary so that base + tail fits in `maxBytes` bytes of the
// file-name encoding; unchanged when it fits already.
QString fitBaseName(const QString& base, const QString& tail, qsizetype maxBytes = maxNameBytes);
} // namespace PathNames

namespace PathNames {
// The name of the n-th collision candidate, "base n.ext", its base shortened to fit.
QString numberedName(const QString& base, int n, const QString& extension);
} // namespace PathNames
