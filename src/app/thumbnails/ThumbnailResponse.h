#pragma once

#include "app/thumbnails/ThumbnailRequest.h"

#include <QImage>
#include <QMutex>
#include <QQuickImageResponse>
#include <QThreadPool>

#include <memory>

class ThumbnailCache;

// One image the engine asked for. The work runs on the provider's pool; the response lives
// on the engine's image reader thread and may be cancelled and deleted before the work is
// done, so the two share only a small state under a lock.
class ThumbnailResponse : public QQuickImageResponse {
    Q_OBJECT
public:
    ThumbnailResponse(ThumbnailRequest request, ThumbnailCache& cache);
    ~ThumbnailResponse() override;

    // Answers from the cache at once, or queues the work on the pool.
    void start(QThreadPool& pool);

    QQuickTextureFactory* textureFactory() const override;
    QString errorString() const override;

public slots:
    void cancel() override;

private:
    struct Shared {
        QMutex mutex;
        ThumbnailResponse* owner = nullptr; // none once cancelled or deleted
        bool cancelled = false;
        bool delivered = false;
    };
    // A null image when the file has no picture.
    void deliver(const QImage& image);

    ThumbnailRequest m_request;
    ThumbnailCache& m_cache;
    std::shared_ptr<Shared> m_shared;
    QImage m_image;
};
