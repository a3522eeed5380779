#pragma once

#include <QString>
#include <QStringList>

// Video clips for the video tests, made quickly (ultrafast x264) with ffmpeg's lavfi sources.
// Each call writes the file at `path` (creating folders) and fails the current test when
// ffmpeg does not succeed.
namespace VideoFixtures {

struct Clip {
    Clip(int width = 160, int height = 120, const QString& rate = QStringLiteral("10"),
         double seconds = 1.0, int audioTracks = 0, const QStringList& videoOptions = {})
        : width(width), height(height), rate(rate), seconds(seconds), audioTracks(audioTracks),
          videoOptions(videoOptions) {}
    int width;
    int height;
    QString rate; // frames per second, also fractions like "30000/1001"
    double seconds;
    int audioTracks;
    QStringList videoOptions; // encoder options replacing the default ultrafast x264
};

QString clip(const QString& path, const Clip& clip);
// A clip with an alpha channel: QuickTime Animation (RGBA) in a .mov, or VP9 with alpha in a
// .webm.
QString alphaClip(const QString& path, int width = 96, int height = 64, double seconds = 0.5);
// A clip whose picture is stored sideways with a 90 degree turn for display.
QString rotatedClip(const QString& path, int width = 160, int height = 96);

} // namespace VideoFixtures
