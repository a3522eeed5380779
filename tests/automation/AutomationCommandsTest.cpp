/*
 * Calls the open and watch commands directly as functions and judges them by the status they
 * return and the text they write. Both tests go through one helper that feeds in the arguments and
 * captures the two streams. The open test installs a FakeDesktop before its first call. The watch
 * test works on one stored list of folders, so its calls build on each other and must keep their
 * order.
 */
#include "QtPrinting.h"

#include "automation/WatchSetting.h"
#include "cli/OpenCommand.h"
#include "cli/WatchCommand.h"
#include "support/FakeDesktop.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Outcome {
    int status;
    QString out;
    QString err;
};

// Each call gets fresh strings and streams, so a count or exact match covers that call alone. What
// a command stores elsewhere, such as the watched folders, carries over to the next call.
Outcome run(int (*command)(const CliContext&), const QStringList& arguments) {
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    QByteArrayList raw;
    for (const QString& argument : arguments)
        raw.append(argument.toUtf8());
    const int status = command(CliContext{raw, outStream, errStream, false});
    return {status, out, err};
}

} // namespace

TEST(AutomationCommandsTest, OpenRunsTheURLsJobsAndReportsEachOne) {
    FakeDesktop desktop;
    desktop.install();
    const QString clip = MediaFixtures::textFile(TestEnvironment::path(u"a.mov"_s));
    // Compression routes may be missing in this build; either way every job gets its line. The
    // same file named by a URL and by its path is one job, run and reported once.
    const QString other = MediaFixtures::textFile(TestEnvironment::path(u"b.mov"_s));
    const Outcome opened =
        run(OpenCommand::run, {u"ovalith://open?path=%1"_s.arg(clip), clip, other});
    EXPECT_EQ(opened.out.count(u"FAILED "_s + clip + u':'), 1) << opened.out.toStdString();
    EXPECT_EQ(opened.out.count(u"FAILED "_s + other + u':'), 1) << opened.out.toStdString();
    // Two job lines and one closing summary make 3; a second job for clip would make it 4.
    EXPECT_EQ(opened.out.count(u"\n"_s), 3) << opened.out.toStdString();
    EXPECT_TRUE(opened.out.endsWith(u"failed\n"_s));
    EXPECT_NE(opened.status, exitUsage);

    // Neither URL yields a job: one path is relative and the other command is not open. That is a
    // failure, whereas an empty argument list is a usage error.
    const Outcome nothing = run(
        OpenCommand::run, {u"ovalith://open?path=relative.mov"_s, u"ovalith://import?path=/x"_s});
    EXPECT_EQ(nothing.status, exitFailure);
    EXPECT_TRUE(nothing.err.contains(u"Nothing to compress."_s));
    EXPECT_TRUE(nothing.err.contains(u"\"import\" hands files to the main window"_s));
    EXPECT_EQ(run(OpenCommand::run, {}).status, exitUsage);

    // The scheme matches in any letter case and needs no slashes after it. A plain argument counts
    // when it names an existing file, as clip does; "compres" is neither.
    EXPECT_TRUE(OpenCommand::isOpenTarget("ovalith://open?path=/x"));
    EXPECT_TRUE(OpenCommand::isOpenTarget("OVALITH:open"));
    EXPECT_TRUE(OpenCommand::isOpenTarget("file:///x.mov"));
    EXPECT_TRUE(OpenCommand::isOpenTarget(QFile::encodeName(clip)));
    EXPECT_FALSE(OpenCommand::isOpenTarget("compres"));
}

TEST(AutomationCommandsTest, WatchManagesTheStoredFolders) {
    const QString folder = TestEnvironment::path(u"in"_s);
    QDir().mkpath(folder);
    EXPECT_EQ(run(WatchCommand::run, {}).status, exitFailure); // nothing to watch
    EXPECT_EQ(run(WatchCommand::run, {u"--add"_s, folder}).out, u"Added "_s + folder + u'\n');
    // The trailing slash is dropped before the comparison, so this is the folder already stored
    // and the message shows it without the slash.
    EXPECT_EQ(run(WatchCommand::run, {u"--add"_s, folder + u'/'}).out,
              u"Already watched: "_s + folder + u'\n');
    EXPECT_EQ(run(WatchCommand::run, {u"--add"_s, folder + u"/missing"_s}).status, exitFailure);
    EXPECT_TRUE(run(WatchCommand::run, {u"--list"_s}).out.startsWith(folder + u"  [all"_s));
    EXPECT_EQ(run(WatchCommand::run, {u"--remove"_s, folder}).status, exitSuccess);
    // One removal empties the store, so neither the repeated add nor the missing folder left an
    // entry behind.
    EXPECT_TRUE(WatchSettings::read().isEmpty());
    EXPECT_EQ(run(WatchCommand::run, {u"--remove"_s, folder}).status, exitFailure);
    EXPECT_EQ(run(WatchCommand::run, {u"--bogus"_s}).status, exitUsage);
}
