#include "app/thumbnails/ThumbnailMaker.h"

#include "app/thumbnails/HeicThumbnail.h"
#include "app/thumbnails/RawThumbnail.h"
#include "app/thumbnails/ScaledImageReader.h"
#include "app/thumbnails/VideoFrameReader.h"
#include "model/FileType.h"
#include "model/PathNames.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace ThumbnailMaker {

PictureResult make(const ThumbnailRequest& request) {
    const QFileInfo info(request.path);
    if (request.path.isEmpty() || !info.isFile() || !info.isReadable() || info.size() == 0)
        return PictureResult::failure(u"Unable to load file"_s);
    const FileType type = FileType::classify(request.path);
    if (type.kind() == FileType::Kind::video)
        return request.seconds
                   ? VideoFrameReader::frameAt(request.path, *request.seconds, request.box)
                   : VideoFrameReader::thumbnail(request.path, request.box);
    const QString extension = PathNames::extension(request.path).toLower();
    if (extension == u"heic" || extension == u"heif")
        return HeicThumbnail::read(request.path, request.box);
    if (extension == u"dng")
        return RawThumbnail::read(request.path, request.box);
    PictureResult read = ScaledImageReader::read(request.path, request.box);
    // The readers' own messages mean nothing to the user; the cell shows one text for all.
    if (!read.ok())
        read.error = u"Unable to load file"_s;
    return read;
}

} // namespace ThumbnailMaker
