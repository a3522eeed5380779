/*
 * Checks which stream each kind of output goes to and what the JSON lines hold. With --json,
 * compress and open print one object per job and a summary last, while messages for people go to
 * standard error; the tests parse standard output line by line and look jobs up by their input
 * name. Two further tests run compress with different terminal flags and with or without
 * --verbose, to see where progress and the ffmpeg line appear. They clear the overrides before
 * each run so that one case does not affect the next.
 */
#include "CompressRun.h"
#include "cli/OpenCommand.h"
#include "commands/Diagnostics.h"
#include "settings/PreferenceStore.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every line of standard output must be one JSON object; anything else fails the test.
QList<QJsonObject> parseLines(const QString& out) {
    QList<QJsonObject> objects;
    // Splitting at newlines works only because a newline inside a name is escaped in JSON; a raw
    // one would cut an object in two and fail the parse.
    for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts)) {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        EXPECT_TRUE(document.isObject()) << line.toStdString();
        // A bad line still adds an entry, an empty object, so the number of objects stays equal to
        // the number of lines.
        objects.append(document.object());
    }
    return objects;
}

// Looks only at objects of type "job", so the summary cannot match. If there is no match the test
// is marked as failed and an empty object is returned, which lets the caller's remaining checks
// run.
QJsonObject jobFor(const QList<QJsonObject>& objects, const QString& input) {
    for (const QJsonObject& object : objects)
        if (object.value(u"type"_s) == u"job"_s && object.value(u"input"_s) == input)
            return object;
    ADD_FAILURE() << "no job for " << input.toStdString();
    return {};
}

} // namespace

