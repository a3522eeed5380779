#include "app/thumbnails/ThumbnailResponse.h"

#include "app/thumbnails/ThumbnailCache.h"
#include "app/thumbnails/ThumbnailMaker.h"

#include <QMetaObject>

ThumbnailResponse::ThumbnailResponse(ThumbnailRequest request, ThumbnailCache& cache)
    : m_request(std::move(request)), m_cache(cache), m_shared(std::make_shared<Shared>()) {
    m_shared->owner = this;
}

ThumbnailResponse::~ThumbnailResponse() {
    const QMutexLocker lock(&m_shared->mutex);
    m_shared->owner = nullptr;
    m_shared->cancelled = true;
}

void ThumbnailResponse::start(QThreadPool& pool) {
    // Looking a file up is one stat; a cell scrolled back into view gets its picture at once.
    const std::optional<QString> key = ThumbnailCache::key(m_request);
    if (!key) {
        const QMutexLocker lock(&m_shared->mutex);
        deliver({});
        return;
    }
    if (const std::optional<QImage> cached = m_cache.find(*key)) {
        const QMutexLocker lock(&m_shared->mutex);
        deliver(*cached);
        return;
    }
    pool.start([shared = m_shared, request = m_request, key = *key, cache = &m_cache] {
        {
            const QMutexLocker lock(&shared->mutex);
            if (shared->cancelled)
                return; // a cell that scrolled away before its turn costs nothing
        }
        PictureResult made = ThumbnailMaker::make(request);
        if (made.ok())
            cache->insert(key, made.image);
        const QMutexLocker lock(&shared->mutex);
        if (shared->owner)
            shared->owner->deliver(made.image);
    });
}

void ThumbnailResponse::deliver(const QImage& image) {
    // Called under the shared lock, on a pool thread or the response's own; the signal goes
    // out on the response's own thread, and never if the response is deleted first.
    m_shared->delivered = true;
    m_image = image;
    QMetaObject::invokeMethod(this, &ThumbnailResponse::finished, Qt::QueuedConnection);
}

QQuickTextureFactory* ThumbnailResponse::textureFactory() const {
    const QMutexLocker lock(&m_shared->mutex);
    // No factory for a null image: the Image is Ready with a size of 0x0.
    return QQuickTextureFactory::textureFactoryForImage(m_image);
}

QString ThumbnailResponse::errorString() const {
    // A file with no picture is answered with an empty one, which the cells show as "Unable
    // to load file": an error here would have Qt Quick print a warning per unreadable input.
    return {};
}

void ThumbnailResponse::cancel() {
    const QMutexLocker lock(&m_shared->mutex);
    m_shared->owner = nullptr;
    m_shared->cancelled = true;
    // The engine still waits for this signal before it lets the response go.
    if (!m_shared->delivered)
        QMetaObject::invokeMethod(this, &ThumbnailResponse::finished, Qt::QueuedConnection);
    m_shared->delivered = true;
}
