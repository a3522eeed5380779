#pragma once

#include "model/FileType.h"

#include <QHash>
#include <QUrl>

// One file the user chose; identified by its URL alone.
struct InputFile {
    FileType fileType;
    QUrl url;

    QString displayName() const;
    QString extensionLabel() const;

    friend bool operator==(const InputFile& a, const InputFile& b) {
        return a.url.toString(QUrl::FullyEncoded) == b.url.toString(QUrl::FullyEncoded);
    }
};

inline size_t qHash(const InputFile& file, size_t seed = 0) {
    return qHash(file.url.toString(QUrl::FullyEncoded), seed);
}
