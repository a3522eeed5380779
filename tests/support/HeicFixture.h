#pragma once

#include <QString>

// Writes a small HEIC image with libheif's encoder; false when this machine's libheif has no
// HEVC encoder.
namespace HeicFixture {
bool write(const QString& path, int width = 64, int height = 48);
}
