#pragma once

#include <QImage>
#include <QString>

#include <optional>
#include <variant>

// HEIC and DNG inputs are decoded once into a JPEG that the tools can read. The copy keeps the
// input's file name (so the naming rules see the same name) inside a temporary folder of its
// own, so two inputs with the same name cannot overwrite each other's copy.
namespace StandInJpeg {
// An input the libraries cannot decode; the tools are then given the file itself.
struct NotDecoded {};
// The copy could not be written whole (a full temporary folder): why, in the user's words.
struct NotWritten {
    QString message;
};
using Result = std::variant<QString, NotDecoded, NotWritten>;

// The copy's path, or why there is none. Every write is checked: a copy is complete or absent.
Result create(const QString& inputPath);
// Removes the stand-in and its private folder.
void discard(const QString& standInPath);
QImage decodeHeic(const QString& path);
QImage decodeRaw(const QString& path);
} // namespace StandInJpeg
