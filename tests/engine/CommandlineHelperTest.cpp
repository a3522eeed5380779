/*
 * Runs real processes through CommandlineHelper::runProcess and checks the outcome: exit code,
 * last error lines and launch error. One shell script writes far more than a pipe holds and then
 * fails, which shows that its output is drained and the end of it kept, with or without a
 * callback. The other cases are a tool that says nothing and a program that cannot be started.
 */
#include "engine/CommandlineHelper.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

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
        // The script writes 152 error lines, of which only the latest need to be kept. At least 20
        // must be there, which also makes the indexing from the end valid.
        ASSERT_GE(lines.size(), 20);
        EXPECT_EQ(lines.at(lines.size() - 2), u"the reason"_s);
        for (const QString& line : lines.mid(0, lines.size() - 2)) {
            EXPECT_TRUE(line.startsWith(u"line "_s) && line.endsWith(u" end"_s))
                << line.left(20).toStdString() << "..." << line.right(20).toStdString();
        }
        // The counter runs from 0 to 149, so the last numbered line, just before the two closing
        // ones, has 149 as its second word.
        EXPECT_EQ(lines.at(lines.size() - 3).section(u' ', 1, 1), u"149"_s);
        if (c.follow) {
            // 150 lines of a little over 2,000 bytes make some 300,000, so this total shows that
            // the callback received the stream and not just its tail.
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
