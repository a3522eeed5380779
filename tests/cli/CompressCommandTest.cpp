/*
 * Runs the compress command through CompressRun and checks its exit status and what it prints when
 * the arguments or the inputs are unusable. A malformed command line has to end in exitUsage with
 * the reason in the error text, while inputs that cannot be compressed end in exitFailure.
 * Arguments are byte arrays rather than QStrings, so that a file name which is not valid UTF-8 can
 * be passed as well.
 */
#include "CompressRun.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {
using Result = CompressRun;
Result compress(const QByteArrayList& arguments) {
    return CompressRun::with(arguments);
}
} // namespace

// Each message is only a fragment that the error text must contain, so the wording around it may
// change. The numeric cases lie outside the ranges quoted: 17 is one above the limit of 16 for -j,
// and 5 is below the minimum of 10 for --fps.
TEST(CompressCommand, UsageErrorsExitWithTwoAndSayWhatIsWrong) {
    const struct {
        QByteArrayList arguments;
        const char16_t* message;
    } cases[] = {
        {{}, u"no files given"},
        {{"--frobnicate", "a.mp4"}, u"Unknown option \"--frobnicate\""},
        {{"--set", "videoQualty=Good", "a.mp4"}, u"Unknown preference key \"videoQualty\""},
        {{"--set", "videoQuality=Superb", "a.mp4"},
         u"Invalid value \"Superb\" for \"videoQuality\"; expected Highest, High"},
        {{"--set=targetVideoFPS=thirty", "a.mp4"},
         u"expected same, sixty, thirdty, twentyFour, fifteen"},
        {{"--set", "removeAudio=yes", "a.mp4"}, u"expected true, false"},
        {{"--set", "novalue", "a.mp4"}, u"--set expects KEY=VALUE"},
        {{"--fps", "5", "a.mp4"}, u"--fps needs a whole number from 10 to 50"},
        {{"-j", "17", "a.mp4"}, u"-j needs a whole number from 0 (as many as the cores) to 16"},
        {{"--jobs=two", "a.mp4"}, u"--jobs needs a whole number"},
        {{"--set", "maxConcurrentJobs=-1", "a.mp4"}, u"expected a whole number from 0"},
    };
    for (const auto& c : cases) {
        const Result result = compress(c.arguments);
        EXPECT_EQ(result.status, exitUsage) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QStringView(c.message))) << result.err.toStdString();
    }
    // Help that was asked for is no error: it goes to the normal output with a success status,
    // unlike the empty command line in the first case.
    const Result help = compress({"--help"});
    EXPECT_EQ(help.status, exitSuccess);
    EXPECT_TRUE(help.out.contains(u"--set KEY=VALUE"_s));
}

TEST(CompressCommand, BadInputsAreReportedOneByOneAndNothingIsChanged) {
    const QString folder = TestEnvironment::path(u"in"_s);
    const QString empty = MediaFixtures::emptyFile(folder + u"/empty.mp4"_s);
    MediaFixtures::textFile(folder + u"/notes.txt"_s);
    MediaFixtures::emptyFile(folder + u"/deeper/hidden.mp4"_s);
    const QString spaced =
        MediaFixtures::emptyFile(TestEnvironment::path(u"it's \"quoted\"\nname.mov"_s));

    // A file name that is not valid UTF-8 cannot be represented safely: it is refused by name.
    const QByteArray badName = raw(TestEnvironment::path(QString())) + "bad\xff.mp4";
    // Created with the system call because the byte 0xff does not survive a conversion to QString
    // and back.
    const int fd = ::open(badName.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);

    const Result result =
        compress({raw(folder), raw(spaced), badName, raw(TestEnvironment::path(u"missing.mov"_s))});
    EXPECT_EQ(result.status, exitFailure);
    EXPECT_TRUE(result.err.contains(u"notes.txt: not a supported video, image or GIF"_s))
        << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(u"bad\\xff.mp4: the file name is not valid UTF-8"_s))
        << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(u"missing.mov: no such file or folder"_s));
    EXPECT_TRUE(result.out.contains(u"FAILED "_s + empty + u": Input file is empty"_s))
        << result.out.toStdString();
    // The newline in its name is printed escaped: one result, one line.
    EXPECT_TRUE(result.out.contains(u"FAILED "_s + QString(spaced).replace(u'\n', u"\\n"_s) +
                                    u": Input file is empty"_s))
        << result.out.toStdString();
    EXPECT_FALSE(result.out.contains(u"hidden.mp4"_s)); // folders are expanded one level only
    // Five names are reported above but the total is 4: the two empty files and two of the three
    // names refused in the error text.
    EXPECT_TRUE(result.out.contains(u"0 succeeded, 4 failed"_s)) << result.out.toStdString();
    EXPECT_TRUE(QFile::exists(empty));
    // The decoded name may no longer match the file on disk, so access() looks it up by its raw
    // bytes as well.
    EXPECT_TRUE(QFile::exists(QFile::decodeName(badName)) ||
                ::access(badName.constData(), F_OK) == 0);
}

// A file was named, so the command line itself is well formed: the status is exitFailure, not the
// exitUsage of a run without files.
TEST(CompressCommand, NothingSupportedMeansNothingToDo) {
    const QString text = MediaFixtures::textFile(TestEnvironment::path(u"notes.txt"_s));
    const Result result = compress({raw(text)});
    EXPECT_EQ(result.status, exitFailure);
    EXPECT_TRUE(result.err.contains(u"Nothing to compress."_s));
}
