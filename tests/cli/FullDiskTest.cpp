// A run on a full disk or at a file size limit: the job that cannot write its result fails with
// the cause named, nothing of it is left behind, and the next job still runs.
#include "support/ImageSamples.h"
#include "support/MediaFixtures.h"
#include "support/SmallFileSystem.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <iostream>

#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr rlim_t limitBytes = 48 * 1024;

// Random pixels: no encoder can make them small.
QString noisePicture(const QString& path, int side) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    EXPECT_TRUE(ImageSamples::noise(side, side).save(path));
    return path;
}

QString noiseVideo(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    EXPECT_TRUE(MediaFixtures::ffmpeg(
        {u"-f"_s, u"lavfi"_s, u"-i"_s,
         u"nullsrc=s=320x240:d=1:r=10,geq=lum='random(1)*255':cb=128:cr=128"_s, u"-c:v"_s,
         u"libx264"_s, u"-qp"_s, u"0"_s, path}));
    return path;
}

struct ChildRun {
    int status = -1;
    QProcess::ExitStatus exit = QProcess::CrashExit;
    QString out;
    QString err;
};

// `ovalith compress` as a child process; with `limited`, under RLIMIT_FSIZE alone: SIGXFSZ is
// left at its default there, so only the program's own handling keeps it alive.
ChildRun compress(const QStringList& arguments, bool limited) {
    QProcess process;
    if (limited)
        process.setChildProcessModifier([] {
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = limitBytes;
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    process.start(TestEnvironment::buildDir() + u"/ovalith"_s,
                  QStringList{u"compress"_s} + arguments);
    EXPECT_TRUE(process.waitForFinished(240'000));
    return {process.exitCode(), process.exitStatus(),
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QStringList staged(const QString& folder) {
    return QDir(folder).entryList({u".ovalith-*"_s}, QDir::AllEntries | QDir::Hidden);
}

} // namespace

// SIGXFSZ ended the whole run: the second job never ran and the staging folder stayed.
TEST(FullDisk, AFileSizeLimitFailsOneJobAndTheRunGoesOn) {
    const QString folder = TestEnvironment::path(u"in"_s);
    const QString big = noisePicture(folder + u"/1-noise.png"_s, 400);
    const QString small = MediaFixtures::image(folder + u"/2-small.png"_s, 32, 24);
    const ChildRun run = compress({u"--set"_s, u"outputImageFormat=webp"_s, big, small}, true);
    ASSERT_EQ(run.exit, QProcess::NormalExit) << run.err.toStdString();
    EXPECT_EQ(run.status, 1) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(u"FAILED "_s + big)) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(u"OK "_s + small)) << run.out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + u"/2-small.webp"_s));
    EXPECT_FALSE(QFileInfo::exists(folder + u"/1-noise.webp"_s));
    EXPECT_TRUE(staged(folder).isEmpty()) << staged(folder).join(u", "_s).toStdString();
    EXPECT_TRUE(QFileInfo::exists(big) && QFileInfo::exists(small));
}

// WebP and TIFF results on a full disk said "Unknown error"; the cause is named on every route.
TEST(FullDisk, TheCauseIsNamedOnEveryRoute) {
    const QString folder = TestEnvironment::path(u"in"_s);
    const struct {
        const char* route;
        QString input;
        QString option;
    } routes[] = {
        {"WebP encoder", noisePicture(folder + u"/noise.png"_s, 400), u"outputImageFormat=webp"_s},
        {"TIFF encoder", noisePicture(folder + u"/noise.tif"_s, 400), u"outputImageFormat=same"_s},
        {"ffmpeg", noiseVideo(folder + u"/noise.mp4"_s), u"videoQuality=Highest"_s},
    };
    const QString out = TestEnvironment::path(u"small disk"_s);
    const SmallFileSystem disk(out, int(limitBytes / 1024));
    const struct {
        const char* what;
        bool limited;
        const char16_t* cause;
    } disks[] = {
        {"a full disk", false, u"No space left on device"},
        {"a file size limit", true, u"The file size limit was reached"},
    };
    for (const auto& d : disks) {
        // Without the right to mount (not root), the file size limit stands in for a full disk.
        if (!d.limited && !disk.mounted()) {
            std::cout << "No small file system could be mounted here; only the file size limit "
                         "is tested.\n";
            continue;
        }
        for (const auto& r : routes) {
            SCOPED_TRACE(std::string(r.route) + " on " + d.what);
            // The limit alone, away from the small disk (which would be full first).
            const QString target =
                d.limited ? TestEnvironment::path(u"limited"_s) : out + u"/full"_s;
            QDir().mkpath(target);
            const ChildRun run =
                compress({u"-o"_s, target, u"--set"_s, r.option, r.input}, d.limited);
            ASSERT_EQ(run.exit, QProcess::NormalExit) << run.err.toStdString();
            EXPECT_EQ(run.status, 1);
            const qsizetype at = run.out.indexOf(u"FAILED "_s + r.input + u": "_s);
            ASSERT_GE(at, 0) << run.out.toStdString();
            const QString line = run.out.mid(at, run.out.indexOf(u'\n', at) - at);
            EXPECT_TRUE(line.contains(QString::fromUtf16(d.cause))) << line.toStdString();
            EXPECT_FALSE(line.contains(u"Unknown error"_s)) << line.toStdString();
            EXPECT_TRUE(QFileInfo::exists(r.input));
            EXPECT_TRUE(
                QDir(target).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
                << QDir(target)
                       .entryList(QDir::AllEntries | QDir::Hidden)
                       .join(u", "_s)
                       .toStdString();
        }
    }
}
