/*
 * Builds ffmpeg command lines around synthetic lavfi sources and runs them through
 * MediaFixtures::ffmpeg, so no sample videos are needed. Unless the caller brings encoder options,
 * the extension of the path picks the encoder. A failed run is a non-fatal expectation, so the
 * path is returned either way.
 */
#include "support/VideoFixtures.h"

#include "support/MediaFixtures.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace VideoFixtures {

namespace {
void makeFolder(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
}
} // namespace

QString clip(const QString& path, const Clip& clip) {
    makeFolder(path);
    QStringList arguments{
        u"-f"_s, u"lavfi"_s, u"-i"_s,
        u"testsrc2=size=%1x%2:rate=%3"_s.arg(clip.width).arg(clip.height).arg(clip.rate)};
    // Every audio track is an input of its own with its own pitch: two tracks give 440 and 550 Hz.
    for (int i = 0; i < clip.audioTracks; ++i)
        arguments << u"-f"_s << u"lavfi"_s << u"-i"_s
                  << u"sine=frequency=%1:sample_rate=22050"_s.arg(440 + 110 * i);
    arguments << u"-map"_s << u"0:v"_s;
    // Input 0 is the picture, so track i is input i + 1. Without explicit maps ffmpeg would keep
    // just one audio stream.
    for (int i = 0; i < clip.audioTracks; ++i)
        arguments << u"-map"_s << u"%1:a"_s.arg(i + 1);
    // The sources never end by themselves; this limit stops the encoding.
    arguments << u"-t"_s << QString::number(clip.seconds);
    if (!clip.videoOptions.isEmpty())
        arguments << clip.videoOptions;
    else if (path.endsWith(u".webm"_s, Qt::CaseInsensitive))
        arguments << u"-c:v"_s << u"libvpx-vp9"_s << u"-deadline"_s << u"realtime"_s
                  << u"-cpu-used"_s << u"8"_s;
    else
        arguments << u"-c:v"_s << u"libx264"_s << u"-preset"_s << u"ultrafast"_s << u"-pix_fmt"_s
                  << u"yuv420p"_s;
    arguments << path;
    EXPECT_TRUE(MediaFixtures::ffmpeg(arguments)) << path.toStdString();
    return path;
}

QString alphaClip(const QString& path, int width, int height, double seconds) {
    makeFolder(path);
    // An alpha of 128 out of 255 makes the picture about half transparent, and the pixel formats
    // chosen below have an alpha plane or channel to keep it.
    QStringList arguments{
        u"-f"_s, u"lavfi"_s,
        u"-i"_s, u"testsrc2=size=%1x%2:rate=10:alpha=128"_s.arg(width).arg(height),
        u"-t"_s, QString::number(seconds)};
    if (path.endsWith(u".webm"_s, Qt::CaseInsensitive))
        arguments << u"-c:v"_s << u"libvpx-vp9"_s << u"-deadline"_s << u"realtime"_s
                  << u"-pix_fmt"_s << u"yuva420p"_s;
    else
        arguments << u"-c:v"_s << u"qtrle"_s << u"-pix_fmt"_s << u"argb"_s;
    arguments << path;
    EXPECT_TRUE(MediaFixtures::ffmpeg(arguments)) << path.toStdString();
    return path;
}

QString rotatedClip(const QString& path, int width, int height) {
    makeFolder(path);
    EXPECT_TRUE(MediaFixtures::ffmpeg(
        {u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc2=size=%1x%2:rate=10"_s.arg(width).arg(height),
         u"-t"_s, u"0.3"_s, u"-c:v"_s, u"libx264"_s, u"-preset"_s, u"ultrafast"_s, u"-pix_fmt"_s,
         u"yuv420p"_s, u"-metadata:s:v:0"_s, u"rotate=90"_s, path}))
        << path.toStdString();
    return path;
}

} // namespace VideoFixtures
