/*
 * Keeps images in a QCache whose cost unit is the byte, with one mutex around each access to it. A
 * caller builds the key once with key(), then uses that same string for find and, after a miss,
 * for insert. Entries of a file since changed are not removed; they age out.
 */
#include "app/thumbnails/ThumbnailCache.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

ThumbnailCache::ThumbnailCache(qsizetype maximumBytes) : m_images(maximumBytes) {}

std::optional<QString> ThumbnailCache::key(const ThumbnailRequest& request) {
    const QFileInfo info(request.path);
    if (request.path.isEmpty() || !info.isFile())
        return std::nullopt;
    QString key = request.path + u'\n' + QString::number(info.lastModified().toMSecsSinceEpoch()) +
                  u'\n' + QString::number(info.size()) + u'\n' +
                  QString::number(request.box.width()) + u'x' +
                  QString::number(request.box.height());
    // Times are told apart to the millisecond: 1.5 becomes "t=1.500".
    if (request.seconds)
        key += u"\nt="_s + QString::number(*request.seconds, 'f', 3);
    return key;
}

std::optional<QImage> ThumbnailCache::find(const QString& key) {
    // Even a lookup needs the exclusive lock, because QCache::object marks the entry as recently
    // used.
    const QMutexLocker lock(&m_mutex);
    if (const QImage* image = m_images.object(key))
        return *image;
    return std::nullopt;
}

void ThumbnailCache::insert(const QString& key, const QImage& image) {
    const QMutexLocker lock(&m_mutex);
    // A picture larger than the whole cache is not kept (QCache drops it at once).
    m_images.insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes()));
}

qsizetype ThumbnailCache::bytes() const {
    const QMutexLocker lock(&m_mutex);
    return m_images.totalCost();
}

qsizetype ThumbnailCache::maximumBytes() const {
    const QMutexLocker lock(&m_mutex);
    return m_images.maxCost();
}

qsizetype ThumbnailCache::count() const {
    const QMutexLocker lock(&m_mutex);
    return m_images.count();
}
