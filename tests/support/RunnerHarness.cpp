#include "support/RunnerHarness.h"

#include "support/TestEnvironment.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

QString FakeToolQueue::toolPath() {
    return TestEnvironment::buildDir() + u"/ovalith-fake-tool"_s;
}

FakeToolQueue::FakeToolQueue(RunPolicy policy) : JobQueue(std::move(policy)) {
    setCommandBuilder(commands());
}

JobQueue::CommandBuilder FakeToolQueue::commands() const {
    // The builder holds `this`, so this queue must outlive any other queue that uses its commands.
    return [this](const Job& job, const RunSettings& settings) {
        {
            QMutexLocker lock(&settingsSeenMutex);
            settingsSeen.append(settings);
        }
        BuiltCommand command{toolPath(), toolArguments(job), buildMessage};
        command.arguments << u"--out"_s << job.outputFileURL().toLocalFile();
        return command;
    };
}

namespace RunnerHarness {

QList<JobPtr> runToEnd(JobQueue& manager, int timeoutMs) {
    QSignalSpy finished(&manager, &JobQueue::runFinished);
    EXPECT_TRUE(manager.run());
    EXPECT_TRUE(finished.wait(timeoutMs));
    if (finished.isEmpty())
        return {};
    return finished.first().first().value<QList<JobPtr>>();
}

int runCount(const QString& recordFile) {
    QFile file(recordFile);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // One newline is one run: "a\nb\n" gives 2, and a file that cannot be opened gives 0.
    return int(file.readAll().count('\n'));
}

} // namespace RunnerHarness
