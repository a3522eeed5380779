#pragma once

#include <QSize>
#include <QString>

#include <optional>

// What one "image://thumbnail/..." address asks for. The address is the provider's id
// followed by the file's absolute path, percent-encoded as QML's encodeURIComponent does it;
// "?t=" and a number of seconds may follow to ask for a video's frame at that time (the
// detail sheet's stand-in for a player).
struct ThumbnailRequest {
    QString path;
    std::optional<double> seconds;
    QSize box; // the picture fits inside this box; it is never enlarged

    // The size asked for when QML names none (an Image without a sourceSize).
    static constexpr QSize defaultBox{256, 256};

    // From the id Qt hands the provider (the address after "image://thumbnail/") and the size
    // QML asks for. An id without an absolute path gives an empty path.
    static ThumbnailRequest fromId(const QString& id, const QSize& requestedSize);

    // The address QML shows for this file (and time).
    static QString url(const QString& path, std::optional<double> seconds = std::nullopt);

    // `source` scaled to fit inside `box`, keeping its shape, never larger than it is. A box
    // side of 0 or less leaves that side free.
    static QSize fit(const QSize& source, const QSize& box);
};
