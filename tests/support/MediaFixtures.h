#pragma once

#include <QString>
#include <QStringList>

// Small media files made at test time with ffmpeg's lavfi sources. Each call writes the file
// at `path` (creating folders) and fails the current test when ffmpeg does not succeed.
namespace MediaFixtures {
// Runs ffmpeg with the given arguments (after "-v error -y"); true on success.
bool ffmpeg(const QStringList& arguments);
// A test pattern clip; audioTracks sine tracks of the same length.
QString videoClip(const QString& path, int width = 160, int height = 120, double seconds = 1.0,
                  int fps = 10, int audioTracks = 0);
QString image(const QString& path, int width = 64, int height = 48);
QString animatedGif(const QString& path, int width = 64, int height = 48, int frames = 5);
// A copy of `source` cut to half its size.
QString truncatedCopy(const QString& source, const QString& path);
QString emptyFile(const QString& path);
QString textFile(const QString& path, const QByteArray& content = "not media\n");
} // namespace MediaFixtures