TEST(JsonOutput, CompressPrintsOneObjectPerJobAndASummaryAndNothingElse) {
    const QString folder = TestEnvironment::path(u"media"_s);
    const QString clip = MediaFixtures::videoClip(folder + u"/clip.mp4"_s, 160, 120, 0.4, 10);
    // Quotes, a backslash, a newline, a tab and non-ASCII letters in one name.
    const QString awkward =
        MediaFixtures::image(folder + u"/it's \"odd\" \\ näme\n\tü.png"_s, 80, 60);
    const QString broken =
        MediaFixtures::truncatedCopy(clip, TestEnvironment::path(u"broken.mp4"_s));
    const QString text = MediaFixtures::textFile(TestEnvironment::path(u"notes.txt"_s));
    // Names that are not UTF-8: one given, one inside the folder.
    const QByteArray notUtf8 = raw(TestEnvironment::path(QString())) + "bad\xff\xfe.mp4";
    const QByteArray listedNotUtf8 = raw(folder) + "/in\xe9.png";
    for (const QByteArray& name : {notUtf8, listedNotUtf8}) {
        // Created with the system call because the bytes 0xff, 0xfe and 0xe9 are not valid UTF-8
        // here and would not survive a QString.
        const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }

    const CompressRun result = CompressRun::with(
        {"--json", "--video-quality", "acceptable", "--image-format", "jpg", "--name-format",
         "_small", raw(folder), raw(broken), raw(text), notUtf8});
    EXPECT_EQ(result.status, exitFailure) << result.err.toStdString();
    const QList<QJsonObject> objects = parseLines(result.out);
    // Six jobs and the summary: the clip, the awkward image and the non-UTF-8 name from the
    // folder, then the broken clip, the text file and the other non-UTF-8 name.
    ASSERT_EQ(objects.size(), 7) << result.out.toStdString();

    const QJsonObject video = jobFor(objects, clip);
    EXPECT_EQ(video.value(u"status"_s), u"ok"_s);
    EXPECT_EQ(video.value(u"kind"_s), u"video"_s);
    EXPECT_EQ(video.value(u"output"_s), folder + u"/clip_small.mp4"_s);
    // toInteger reads 64 bits, as file sizes can pass the range of an int.
    EXPECT_EQ(video.value(u"inputSize"_s).toInteger(), QFileInfo(clip).size());
    EXPECT_EQ(video.value(u"outputSize"_s).toInteger(),
              QFileInfo(folder + u"/clip_small.mp4"_s).size());
    EXPECT_EQ(video.value(u"saved"_s).toInteger(),
              video.value(u"inputSize"_s).toInteger() - video.value(u"outputSize"_s).toInteger());
    EXPECT_TRUE(video.value(u"savedPercent"_s).isDouble());
    EXPECT_GE(video.value(u"seconds"_s).toDouble(), 0.0);
    // The key has to be there with a null value; isNull is false for an absent key.
    EXPECT_TRUE(video.value(u"error"_s).isNull());
    EXPECT_TRUE(video.value(u"notes"_s).isArray());

    const QJsonObject image = jobFor(objects, awkward);
    EXPECT_EQ(image.value(u"status"_s), u"ok"_s)
        << image.value(u"error"_s).toString().toStdString();
    const QString imageOutput = image.value(u"output"_s).toString();
    // The quotes, backslash, newline and tab come back unchanged from the JSON escapes, with
    // "_small.jpg" in place of ".png".
    EXPECT_TRUE(imageOutput.endsWith(u"it's \"odd\" \\ näme\n\tü_small.jpg"_s));
    EXPECT_TRUE(QFileInfo(imageOutput).size() > 0);

    const QJsonObject failed = jobFor(objects, broken);
    EXPECT_EQ(failed.value(u"status"_s), u"failed"_s);
    EXPECT_TRUE(failed.value(u"output"_s).isNull());
    EXPECT_FALSE(failed.value(u"error"_s).toString().isEmpty());

    const QJsonObject skipped = jobFor(objects, text);
    EXPECT_EQ(skipped.value(u"status"_s), u"skipped"_s);

    // A name that is not UTF-8: printable text plus the exact bytes.
    const QString printable = TestEnvironment::path(QString()) + u"bad\\xff\\xfe.mp4"_s;
    // Each byte that cannot be decoded is shown as \x and two hex digits. Such text could also be
    // the literal name of another file, so the exact bytes come separately in inputBase64.
    const QJsonObject refused = jobFor(objects, printable);
    EXPECT_EQ(refused.value(u"status"_s), u"failed"_s);
    EXPECT_EQ(QByteArray::fromBase64(refused.value(u"inputBase64"_s).toString().toLatin1()),
              notUtf8);
    // A name that is valid UTF-8 is already exact in "input", so the extra field is left out.
    EXPECT_FALSE(video.contains(u"inputBase64"_s));
    // This file was not given as an argument but found in the folder; it must be reported as a
    // failed job and not silently dropped.
    const QJsonObject listed = jobFor(objects, folder + u"/in\\xe9.png"_s);
    EXPECT_EQ(listed.value(u"status"_s), u"failed"_s);
    EXPECT_EQ(QByteArray::fromBase64(listed.value(u"inputBase64"_s).toString().toLatin1()),
              listedNotUtf8);

    const QJsonObject summary = objects.last();
    EXPECT_EQ(summary.value(u"type"_s), u"summary"_s);
    // The clip and the awkward image succeed, the broken clip and both non-UTF-8 names fail, and
    // the text file is skipped: 2 + 3 + 1 makes the six jobs.
    EXPECT_EQ(summary.value(u"succeeded"_s).toInt(), 2);
    EXPECT_EQ(summary.value(u"failed"_s).toInt(), 3);
    EXPECT_EQ(summary.value(u"skipped"_s).toInt(), 1);
    EXPECT_EQ(summary.value(u"stopped"_s), false);
    // The total covers the inputs of the two successful jobs alone.
    EXPECT_EQ(summary.value(u"inputSize"_s).toInteger(),
              video.value(u"inputSize"_s).toInteger() + image.value(u"inputSize"_s).toInteger());

    // Messages for people went to standard error.
    EXPECT_TRUE(result.err.contains(u"notes.txt: not a supported video, image or GIF"_s));
}

