/*
 * Makes video clips, pictures and animated GIFs by running ffmpeg on its built-in test sources,
 * and writes plain, empty or cut-off files for the error cases. The ffmpeg function does every
 * encoding and reports a bad exit; the others build its arguments, create the folder and return
 * the path even when a check failed.
 */
#include "support/MediaFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace MediaFixtures {

namespace {
void makeFolder(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
}
} // namespace

bool ffmpeg(const QStringList& arguments) {
    QProcess process;
    // Without -nostdin ffmpeg could wait for keys, and without -y it would refuse to replace an
    // existing file.
    process.start(u"ffmpeg"_s,
                  QStringList{u"-nostdin"_s, u"-v"_s, u"error"_s, u"-y"_s} + arguments);
    // A program that can't be started, or is still running after two minutes, ends here without
    // ffmpeg's error text.
    if (!process.waitForFinished(120000))
        return false;
    const bool ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!ok)
        ADD_FAILURE() << "ffmpeg failed: " << process.readAllStandardError().toStdString();
    return ok;
}

QString videoClip(const QString& path, int width, int height, double seconds, int fps,
                  int audioTracks) {
    makeFolder(path);
    const QString duration = QString::number(seconds);
    QStringList arguments{u"-f"_s, u"lavfi"_s, u"-i"_s,
                          u"testsrc2=size=%1x%2:rate=%3"_s.arg(width).arg(height).arg(fps)};
    // Each track has its own pitch, 440, 550, 660 Hz and so on, so tracks can be told apart.
    for (int i = 0; i < audioTracks; ++i)
        arguments << u"-f"_s << u"lavfi"_s << u"-i"_s
                  << u"sine=frequency=%1:sample_rate=22050"_s.arg(440 + 110 * i);
    arguments << u"-map"_s << u"0:v"_s;
    // Input 0 is the video, so audio track i is input i + 1. Explicit maps are needed because
    // ffmpeg would otherwise pick a single audio stream.
    for (int i = 0; i < audioTracks; ++i)
        arguments << u"-map"_s << u"%1:a"_s.arg(i + 1);
    // The test sources are endless; this limit is what ends the clip.
    arguments << u"-t"_s << duration;
    if (path.endsWith(u".webm"_s, Qt::CaseInsensitive))
        arguments << u"-c:v"_s << u"libvpx-vp9"_s << u"-deadline"_s << u"realtime"_s;
    else if (!path.endsWith(u".gif"_s, Qt::CaseInsensitive))
        arguments << u"-pix_fmt"_s << u"yuv420p"_s;
    // The output goes last, since ffmpeg applies options to the file that follows them.
    arguments << path;
    EXPECT_TRUE(ffmpeg(arguments)) << path.toStdString();
    return path;
}

QString image(const QString& path, int width, int height) {
    makeFolder(path);
    EXPECT_TRUE(ffmpeg({u"-f"_s, u"lavfi"_s, u"-i"_s,
                        u"testsrc2=size=%1x%2:rate=1"_s.arg(width).arg(height), u"-frames:v"_s,
                        u"1"_s, path}))
        << path.toStdString();
    return path;
}

// At 10 frames a second each picture stays 100 ms, so 12 frames play for 1.2 seconds.
QString animatedGif(const QString& path, int width, int height, int frames) {
    makeFolder(path);
    EXPECT_TRUE(ffmpeg({u"-f"_s, u"lavfi"_s, u"-i"_s,
                        u"testsrc2=size=%1x%2:rate=10"_s.arg(width).arg(height), u"-frames:v"_s,
                        QString::number(frames), path}))
        << path.toStdString();
    return path;
}

QString truncatedCopy(const QString& source, const QString& path) {
    makeFolder(path);
    QFile in(source);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray data = in.readAll();
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    // Integer division rounds down: 101 bytes leave the first 50. The start stays intact and the
    // end is missing.
    out.write(data.left(data.size() / 2));
    return path;
}

QString emptyFile(const QString& path) {
    return textFile(path, {});
}

QString textFile(const QString& path, const QByteArray& content) {
    makeFolder(path);
    QFile file(path);
    // WriteOnly also truncates, so an earlier file at this path is replaced, and empty content
    // still leaves a file of 0 bytes.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
}

} // namespace MediaFixtures
