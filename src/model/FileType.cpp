#include "model/FileType.h"

#include "model/PathNames.h"

#include <QMimeDatabase>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace {

// The MIME database knows most names; these tables make sure the common formats classify the
// same way even where shared-mime-info is missing or maps an extension elsewhere.
const QSet<QString>& imageExtensions() {
    static const QSet<QString> set{u"png"_s,  u"jpg"_s,  u"jpeg"_s, u"jpe"_s,  u"heic"_s,
                                   u"heif"_s, u"dng"_s,  u"tif"_s,  u"tiff"_s, u"svg"_s,
                                   u"webp"_s, u"bmp"_s,  u"avif"_s};
    return set;
}

const QSet<QString>& videoExtensions() {
    static const QSet<QString> set{u"mp4"_s, u"m4v"_s, u"mov"_s,  u"qt"_s,  u"avi"_s,
                                   u"mpg"_s, u"mpeg"_s, u"mkv"_s, u"webm"_s, u"wmv"_s,
                                   u"flv"_s, u"3gp"_s, u"mts"_s,  u"m2ts"_s, u"ogv"_s};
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

    static const QMimeDatabase database;
    const QMimeType mime = database.mimeTypeForFile(u"file."_s + ext, QMimeDatabase::MatchExtension);
    const bool isDefault = !mime.isValid() || mime.isDefault();

    if ((!isDefault && conformsTo(mime, u"image/")) || imageExtensions().contains(ext))
        return image(ext == u"png" ? ImageType::png : ImageType::jpg);
    if ((!isDefault && conformsTo(mime, u"video/")) || videoExtensions().contains(ext))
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
