#pragma once

#include "app/thumbnails/ThumbnailCache.h"

#include <QQuickAsyncImageProvider>
#include <QThreadPool>

// The "image://thumbnail/" provider: grid cells and the detail sheet ask it for pictures of
// the inputs. Pictures are made on a pool of its own (one thread per core), only when an
// Image asks, at the size it asks, and kept in a cache bounded by bytes.
class ThumbnailProvider : public QQuickAsyncImageProvider {
public:
    // About 400 grid cells' worth of pictures.
    static constexpr qsizetype defaultCacheBytes = 48 * 1024 * 1024;

    explicit ThumbnailProvider(qsizetype cacheBytes = defaultCacheBytes);
    ~ThumbnailProvider() override;

    QQuickImageResponse* requestImageResponse(const QString& id,
                                              const QSize& requestedSize) override;

    ThumbnailCache& cache() { return m_cache; }

private:
    ThumbnailCache m_cache;
    QThreadPool m_pool;
};
