#include "CompressRun.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct stat statOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info;
}

} // namespace

// Results were made 0644 whatever the input: with removal on, a private photo was replaced under
// its own name by a file everyone could read.
TEST(ResultAccess, AResultHasTheInputsPermissionsAndGroupOnEveryRoute) {
    const QString folder = TestEnvironment::path(u"in"_s);
    // A group that is not ours, where the system lets us give one (root); otherwise our own.
    const gid_t group = ::geteuid() == 0 ? gid_t(4242) : ::getegid();
    const struct {
        const char* route;
        QString input;
        QByteArray imageFormat;
        mode_t mode;
        const char16_t* result; // its name once it has taken the input's place
    } cases[] = {
        {"ffmpeg", MediaFixtures::videoClip(folder + u"/clip.mp4"_s, 160, 120, 0.4, 10), "same",
         0600, u"clip.mp4"},
        {"pngquant", MediaFixtures::image(folder + u"/shot.png"_s, 120, 80), "same", 0640,
         u"shot.png"},
        {"GIF encoder", MediaFixtures::animatedGif(folder + u"/anim.gif"_s, 32, 24, 3), "same",
         0604, u"anim.gif"},
        {"JPEG", MediaFixtures::image(folder + u"/photo.jpg"_s, 320, 240), "same", 0660,
         u"photo.jpg"},
        {"WebP encoder", MediaFixtures::image(folder + u"/web.png"_s, 120, 80), "webp", 0600,
         u"web.webp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        ASSERT_EQ(::chown(QFile::encodeName(c.input).constData(), uid_t(-1), group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(c.input).constData(), c.mode), 0);
        const CompressRun run = CompressRun::with({"--set", "removeFileAfterCompress=true", "--set",
                                                   "outputImageFormat=" + c.imageFormat, "--set",
                                                   "videoQuality=Acceptable", "--image-quality",
                                                   "medium", "--name-format", "", raw(c.input)});
        EXPECT_EQ(run.status, exitSuccess) << run.out.toStdString() << run.err.toStdString();
        // The input went to the Trash: what has its name now is the result.
        EXPECT_TRUE(TestEnvironment::trashedNames().contains(QFileInfo(c.input).fileName()))
            << run.out.toStdString();
        const QString result = folder + u'/' + QString::fromUtf16(c.result);
        const struct stat info = statOf(result);
        EXPECT_EQ(info.st_mode & 07777, c.mode) << std::oct << (info.st_mode & 07777);
        EXPECT_EQ(info.st_gid, group);
    }
}
