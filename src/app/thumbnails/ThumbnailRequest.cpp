#include "app/thumbnails/ThumbnailRequest.h"

#include <QDir>
#include <QUrl>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

ThumbnailRequest ThumbnailRequest::fromId(const QString& id, const QSize& requestedSize) {
    ThumbnailRequest request;
    // The encoded path holds no raw '?', so the first one starts the time.
    QString encodedPath = id;
    if (const qsizetype query = id.indexOf(u'?'); query >= 0) {
        encodedPath = id.left(query);
        const QString parameter = id.mid(query + 1);
        if (parameter.startsWith(u"t="_s)) {
            bool ok = false;
            const double seconds = parameter.mid(2).toDouble(&ok);
            if (ok && std::isfinite(seconds) && seconds >= 0)
                request.seconds = seconds;
        }
    }
    // Qt may hand the id over partly decoded already; "%25" stays encoded there, so decoding
    // once more is exact.
    const QString path = QUrl::fromPercentEncoding(encodedPath.toUtf8());
    if (QDir::isAbsolutePath(path))
        request.path = QDir::cleanPath(path);
    const bool sized = requestedSize.width() > 0 || requestedSize.height() > 0;
    request.box = sized ? requestedSize : defaultBox;
    return request;
}

QString ThumbnailRequest::url(const QString& path, std::optional<double> seconds) {
    // encodeURIComponent leaves A-Z a-z 0-9 - _ . ! ~ * ' ( ) as they are.
    QString address =
        u"image://thumbnail/"_s + QString::fromLatin1(QUrl::toPercentEncoding(path, "!~*'()"));
    if (seconds)
        address += u"?t="_s + QString::number(*seconds, 'f', 3);
    return address;
}

QSize ThumbnailRequest::fit(const QSize& source, const QSize& box) {
    if (source.isEmpty())
        return source;
    double scale = 1.0;
    if (box.width() > 0)
        scale = std::min(scale, double(box.width()) / source.width());
    if (box.height() > 0)
        scale = std::min(scale, double(box.height()) / source.height());
    return QSize(std::max(1, int(std::lround(source.width() * scale))),
                 std::max(1, int(std::lround(source.height() * scale))));
}
