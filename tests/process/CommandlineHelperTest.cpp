#include "process/CommandlineHelper.h"
#include "support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

// The script travels as one argument after -c, so its quotes, redirections and $$ are read by the
// shell it starts and by nothing before that.
BuiltCommand shell(const QString& script) {
    BuiltCommand command;
    command.program = u"/bin/sh"_s;
    command.arguments = {u"-c"_s, script};
    return command;
}

// A tool that says a lot before it fails: some 300 kB on each stream in long lines, then its
// reason.
const QString talkative = uR"(
    pad=$(printf '%02000d' 0)
    i=0
    while [ $i -lt 150 ]; do
        echo "line $i $pad end" >&2
        echo "output line $i $pad: a pipe nobody drains would fill up and block"
        i=$((i + 1))
    done
    printf 'the reason\n' >&2
    printf 'no newline at the end' >&2
    exit 3
)"_s;

} // namespace

TEST(CommandlineHelper, TheLastWordsOfATalkativeToolAreKeptWhetherOrNotItsOutputIsFollowed) {
    struct Case {
        const char* name;
        bool follow;
    };
    for (const Case& c : {Case{"not followed", false}, Case{"followed", true}}) {
        SCOPED_TRACE(c.name);
        qsizetype errorBytes = 0;
        CommandlineHelper::Callbacks callbacks;
        if (c.follow)
            callbacks.standardError = [&](const QByteArray& chunk) {
                errorBytes += chunk.size();
            };
        const ProcessOutcome outcome = CommandlineHelper::runProcess(shell(talkative), callbacks);
        EXPECT_FALSE(outcome.succeeded());
        EXPECT_EQ(outcome.exitCode, 3);
        EXPECT_EQ(outcome.lastErrorLine, u"no newline at the end"_s);
        // Whole lines only, even where only the end of the output was read.
        const QStringList lines = outcome.recentErrorLines;
        // Stops the test on a short list, because the indexes counted back from the end would
        // otherwise be out of range.
        ASSERT_GE(lines.size(), 20);
        EXPECT_EQ(lines.at(lines.size() - 2), u"the reason"_s);
        // Leaves out the two closing lines. Each line before them must still have both its start
        // and its end, so a first line cut in half by reading only the tail would fail here.
        for (const QString& line : lines.mid(0, lines.size() - 2)) {
            EXPECT_TRUE(line.startsWith(u"line "_s) && line.endsWith(u" end"_s))
                << line.left(20).toStdString() << "..." << line.right(20).toStdString();
        }
        EXPECT_EQ(lines.at(lines.size() - 3).section(u' ', 1, 1), u"149"_s);
        if (c.follow) {
            // 150 lines with 2000 padding digits each make a little over 300,000 bytes, so this
            // bound needs the callback to receive the bulk of the stream and not just its end.
            EXPECT_GT(errorBytes, 250'000);
        }
    }
}

TEST(CommandlineHelper, ASilentToolAndAMissingOne) {
    const ProcessOutcome quiet = CommandlineHelper::runProcess(shell(u"exit 0"_s));
    EXPECT_TRUE(quiet.succeeded());
    EXPECT_TRUE(quiet.lastErrorLine.isEmpty());
    EXPECT_TRUE(quiet.recentErrorLines.isEmpty());

    BuiltCommand missing;
    missing.program = u"/nonexistent/ffmpeg"_s;
    const ProcessOutcome outcome = CommandlineHelper::runProcess(missing);
    ASSERT_TRUE(outcome.launchError.has_value());
    EXPECT_TRUE(outcome.launchError->startsWith(u"Could not start /nonexistent/ffmpeg"_s));
}

// Whether its output is followed decides how a tool is run (QProcess, or the quiet way): what a
// caller learns of its end must not depend on it.
TEST(CommandlineHelper, HowAToolEndedReadsTheSameWhetherOrNotItsOutputIsFollowed) {
    struct Case {
        const char* name;
        BuiltCommand command;
        bool succeeded;
        bool crashed;
        // The exit status, or the signal's number when crashed is true, as with SIGSEGV below. It
        // is 0 when the tool never started, so succeeded has to be checked as well.
        int exitCode;
        QString lastErrorLine;
    };
    BuiltCommand byName;
    byName.program = u"sh"_s; // looked up in PATH
    byName.arguments = {u"-c"_s, u"exit 0"_s};
    BuiltCommand missing;
    missing.program = u"/nonexistent/ffmpeg"_s;
    BuiltCommand notRunnable;
    notRunnable.program = u"/etc/hostname"_s;
    const Case cases[] = {
        {"a status", shell(u"echo 'why it failed' >&2; exit 7"_s), false, false, 7,
         u"why it failed"_s},
        {"a signal", shell(u"echo 'before the crash' >&2; kill -SEGV $$"_s), false, true, SIGSEGV,
         u"before the crash"_s},
        {"a program found in PATH", byName, true, false, 0, {}},
        {"a missing program", missing, false, false, 0, {}},
        {"a file that is not a program", notRunnable, false, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessOutcome quiet = CommandlineHelper::runProcess(c.command);
        CommandlineHelper::Callbacks following;
        // An empty callback is enough: that one is set, not what it does, makes the output count
        // as followed.
        following.standardError = [](const QByteArray&) {
        };
        const ProcessOutcome followed = CommandlineHelper::runProcess(c.command, following);
        for (const ProcessOutcome* outcome : {&quiet, &followed}) {
            EXPECT_EQ(outcome->succeeded(), c.succeeded);
            EXPECT_EQ(outcome->crashed, c.crashed);
            EXPECT_EQ(outcome->exitCode, c.exitCode);
            EXPECT_EQ(outcome->lastErrorLine, c.lastErrorLine);
            EXPECT_FALSE(outcome->terminated);
        }
        // Compares the optionals themselves, so both launches must fail with the same text or both
        // must have no error. That is why checking the wording of one is enough below.
        EXPECT_EQ(quiet.launchError, followed.launchError);
        if (quiet.launchError) {
            EXPECT_TRUE(quiet.launchError->startsWith(u"Could not start "_s + c.command.program +
                                                      u": execvp: "_s))
                << quiet.launchError->toStdString();
        }
    }
}

// The runner asks from the main thread while the tool's own thread waits for it.
TEST(CommandlineHelper, AToolIsStoppedFromAnotherThreadAndKilledWhenItIgnoresTheRequest) {
    struct Case {
        const char* name;
        bool follow;
        bool ignoresTerm;
    };
    for (const Case& c : {Case{"quiet", false, false}, Case{"followed", true, false},
                          Case{"quiet, ignoring SIGTERM", false, true},
                          Case{"followed, ignoring SIGTERM", true, true}}) {
        SCOPED_TRACE(c.name);
        CommandlineHelper::Callbacks callbacks;
        if (c.follow)
            callbacks.standardError = [](const QByteArray&) {
            };
        callbacks.killGraceMs = 300;
        // The shell says it is ready, its trap set, by making a file; the request comes then.
        const QString ready = TestEnvironment::path(u"ready %1"_s.arg(QLatin1String(c.name)));
        QDir().mkpath(QFileInfo(ready).path());
        std::thread asker;
        callbacks.started = [&](ProcessHandle* handle) {
            if (handle) {
                asker = std::thread([handle, ready] {
                    const QDeadlineTimer deadline(30000);
                    while (!QFile::exists(ready) && !deadline.hasExpired())
                        std::this_thread::yield();
                    handle->requestTerminate();
                });
            } else {
                asker.join(); // the handle is valid until this call returns
            }
        };
        QElapsedTimer timer;
        timer.start();
        // Short sleeps, so nothing the shell started outlives the test for long.
        const QString loop = u": > '%1'; while :; do sleep 0.05; done"_s.arg(ready);
        const ProcessOutcome outcome = CommandlineHelper::runProcess(
            shell(c.ignoresTerm ? u"trap '' TERM; "_s + loop : loop), callbacks);
        EXPECT_TRUE(outcome.terminated);
        EXPECT_FALSE(outcome.succeeded());
        EXPECT_EQ(outcome.failureMessage(u"/bin/sh"_s), u"Compression stopped"_s);
        EXPECT_TRUE(outcome.crashed);
        EXPECT_EQ(outcome.exitCode, c.ignoresTerm ? SIGKILL : SIGTERM);
        if (c.ignoresTerm) {
            EXPECT_GE(timer.elapsed(), 300); // the grace before the kill
        }
        EXPECT_LT(timer.elapsed(), 5000);
    }
}
