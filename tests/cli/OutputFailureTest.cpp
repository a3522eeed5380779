/*
 * Runs the built command with its standard output on a full device and checks that each way of
 * printing, from JSON and plain listings to a dry run and the version, ends in status 1 with the
 * reason on standard error.
 */
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// Standard output on a full disk: whatever the command printed is lost, so the run is no success.
TEST(OutputFailure, AFailedWriteOfStandardOutputEndsWithStatusOneAndSaysWhy) {
    const QString image = MediaFixtures::image(TestEnvironment::path(u"p.png"_s));
    const QList<QStringList> commands{
        {u"history"_s, u"--json"_s},
        {u"history"_s},
        {u"compress"_s, u"--json"_s, image},
        {u"compress"_s, u"--json"_s, u"--dry-run"_s, image},
        {u"--version"_s},
    };
    for (const QStringList& arguments : commands) {
        QProcess run;
        // `/dev/full` opens normally and fails each write with ENOSPC, whose system text ends the
        // expected message. Standard error stays a pipe, so the reason can still be read.
        run.setStandardOutputFile(u"/dev/full"_s);
        run.start(TestEnvironment::buildDir() + u"/ovalith"_s, arguments);
        ASSERT_TRUE(run.waitForFinished(120000));
        const QString err = QString::fromUtf8(run.readAllStandardError());
        // Checked beside the exit code, which means something only when the process was not ended
        // by a signal.
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << arguments.join(u' ').toStdString();
        EXPECT_EQ(run.exitCode(), 1) << arguments.join(u' ').toStdString() << "\n"
                                     << err.toStdString();
        EXPECT_TRUE(
            err.contains(u"ovalith: cannot write to standard output: No space left on device"_s))
            << arguments.join(u' ').toStdString() << "\n"
            << err.toStdString();
    }
}
