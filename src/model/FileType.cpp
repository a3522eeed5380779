#include "model/FileType.h"

#include "model/PathNames.h"

#include <QMimeDatabase>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace {

// A media compressor is given media files, so for these names the media meaning comes first:
// the MIME database maps some of them elsewhere (".ts" is a Qt translation file there, ".mod"
// tracker music, ".asf" no video type at all), and some it does not know (".m2v", ".tod").
const QSet<QString>& imageExtensions() {
    static const QSet<QString> set{u"png"_s,  u"jpg"_s, u"jpeg"_s, u"jpe"_s,  u"heic"_s,
                                   u"heif"_s, u"dng"_s, u"tif"_s,  u"tiff"_s, u"svg"_s,
                                   u"webp"_s, u"bmp"_s, u"avif"_s};
    return set;
}

const QSet<QString>& videoExtensions() {
    static const QSet<QString> set{
        // MPEG-4 and QuickTime
        u"mp4"_s, u"m4v"_s, u"f4v"_s, u"mov"_s, u"qt"_s, u"3gp"_s, u"3g2"_s,
        // MPEG-1/2 program and elementary streams, DVD and camcorder files
        u"mpg"_s, u"mpeg"_s, u"mpe"_s, u"m1v"_s, u"m2v"_s, u"mpv"_s, u"vob"_s, u"mod"_s, u"tod"_s,
        // MPEG transport streams: broadcast recordings, AVCHD camcorders, Blu-ray
        u"ts"_s, u"mts"_s, u"m2ts"_s, u"m2t"_s,
        // Other containers
        u"mkv"_s, u"webm"_s, u"avi"_s, u"divx"_s, u"wmv"_s, u"asf"_s, u"flv"_s, u"ogv"_s, u"ogm"_s,
        u"mxf"_s, u"dv"_s, u"mjpeg"_s, u"rm"_s, u"rmvb"_s};
    return set;
}

bool conformsTo(const QMimeType& type, QStringView topLevel) {
    if (!type.isValid())
        return false;
    if (type.name().startsWith(topLevel))
        return true;
    const QStringList ancestors = type.allAncestors();
    for (const QString& ancestor : ancestors)
        if (ancestor.startsWith(topLevel))
            return true;
    return false;
}

} // namespace

FileType FileType::classify(const QUrl& url) {
    return classify(PathNames::lastComponent(url.isLocalFile() ? url.toLocalFile() : url.path()));
}

FileType FileType::classify(const QString& fileName) {
    const QString ext = PathNames::extension(fileName).toLower();
    if (ext == u"gif")
        return gif();
    if (ext.isEmpty())
        return notSupported();

    if (videoExtensions().contains(ext))
        return video();
    if (imageExtensions().contains(ext))
        return image(ext == u"png" ? ImageType::png : ImageType::jpg);

    static const QMimeDatabase database;
    const QMimeType mime =
        database.mimeTypeForFile(u"file."_s + ext, QMimeDatabase::MatchExtension);
    if (!mime.isValid() || mime.isDefault())
        return notSupported();
    if (conformsTo(mime, u"image/"))
        return image(ImageType::jpg);
    if (conformsTo(mime, u"video/"))
        return video();
    return notSupported();
}

QString describe(const FileType& type) {
    switch (type.kind()) {
    case FileType::Kind::image:
        return type.imageType() == ImageType::png ? u"image(png)"_s : u"image(jpg)"_s;
    case FileType::Kind::gif:
        return u"gif"_s;
    case FileType::Kind::video:
        return u"video"_s;
    case FileType::Kind::notSupported:
        return u"notSupported"_s;
    }
    return {};
}
