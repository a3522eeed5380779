/*
 * Splits a file's name at its dots, ignoring empty parts: "a.b.png" shows as "a" with label "PNG",
 * "notes" as "notes" with "NOTES".
 */
#include "model/InputFile.h"

#include "model/PathNames.h"

namespace {
QStringList nameParts(const QUrl& url) {
    return PathNames::lastComponent(url.path()).split(u'.', Qt::SkipEmptyParts);
}
} // namespace

QString InputFile::displayName() const {
    const QStringList parts = nameParts(url);
    return parts.isEmpty() ? QString() : parts.first();
}

QString InputFile::extensionLabel() const {
    const QStringList parts = nameParts(url);
    return parts.isEmpty() ? QString() : parts.last().toUpper();
}
