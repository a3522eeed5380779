#pragma once

#include <QImage>
#include <QString>

#include <optional>

// HEIC and DNG inputs are decoded once into a JPEG that the tools can read. The copy keeps the
// input's file name (so the naming rules see the same name) inside a temporary folder of its
// own, so two inputs with the same name cannot overwrite each other's copy.
namespace StandInJpeg {
std::optional<QString> create(const QString& inputPath);
// Removes the stand-in and its private folder.
void discard(const QString& standInPath);
QImage decodeHeic(const QString& path);
QImage decodeRaw(const QString& path);
} // namespace StandInJpeg
