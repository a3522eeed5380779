#pragma once

#include "app/thumbnails/ThumbnailRequest.h"

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QString>

#include <optional>

// Finished thumbnails, bounded by the bytes their pixels take; the least recently used go
// first. A file's entry is found only while its modification time and length are those it
// was made from, so an edited file gets a fresh thumbnail. Safe to use from any thread.
class ThumbnailCache {
public:
    explicit ThumbnailCache(qsizetype maximumBytes);

    // The key for a request, or nothing when the file cannot be looked at.
    static std::optional<QString> key(const ThumbnailRequest& request);

    std::optional<QImage> find(const QString& key);
    void insert(const QString& key, const QImage& image);

    qsizetype bytes() const;
    qsizetype maximumBytes() const;
    qsizetype count() const;

private:
    mutable QMutex m_mutex;
    QCache<QString, QImage> m_images;
};
