#include "app/shell/RunStopper.h"
#include "engine/JobQueue.h"
#include "support/FakeDesktop.h"
#include "support/MediaFixtures.h"
#include "support/ProcessTree.h"
#include "support/RunnerHarness.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

JobPtr sleepingJob(const QString& folder, const QString& name) {
    const QString input = MediaFixtures::textFile(folder + u'/' + name, QByteArray(100, 'i'));
    const VideoOutput video{VideoQuality::Kind::high, VideoDimension::same, VideoFormat::mp4};
    return std::make_shared<Job>(QUrl::fromLocalFile(input), video, OutputFolder::same, QString(),
                                 u"_out"_s, true);
}

} // namespace

// Quitting during runs of both queues: the tools are ended, their partial results and the
// hidden staging folders removed, the inputs kept, and only then is the quit carried out.
TEST(RunStopper, EndsEveryToolAndLeavesNothingBehindBeforeItSaysDone) {
    FakeDesktop desktop;
    desktop.install();
    const QString folder = TestEnvironment::path(u"in"_s);
    QDir().mkpath(folder);
    FakeToolQueue main, background{RunPolicy::background()};
    for (FakeToolQueue* queue : {&main, &background})
        queue->toolArguments = [](const Job&) {
            return QStringList{u"--bytes"_s, u"10"_s, u"--sleep"_s, u"60000"_s};
        };
    main.setJobs({sleepingJob(folder, u"one.mp4"_s), sleepingJob(folder, u"two.mp4"_s)});
    background.setJobs({sleepingJob(folder, u"three.mp4"_s)});
    const QStringList inputs = TestEnvironment::contentsOf(folder);
    ASSERT_TRUE(main.run());
    ASSERT_TRUE(background.run());
    const QString tool = QFileInfo(FakeToolQueue::toolPath()).fileName();
    // Both tools at work, each with a partial result in a staging folder.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return liveChildren(QCoreApplication::applicationPid(), tool).size() == 2; }, 30000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return TestEnvironment::contentsOf(folder).size() >= inputs.size() + 2; }, 30000))
        << TestEnvironment::contentsOf(folder).join(u", "_s).toStdString();

    int done = 0;
    RunStopper::stopThen({&main, &background}, [&] {
        ++done;
        EXPECT_FALSE(main.isRunning());
        EXPECT_FALSE(background.isRunning());
        EXPECT_EQ(TestEnvironment::contentsOf(folder), inputs);
    });
    EXPECT_EQ(done, 0) << "said done before the tools had ended";
    ASSERT_TRUE(QTest::qWaitFor([&] { return done > 0; }, 30000));
    EXPECT_TRUE(liveChildren(QCoreApplication::applicationPid(), tool).isEmpty());
    EXPECT_EQ(TestEnvironment::contentsOf(folder), inputs);
    QTest::qWait(0);
    EXPECT_EQ(done, 1);

    // With nothing running the answer comes at once; waiting returns at once.
    RunStopper::stopThen({&main, &background}, [&] { ++done; });
    EXPECT_EQ(done, 2);
    RunStopper::stopAndWait({&main, &background});
}
