/*
 * Owns the cache and the thread pool, and turns each image request into a response that uses both.
 */
#include "app/thumbnails/ThumbnailProvider.h"

#include "app/thumbnails/ThumbnailResponse.h"

#include <QThread>

ThumbnailProvider::ThumbnailProvider(qsizetype cacheBytes) : m_cache(cacheBytes) {
    m_pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    m_pool.setObjectName(QStringLiteral("Thumbnails"));
}

ThumbnailProvider::~ThumbnailProvider() {
    // The work refers to the cache; none may outlive it.
    m_pool.clear();
    // clear only drops work still queued; tasks already running are waited for here.
    m_pool.waitForDone();
}

QQuickImageResponse* ThumbnailProvider::requestImageResponse(const QString& id,
                                                             const QSize& requestedSize) {
    // The engine takes ownership of the response, so no pointer to it is kept.
    auto* response = new ThumbnailResponse(ThumbnailRequest::fromId(id, requestedSize), m_cache);
    response->start(m_pool);
    return response;
}