TEST(JsonOutput, OpenPrintsTheSameObjects) {
    const QString photo = MediaFixtures::image(TestEnvironment::path(u"photo one.png"_s), 80, 60);
    const QString broken = MediaFixtures::truncatedCopy(
        MediaFixtures::videoClip(TestEnvironment::path(u"c.mp4"_s), 160, 120, 0.4, 10),
        TestEnvironment::path(u"broken.mp4"_s));
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    const int status = OpenCommand::run(
        CliContext{{"--json", raw(photo), raw(broken)}, outStream, errStream, false});
    outStream.flush();
    // One failed job is enough for exitFailure, even though the photo succeeds.
    EXPECT_EQ(status, exitFailure) << err.toStdString();
    const QList<QJsonObject> objects = parseLines(out);
    // Two jobs and the summary.
    ASSERT_EQ(objects.size(), 3) << out.toStdString();
    EXPECT_EQ(jobFor(objects, photo).value(u"status"_s), u"ok"_s);
    EXPECT_EQ(jobFor(objects, broken).value(u"status"_s), u"failed"_s);
    EXPECT_EQ(objects.last().value(u"type"_s), u"summary"_s);
    EXPECT_EQ(objects.last().value(u"succeeded"_s).toInt(), 1);
    EXPECT_EQ(objects.last().value(u"failed"_s).toInt(), 1);
}

TEST(ProgressOutput, GoesToStandardErrorWhenOnlyThatIsATerminal) {
    const QString photo = MediaFixtures::image(TestEnvironment::path(u"p.png"_s), 80, 60);
    // Live progress goes to standard output if that is a terminal, else to standard error if that
    // is one, else plain lines are printed. With --json standard output is kept for the objects,
    // so live progress can only go to standard error, and without a terminal there is no progress
    // text on standard output.
    const struct {
        Terminals terminals;
        QByteArrayList options;
        bool liveOnOut, liveOnErr, plainOnOut;
    } cases[] = {
        {{true, true}, {}, true, false, false},
        {{false, true}, {}, false, true, false},
        {{false, false}, {}, false, false, true},
        {{true, true}, {"--json"}, false, true, false},
        {{false, false}, {"--json"}, false, false, false},
    };
    for (const auto& c : cases) {
        // Drops the settings of the case before, and the next line its result, so that each run
        // starts from the same state.
        PreferenceStore::clearOverrides();
        QFile::remove(TestEnvironment::path(u"p.jpg"_s));
        const CompressRun result = CompressRun::with(
            c.options + QByteArrayList{"--image-format", "jpg", raw(photo)}, c.terminals);
        EXPECT_EQ(result.status, exitSuccess) << result.err.toStdString();
        // "\r" goes back to the start of the line and "\x1b[K" erases to its end, so a live line
        // replaces the one before it.
        EXPECT_EQ(result.out.contains(u"\r\x1b[K[1/1] p.png"_s), c.liveOnOut)
            << result.out.toStdString();
        EXPECT_EQ(result.err.contains(u"\r\x1b[K[1/1] p.png"_s), c.liveOnErr)
            << result.err.toStdString();
        // The colon right after the name marks the plain form; the live line does not have it
        // there.
        EXPECT_EQ(result.out.contains(u"[1/1] p.png: "_s), c.plainOnOut)
            << result.out.toStdString();
    }
}

TEST(DiagnosticOutput, TheFfmpegLineIsPrintedOnlyWithVerboseAndOnlyOnStandardError) {
    const QString clip =
        MediaFixtures::videoClip(TestEnvironment::path(u"clip.mp4"_s), 160, 120, 0.4, 10);
    for (const bool verbose : {false, true}) {
        PreferenceStore::clearOverrides();
        QDir().remove(TestEnvironment::path(u"clip_v.mp4"_s));
        // The ffmpeg line goes to the standard error of the process itself, not to the stream in
        // the context, so the real streams are captured as well as the result's strings.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const CompressRun result =
            CompressRun::with((verbose ? QByteArrayList{"--verbose"} : QByteArrayList{}) +
                              QByteArrayList{"--name-format", "_v", "-q", "acceptable", raw(clip)});
        // Both captures end before the first check, so that failure messages are not swallowed by
        // them.
        const QString processOut = QString::fromStdString(testing::internal::GetCapturedStdout());
        const QString processErr = QString::fromStdString(testing::internal::GetCapturedStderr());
        EXPECT_EQ(result.status, exitSuccess) << result.out.toStdString();
        EXPECT_FALSE(processOut.contains(u"\U0001F602"_s));
        EXPECT_FALSE(result.out.contains(u"\U0001F602"_s));
        // Comparing with verbose tests both directions: the line must be there with the option and
        // missing without it.
        EXPECT_EQ(processErr.contains(u"\U0001F602 -y -i "_s), verbose) << processErr.toStdString();
        EXPECT_EQ(processErr.contains(clip), verbose);
    }
}
