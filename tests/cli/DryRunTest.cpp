/*
 * Checks that a dry run of compress or open reports what would happen without writing a file or
 * starting a tool. The fixture fills a folder with four media files and points the tool
 * preferences at scripts that leave a mark when started, so a missing mark file shows that none of
 * them ran. Tests that compare the file tree list it before the first run and again at the end.
 * The text and JSON previews are both compared with the expected outputs, routes and command
 * lines.
 */
#include "CompressRun.h"
#include "cli/OpenCommand.h"
#include "settings/PreferenceStore.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Stand-ins named like the real tools (their names are checked) that leave a mark when started.
QString recordingTool(const QString& name, const QString& marks) {
    const QString path = TestEnvironment::path(u"tools/"_s + name);
    QDir().mkpath(QFileInfo(path).path());
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    // Each start appends the script's own path and arguments to the marks file, so the file comes
    // into being with the first start. The path stands in single quotes for the shell.
    script.write("#!/bin/sh\necho \"$0 $*\" >> '" + QFile::encodeName(marks) + "'\n");
    // Closing writes out the buffered text before the script gets its execute permission.
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// Lists folders and hidden entries too, and sorts them because QDirIterator promises no order. Two
// equal lists mean that no path has appeared, vanished or been renamed.
QStringList everyFile(const QString& root) {
    QStringList files;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

// Each test gets its own fixture object, with the media files and recording tools made in SetUp,
// and runs commands through preview or open.
class DryRun : public testing::Test {
protected:
    void SetUp() override {
        marks = TestEnvironment::path(u"tools-started.txt"_s);
        // The order matters: index 0 is ffmpeg, 1 is pngquant and 2 is gifski, both for the
        // overrides below and for toolIndex in the expected plans.
        tools = {recordingTool(u"ffmpeg"_s, marks), recordingTool(u"pngquant"_s, marks),
                 recordingTool(u"gifski"_s, marks)};
        folder = TestEnvironment::path(u"in"_s);
        clip = MediaFixtures::videoClip(folder + u"/clip one.mp4"_s, 160, 120, 0.4, 10);
        png = MediaFixtures::image(folder + u"/shot.png"_s, 120, 80);
        jpg = MediaFixtures::image(folder + u"/photo.jpg"_s, 120, 80);
        gif = MediaFixtures::animatedGif(folder + u"/anim.gif"_s, 32, 24, 3);
    }

    // Clearing comes first, so that settings from an earlier call cannot carry over and the tool
    // paths set next are not lost. The folder goes last, so the run covers all four media files.
    CompressRun preview(const QByteArrayList& options) {
        PreferenceStore::clearOverrides();
        PreferenceStore::setOverride(u"ffmpegPath"_s, tools[0]);
        PreferenceStore::setOverride(u"pngquantPath"_s, tools[1]);
        PreferenceStore::setOverride(u"gifskiPath"_s, tools[2]);
        return CompressRun::with(QByteArrayList{"--dry-run"} + options +
                                 QByteArrayList{raw(folder)});
    }

    // `ovalith open` with the same recording tools.
    CompressRun open(const QByteArrayList& arguments) {
        // Unlike preview, this adds no --dry-run: the callers pass it themselves or expect a usage
        // error.
        PreferenceStore::clearOverrides();
        PreferenceStore::setOverride(u"ffmpegPath"_s, tools[0]);
        PreferenceStore::setOverride(u"pngquantPath"_s, tools[1]);
        PreferenceStore::setOverride(u"gifskiPath"_s, tools[2]);
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        const int status = OpenCommand::run({arguments, outStream, errStream});
        outStream.flush();
        errStream.flush();
        return {status, out, err};
    }

    // The file named by marks does not exist until a recording tool has been started.
    QString marks, folder, clip, png, jpg, gif;
    QStringList tools;
};

} // namespace

TEST_F(DryRun, WritesNothingAndStartsNoTool) {
    const QString target = TestEnvironment::path(u"new/deeper"_s);
    // Taken after SetUp, so the media files and tool scripts are in the list, and before the first
    // run, so whatever a run adds would show.
    const QStringList before = everyFile(TestEnvironment::root());
    // These options would leave clear traces in a real run: a nested folder that does not exist
    // yet, removed inputs, and converted files.
    const struct {
        QByteArrayList options;
    } cases[] = {
        {{"-o", raw(target), "--name-format", "_small", "--remove-input"}},
        {{"--json", "-o", raw(target), "--video-format", "gif"}},
        {{"-n", "--json", "--image-format", "webp", "--video-format", "webm"}},
    };
    for (const auto& c : cases) {
        const CompressRun result = preview(c.options);
        EXPECT_EQ(result.status, exitSuccess) << result.err.toStdString();
        EXPECT_FALSE(result.out.isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(marks)); // no tool was started
    // Looks at the upper folder of "new/deeper", so creating even the first level of the path
    // would fail the test.
    EXPECT_FALSE(QFileInfo::exists(TestEnvironment::path(u"new"_s)));
    // The overrides set by preview must stay out of the preferences file.
    EXPECT_FALSE(QFileInfo::exists(PreferenceStore::filePath()));
    EXPECT_EQ(everyFile(TestEnvironment::root()), before); // nothing written, moved or removed
}

TEST_F(DryRun, ShowsEachJobsResultRouteAndCommandLine) {
    const QString target = TestEnvironment::path(u"out"_s);
    const CompressRun text = preview({"-o", raw(target), "--name-format", "_small"});
    EXPECT_EQ(text.status, exitSuccess) << text.err.toStdString();
    EXPECT_TRUE(text.out.contains(clip + u" -> "_s + target + u"/clip one_small.mp4\n"_s))
        << text.out.toStdString();
    // The command line is quoted for a shell where a name needs it.
    EXPECT_TRUE(text.out.contains(u"  "_s + tools[0] + u" -y -i '"_s)) << text.out.toStdString();
    // Only the end of the quoted path is matched, since a prefix may stand between the opening
    // quote and the path. The space in "clip one" is what makes quoting necessary.
    EXPECT_TRUE(text.out.contains(clip + u"' "_s)) << text.out.toStdString();
    EXPECT_TRUE(text.out.contains(target + u"/clip one_small.mp4'\n"_s));
    // One job for each media file made in SetUp.
    EXPECT_TRUE(text.out.contains(u"4 jobs would run; nothing was written."_s));

    const CompressRun json = preview({"--json", "-o", raw(target), "--image-format", "webp"});
    EXPECT_EQ(json.status, exitSuccess);
    QHash<QString, QJsonObject> plans;
    QJsonObject summary;
    for (const QString& line : json.out.split(u'\n', Qt::SkipEmptyParts)) {
        const QJsonObject object = QJsonDocument::fromJson(line.toUtf8()).object();
        // A line that is not valid JSON gives a null document, whose object is empty, so this
        // catches parse errors as well.
        ASSERT_FALSE(object.isEmpty()) << line.toStdString();
        // Plans are keyed by bare file name, which is unique within the folder. A line of another
        // type is taken as the summary.
        if (object.value(u"type"_s) == u"plan"_s)
            plans.insert(QFileInfo(object.value(u"input"_s).toString()).fileName(), object);
        else
            summary = object;
    }
    ASSERT_EQ(plans.size(), 4) << json.out.toStdString();
    EXPECT_EQ(summary.value(u"type"_s), u"summary"_s);
    EXPECT_EQ(summary.value(u"jobs"_s).toInt(), 4);
    EXPECT_EQ(summary.value(u"dryRun"_s), true);

    // Only --image-format is given, so both still images turn into .webp while the clip and the
    // GIF keep their formats and go to ffmpeg and gifski.
    const struct {
        const char16_t* input;
        const char16_t* route;
        int toolIndex; // -1: in process, no command
        const char16_t* output;
    } expected[] = {
        {u"clip one.mp4", u"tool", 0, u"clip one.mp4"},
        {u"shot.png", u"webpEncoder", -1, u"shot.webp"},
        {u"photo.jpg", u"webpEncoder", -1, u"photo.webp"},
        {u"anim.gif", u"tool", 2, u"anim.gif"},
    };
    for (const auto& e : expected) {
        const QJsonObject plan = plans.value(QString::fromUtf16(e.input));
        EXPECT_EQ(plan.value(u"route"_s), QString::fromUtf16(e.route));
        EXPECT_EQ(plan.value(u"output"_s), target + u'/' + QString::fromUtf16(e.output));
        if (e.toolIndex < 0) {
            // isNull is false for an absent key, so the plan must hold "command" as an explicit
            // null.
            EXPECT_TRUE(plan.value(u"command"_s).isNull());
            continue;
        }
        const QJsonArray command = plan.value(u"command"_s).toArray();
        // Needs the tool and at least one argument. The assertion ends the test here, so first()
        // is not called on an empty array.
        ASSERT_GE(command.size(), 2);
        EXPECT_EQ(command.first(), tools[e.toolIndex]);
        // Paths may be given to a tool in its own form ("file:/path" for ffmpeg).
        const auto names = [&](const QString& path) {
            return std::any_of(command.begin(), command.end(), [&](const QJsonValue& argument) {
                return argument.toString().endsWith(path);
            });
        };
        EXPECT_TRUE(names(plan.value(u"input"_s).toString()));
        EXPECT_TRUE(names(plan.value(u"output"_s).toString()));
    }
    EXPECT_FALSE(QFileInfo::exists(marks));
}

TEST_F(DryRun, OpenPreviewsLikeCompressAndRefusesUnknownOptions) {
    const QStringList before = everyFile(TestEnvironment::root());
    // Sets a format and an output folder through the URL; that folder does not exist and must not
    // be created.
    const QByteArray command = "ovalith://open?path=" + raw(folder) +
                               "&format=webp&outputFolder=" + raw(TestEnvironment::path(u"new"_s));
    const struct {
        QByteArrayList arguments;
        int status;
        const char16_t* out; // what standard output holds; empty: nothing
        const char16_t* err;
    } cases[] = {
        {{"-n", "ovalith://open?path=" + raw(folder)},
         exitSuccess,
         u"4 jobs would run; nothing was written.",
         u""},
        {{"--dry-run", "--json", command}, exitSuccess, u"\"dryRun\":true", u""},
        {{"--json", "-n", raw(clip)}, exitSuccess, u"\"type\":\"plan\"", u""},
        // Unknown options are usage errors, wherever they stand; nothing runs.
        {{"--dry-rum", raw(clip)}, exitUsage, u"", u"ovalith open: unknown option \"--dry-rum\""},
        {{raw(png), "-x"}, exitUsage, u"", u"unknown option \"-x\""},
        // After "--" a name starting with "-" is a file; there is none here.
        {{"-n", "--", "-n"}, exitSuccess, u"would fail: Input file does not exist", u""},
    };
    for (const auto& c : cases) {
        const CompressRun result = open(c.arguments);
        const std::string shown = c.arguments.join(' ').toStdString();
        EXPECT_EQ(result.status, c.status) << shown << "\n" << result.err.toStdString();
        // Tests the first character: if there is an expected text it must appear, otherwise no job
        // may have reported success.
        if (*c.out)
            EXPECT_TRUE(result.out.contains(QString::fromUtf16(c.out))) << shown << "\n"
                                                                        << result.out.toStdString();
        else
            EXPECT_FALSE(result.out.contains(u"OK "_s)) << shown;
        EXPECT_TRUE(result.err.contains(QString::fromUtf16(c.err))) << shown << "\n"
                                                                    << result.err.toStdString();
    }
    // A plain file argument instead of a URL gives the same text preview, with the ffmpeg command
    // line.
    const CompressRun text = open({"-n", raw(clip)});
    EXPECT_TRUE(text.out.contains(clip + u" -> "_s)) << text.out.toStdString();
    EXPECT_TRUE(text.out.contains(u"  "_s + tools[0] + u" -y -i '"_s)) << text.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(marks)); // no tool was started
    EXPECT_FALSE(QFileInfo::exists(PreferenceStore::filePath()));
    // The list includes folders, so this also shows that the output folder named in the URL was
    // not created.
    EXPECT_EQ(everyFile(TestEnvironment::root()), before); // nothing written, moved or removed
}
