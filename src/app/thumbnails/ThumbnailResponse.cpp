#include "app/thumbnails/ThumbnailResponse.h"

#include "app/thumbnails/ThumbnailCache.h"
#include "app/thumbnails/ThumbnailMaker.h"

#include <QMetaObject>

using namespace Qt::Literals::StringLiterals;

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
        deliver({}, u"Unable to load file"_s);
        return;
    }
    if (const std::optional<QImage> cached = m_cache.find(*key)) {
        const QMutexLocker lock(&m_shared->mutex);
        deliver(*cached, {});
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
            shared->owner->deliver(made.image, made.error);
    });
}

void ThumbnailResponse::deliver(const QImage& image, const QString& error) {
    // Called under the shared lock, on a pool thread or the response's own; the signal goes
    // out on the response's own thread, and never if the response is deleted first.
    m_shared->delivered = true;
    m_image = image;
    m_error = error.isEmpty() && image.isNull() ? u"Unable to load file"_s : error;
    QMetaObject::invokeMethod(this, &ThumbnailResponse::finished, Qt::QueuedConnection);
}

QQuickTextureFactory* ThumbnailResponse::textureFactory() const {
    const QMutexLocker lock(&m_shared->mutex);
    return QQuickTextureFactory::textureFactoryForImage(m_image);
}

QString ThumbnailResponse::errorString() const {
    const QMutexLocker lock(&m_shared->mutex);
    return m_error;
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
