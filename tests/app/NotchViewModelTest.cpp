/*
 * Tests the state behind one notch panel without any window: its texts, its place in the animation
 * and the moment it asks to be closed. Run states are pushed in with setRunState, and what comes
 * out is read from the view or counted by the callbacks in Panel. Time moves only through fireAll,
 * which runs the waiting callbacks and returns their delays in milliseconds. Leaving always takes
 * two steps: the view starts dismissing, and 500 ms later it calls onClose.
 */
#include "app/notch/NotchViewModel.h"
#include "AppTestSupport.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The input file is not created; the tests need only the names and the output URL that the job
// works out.
JobPtr jobFor(const QString& name) {
    return std::make_shared<Job>(QUrl::fromLocalFile(TestEnvironment::path(name)), ImageOutput{},
                                 OutputFolder::same, QString(), QString(), false,
                                 JobSetUp::namesOnly);
}

// One panel with a clock the test moves and a record of what it asked for.
struct Panel {
    // The callbacks capture this and the view is declared last, so the view is destroyed before
    // the counters and the clock they reach.
    ManualScheduler clock;
    int terminated = 0;
    int closed = 0;
    QList<QList<QUrl>> revealed;
    std::unique_ptr<NotchViewModel> view;

    explicit Panel(NotchStyle style = NotchStyle::expanded,
                   std::optional<double> delay = std::nullopt,
                   const QString& folder = u"/home/u/out"_s) {
        NotchViewModel::Collaborators with;
        with.schedule = clock.scheduler();
        with.terminateRun = [this] {
            ++terminated;
        };
        with.reveal = [this](const QList<QUrl>& urls) {
            revealed.append(urls);
        };
        with.onClose = [this] {
            ++closed;
        };
        view = std::make_unique<NotchViewModel>(with, folder, style, delay);
    }
};

// The index counts from 1, as the title does, so the current job is at index - 1 and the index
// must lie between 1 and the number of jobs.
NotchRunState running(const QList<JobPtr>& jobs, int index, double progress = 0.25) {
    return {true, jobs, index, jobs.at(index - 1), progress};
}

// After a run there is no current index or job, so the title cannot rely on them: three finished
// jobs still read 3/3.
NotchRunState finished(const QList<JobPtr>& jobs) {
    return {false, jobs, std::nullopt, nullptr, 1};
}

} // namespace

