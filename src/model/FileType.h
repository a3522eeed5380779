/*
 * Describes a file as an image, GIF, video or unsupported input. Values come from the named
 * factories or from classify(), since the constructor is private.
 */
#pragma once

#include <QString>
#include <QUrl>

enum class ImageType { jpg, png };

// What an input file is, judged from its name alone (the file is never read).
class FileType {
public:
    enum class Kind { image, gif, video, notSupported };

    static constexpr FileType image(ImageType type) { return FileType(Kind::image, type); }
    static constexpr FileType gif() { return FileType(Kind::gif); }
    static constexpr FileType video() { return FileType(Kind::video); }
    static constexpr FileType notSupported() { return FileType(Kind::notSupported); }

    constexpr Kind kind() const { return m_kind; }
    // Meaningful only when kind() is image; the other kinds carry the default jpg.
    constexpr ImageType imageType() const { return m_imageType; }
    constexpr bool isSupported() const { return m_kind != Kind::notSupported; }

    static FileType classify(const QUrl& url);
    // Letter case is ignored, and a name without an extension is notSupported.
    static FileType classify(const QString& fileName);

    // The image type counts only between images, so image(png) and image(jpg) differ.
    friend constexpr bool operator==(const FileType& a, const FileType& b) {
        return a.m_kind == b.m_kind && (a.m_kind != Kind::image || a.m_imageType == b.m_imageType);
    }

private:
    constexpr explicit FileType(Kind kind, ImageType type = ImageType::jpg)
        : m_kind(kind), m_imageType(type) {}

    Kind m_kind;
    ImageType m_imageType;
};

QString describe(const FileType& type); // for messages and test output
