/*
 * Runs three fake-tool jobs in a queue with room for two at a time and checks the rows that
 * RunningJobsModel shows for them. The tools wait for a file that does not exist yet, so the rows
 * can be read while the jobs stand still. Creating the file lets the queue run to its end, after
 * which no row may remain.
 */
#include "app/compress/RunningJobsModel.h"
#include "settings/Preferences.h"
#include "support/FakeDesktop.h"
#include "support/MediaFixtures.h"
#include "support/RunnerHarness.h"
#include "support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// The main window's rows of the jobs running side by side come and go with the jobs.
TEST(RunningJobsModelTest, ARowPerRunningJobWithItsOwnStatus) {
    FakeDesktop desktop;
    desktop.install();
    prefs::maxConcurrentJobs.write(2);
    FakeToolQueue queue;
    const QString release = TestEnvironment::path(u"release"_s);
    queue.toolArguments = [&](const Job&) {
        return QStringList{u"--await"_s, release, u"--bytes"_s, u"10"_s};
    };
    QList<JobPtr> jobs;
    for (const QString& name : {u"a.png"_s, u"b.png"_s, u"c.png"_s})
        jobs.append(std::make_shared<Job>(QUrl::fromLocalFile(MediaFixtures::textFile(
                                              TestEnvironment::path(name), QByteArray(100, 'i'))),
                                          ImageOutput{ImageQuality::good, ImageFormat::jpg},
                                          OutputFolder::same, QString(), u"_o"_s, false));
    RunningJobsModel rows(queue);
    queue.addJobs(jobs);
    // Set up before the run starts, so that the end of the run cannot be missed.
    QSignalSpy finished(&queue, &JobQueue::runFinished);
    ASSERT_TRUE(queue.run());

    ASSERT_TRUE(QTest::qWaitFor([&] { return rows.count() >= 2; }, 20000));
    ASSERT_EQ(rows.count(), 2);
    EXPECT_EQ(rows.data(rows.index(0), RunningJobsModel::nameRole), u"a.png"_s);
    EXPECT_EQ(rows.data(rows.index(1), RunningJobsModel::nameRole), u"b.png"_s);
    EXPECT_FALSE(rows.data(rows.index(0), RunningJobsModel::showsProgressRole).toBool());

    // The temporary QFile creates the file and closes it at the end of this statement. The third
    // job, which starts only now, finds it already there.
    QFile(release).open(QIODevice::WriteOnly);
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(rows.count(), 0);
    for (const JobPtr& job : jobs)
        EXPECT_FALSE(job->error()) << job->error().value_or(QString()).toStdString();
}