TEST(NotchViewModel, ContentFollowsTheRunner) {
    // The upper-case MKV shows that the check on the extension ignores case. Its bar is
    // indeterminate, yet the percent text still follows the number given, 50%.
    const QList<JobPtr> three = {jobFor(u"a.png"_s), jobFor(u"clip.MKV"_s), jobFor(u"c.png"_s)};
    // The subtitle is expected to carry the whole name of the result, however long.
    const JobPtr one = jobFor(u"a very long name of a photograph.png"_s);
    struct Case {
        const char* name;
        NotchRunState state;
        QString title;
        QString subtitle;
        bool indeterminate;
        QString files;
        QString percent;
    };
    const Case cases[] = {
        {"running, first job", running(three, 1, 0.25), u"1/3"_s, u"a.png"_s, false, u"3 files"_s,
         u"25%"_s},
        {"an mkv input has no measurable progress", running(three, 2, 0.5), u"2/3"_s, u"clip.MKV"_s,
         true, u"3 files"_s, u"50%"_s},
        {"several done: the folder", finished(three), u"3/3"_s, u"Saved to /home/u/out"_s, false,
         u"3 files"_s, QString()},
        {"one done: the result's name", finished({one}), u"1/1"_s,
         u"Saved as "_s + one->outputFileURL().fileName(), false, u"1 file"_s, QString()},
        {"nothing listed", finished({}), u"0/0"_s, QString(), false, u"0 files"_s, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh panel for each case, so no countdown or earlier run carries over.
        Panel panel;
        panel.view->setRunState(c.state);
        EXPECT_EQ(panel.view->title(), c.title);
        EXPECT_EQ(panel.view->subtitle(), c.subtitle);
        EXPECT_EQ(panel.view->progressIndeterminate(), c.indeterminate);
        EXPECT_EQ(panel.view->fileCountText(), c.files);
        EXPECT_EQ(panel.view->percentText(), c.percent);
    }
    EXPECT_TRUE(Panel(NotchStyle::compact).view->compact());
    EXPECT_FALSE(Panel(NotchStyle::expanded).view->compact());
}

TEST(NotchViewModel, AppearsThenGoesFiveSecondsAfterTheRunUnlessAnotherRunStarts) {
    const QList<JobPtr> jobs = {jobFor(u"a.png"_s), jobFor(u"b.png"_s)};
    Panel panel;
    panel.view->setRunState(running(jobs, 1));
    // Before appear the panel waits at half size, shifted by 47.5; appear brings it to full size
    // with no shift.
    EXPECT_DOUBLE_EQ(panel.view->scale(), 0.5);
    EXPECT_DOUBLE_EQ(panel.view->offset(), 47.5);
    panel.view->appear();
    EXPECT_DOUBLE_EQ(panel.view->scale(), 1);
    EXPECT_DOUBLE_EQ(panel.view->offset(), 0);
    EXPECT_DOUBLE_EQ(panel.view->alpha(), 1);
    EXPECT_TRUE(panel.clock.pending.empty()) << "no countdown without a delay or an ended run";

    // The run ends; another batch starts within the five seconds: the panel stays.
    panel.view->setRunState(finished(jobs));
    panel.view->setRunState(running(jobs, 2));
    // The countdown begun by the first end is not cancelled. It still fires, finds a run in
    // progress and does nothing.
    EXPECT_EQ(panel.clock.fireAll(), QList<int>{5000});
    EXPECT_FALSE(panel.view->isDismissing());

    // That run ends and nothing follows: five seconds later it animates away, half a second
    // after that its window goes.
    panel.view->setRunState(finished(jobs));
    // Just one new countdown, begun by the second end.
    EXPECT_EQ(panel.clock.fireAll(), QList<int>{5000});
    EXPECT_TRUE(panel.view->isDismissing());
    EXPECT_DOUBLE_EQ(panel.view->scale(), 0.1);
    EXPECT_DOUBLE_EQ(panel.view->offset(), 95);
    EXPECT_DOUBLE_EQ(panel.view->alpha(), 0);
    // Dismissing alone does not close: the window has to stay until the animation is over.
    EXPECT_EQ(panel.closed, 0);
    EXPECT_EQ(panel.clock.fireAll(), QList<int>{500});
    EXPECT_EQ(panel.closed, 1);
    // Going away by itself never stops a run; that is left to close.
    EXPECT_EQ(panel.terminated, 0);
}

TEST(NotchViewModel, APreviewClosesItselfAfterItsDelayEvenWithNoJobs) {
    // The delay is in seconds and reaches the clock in milliseconds, 3.0 as 3000.
    Panel panel(NotchStyle::compact, 3.0, QString());
    panel.view->setRunState(finished({}));
    panel.view->appear();
    EXPECT_EQ(panel.view->title(), u"0/0"_s);
    // The 3000 stands alone: the state with no jobs, set before appear, added no five-second
    // countdown of its own.
    EXPECT_EQ(panel.clock.fireAll(), QList<int>{3000});
    EXPECT_TRUE(panel.view->isDismissing());
    EXPECT_EQ(panel.clock.fireAll(), QList<int>{500});
    EXPECT_EQ(panel.closed, 1);
}

TEST(NotchViewModel, CloseStopsTheRunAndClickAfterTheRunRevealsEveryResult) {
    const QList<JobPtr> jobs = {jobFor(u"a.png"_s), jobFor(u"b.png"_s)};
    {
        SCOPED_TRACE("close during a run");
        Panel panel;
        panel.view->setRunState(running(jobs, 1));
        panel.view->appear();
        panel.view->click(); // ignored while running
        EXPECT_TRUE(panel.revealed.isEmpty());
        EXPECT_FALSE(panel.view->isDismissing());
        panel.view->close();
        EXPECT_EQ(panel.terminated, 1);
        EXPECT_TRUE(panel.view->isDismissing());
        panel.clock.fireAll();
        EXPECT_EQ(panel.closed, 1);
    }
    {
        SCOPED_TRACE("click after the run");
        Panel panel;
        panel.view->setRunState(finished(jobs));
        panel.view->click();
        ASSERT_EQ(panel.revealed.size(), 1);
        // All results go out in one call, in job order, and they are the output files, not the
        // inputs.
        EXPECT_EQ(panel.revealed.first(),
                  (QList<QUrl>{jobs[0]->outputFileURL(), jobs[1]->outputFileURL()}));
        EXPECT_TRUE(panel.view->isDismissing());
        // A click dismisses the panel as close does, but asks for no run to be stopped.
        EXPECT_EQ(panel.terminated, 0);
    }
}

TEST(NotchViewModel, MinimisesAndRestores) {
    Panel panel;
    int changes = 0;
    QObject::connect(panel.view.get(), &NotchViewModel::minimizedChanged, [&] { ++changes; });
    panel.view->minimize();
    panel.view->minimize();
    EXPECT_TRUE(panel.view->isMinimized());
    panel.view->restore();
    EXPECT_FALSE(panel.view->isMinimized());
    // One signal for minimising and one for restoring; the repeated minimize changes nothing and
    // stays silent.
    EXPECT_EQ(changes, 2);
}
