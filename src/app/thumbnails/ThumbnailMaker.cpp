/*
 * Checks that a request names a readable, non-empty file, hands it to one decoder and evens out
 * the error text. make() is the entry; decode() picks the decoder, testing for video before it
 * looks at the extension.
 */
#include "app/thumbnails/ThumbnailMaker.h"

#include "app/thumbnails/HeicThumbnail.h"
#include "app/thumbnails/RawThumbnail.h"
#include "app/thumbnails/ScaledImageReader.h"
#include "app/thumbnails/VideoFrameReader.h"
#include "model/FileType.h"
#include "model/PathNames.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace ThumbnailMaker {

namespace {

PictureResult decode(const ThumbnailRequest& request) {
    // Videos go first, as only they use `seconds`; for other kinds a requested time is ignored.
    if (FileType::classify(request.path).kind() == FileType::Kind::video)
        return request.seconds
                   ? VideoFrameReader::frameAt(request.path, *request.seconds, request.box)
                   : VideoFrameReader::thumbnail(request.path, request.box);
    // Lower case, so that IMG.HEIC and img.heic take the same branch.
    const QString extension = PathNames::extension(request.path).toLower();
    if (extension == u"heic" || extension == u"heif")
        return HeicThumbnail::read(request.path, request.box);
    if (extension == u"dng")
        return RawThumbnail::read(request.path, request.box);
    return ScaledImageReader::read(request.path, request.box);
}

} // namespace

PictureResult make(const ThumbnailRequest& request) {
    const QFileInfo info(request.path);
    // ThumbnailRequest::fromId() leaves the path empty when the id holds no absolute path, so that
    // case ends here before a decoder runs.
    if (request.path.isEmpty() || !info.isFile() || !info.isReadable() || info.size() == 0)
        return PictureResult::failure(
            QCoreApplication::translate("PictureResult", "Unable to load file"));
    PictureResult made = decode(request);
    // The libraries' own messages mean nothing to the user; every failure reads the same.
    if (!made.ok())
        made.error = QCoreApplication::translate("PictureResult", "Unable to load file");
    return made;
}

} // namespace ThumbnailMaker
