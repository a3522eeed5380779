/*
 * Checks how NotchKit looks after its single panel: when the window is made, reused, replaced,
 * closed and cut to shape. The Kit fixture supplies a clock fired by hand and a run state handed
 * over on request, so tests change the state and call refresh(), or fire the clock, instead of
 * waiting. Only the final disappearance of a panel is polled for, since it may need the event loop
 * after the clock has fired.
 */
#include "app/notch/NotchKit.h"
#include "AppTestSupport.h"
#include "app/notch/OverlayWindow.h"
#include "support/TestEnvironment.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Kit {
    ManualScheduler clock;
    NotchRunState state;
    int terminated = 0;
    QQmlEngine engine;
    // Last member, so destroyed first, while the engine and the clock, state and counter its
    // callbacks reach through `this` still exist.
    std::unique_ptr<NotchKit> kit;

    Kit() {
        engine.addImportPath(u"qrc:/"_s);
        NotchKit::Collaborators with;
        with.schedule = clock.scheduler();
        // The kit gets the state by asking, so a test that changes `state` with a panel up calls
        // refresh() for it to show.
        with.runState = [this] {
            return state;
        };
        with.terminateRun = [this] {
            ++terminated;
        };
        with.reveal = [](const QList<QUrl>&) {
        };
        kit = std::make_unique<NotchKit>(&engine, with);
    }
};

// No file is created at the path; the tests here only need jobs that can be named and counted.
JobPtr jobFor(const QString& name) {
    return std::make_shared<Job>(QUrl::fromLocalFile(TestEnvironment::path(name)), ImageOutput{},
                                 OutputFolder::same, QString(), QString(), false,
                                 JobSetUp::namesOnly);
}

} // namespace

TEST(NotchKit, OnePanelAtTheTopCentreThatASecondShowOnlyMoves) {
    Kit k;
    k.state = {true, {jobFor(u"a.png"_s), jobFor(u"b.png"_s)}, 1, nullptr, 0.5};
    k.kit->show(u"/first"_s, NotchStyle::compact, std::nullopt);
    QQuickWindow* window = k.kit->window();
    ASSERT_TRUE(window);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centred horizontally and flush with the top edge. On a screen 800 wide starting at 0, x
    // would be (800 - 354) / 2 = 223.
    EXPECT_EQ(window->geometry(),
              QRect(screen.x() + (screen.width() - 354) / 2, screen.y(), 354, 100));
    EXPECT_TRUE(window->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(window->flags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window->isVisible());
    // The current index counts from one: index 1 of two jobs reads "1/2", not "0/2".
    EXPECT_EQ(k.kit->view()->title(), u"1/2"_s);

    // Another batch while it is up: the same panel, with its folder and style.
    NotchViewModel* view = k.kit->view();
    k.kit->show(u"/second"_s, NotchStyle::expanded, 3.0);
    EXPECT_EQ(k.kit->view(), view);
    EXPECT_EQ(k.kit->window(), window);
    EXPECT_EQ(view->folderPath(), u"/first"_s);
    EXPECT_TRUE(view->compact());
    EXPECT_TRUE(k.clock.pending.empty()) << "the second show's delay is not applied";

    // The runner moves on: the panel follows.
    k.state.currentIndex = 2;
    k.kit->refresh();
    EXPECT_EQ(view->title(), u"2/2"_s);

    // Closing from the panel stops the run; the window goes half a second later.
    view->close();
    EXPECT_EQ(k.terminated, 1);
    k.clock.fireAll();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !k.kit->view(); }));
    EXPECT_FALSE(k.kit->window());
}

TEST(NotchKit, APreviewReplacesTheShownPanelAndNoneShowsNothing) {
    Kit k;
    k.kit->show(u"/out"_s, NotchStyle::none, std::nullopt);
    EXPECT_FALSE(k.kit->view());

    k.kit->show(u"/out"_s, NotchStyle::expanded, std::nullopt);
    k.kit->preview(NotchStyle::compact);
    ASSERT_TRUE(k.kit->view());
    EXPECT_TRUE(k.kit->view()->compact());
    EXPECT_EQ(k.kit->view()->folderPath(), QString());
    // No run state was set in this test, so there are no jobs to count.
    EXPECT_EQ(k.kit->view()->title(), u"0/0"_s);
    // fireAll() returns the delays it fired. The preview stays for 3000 ms, and only when that
    // fires is the 500 ms closing delay scheduled, so two calls are needed.
    EXPECT_EQ(k.clock.fireAll(), QList<int>{3000});
    EXPECT_EQ(k.clock.fireAll(), QList<int>{500});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !k.kit->view(); }));

    k.kit->show(u"/out"_s, NotchStyle::expanded, std::nullopt);
    k.kit->preview(NotchStyle::none);
    EXPECT_FALSE(k.kit->view()) << "choosing None closes the panel and previews nothing";
}

// Without a compositor (as here) the transparent parts of the panel would be drawn black: the
// window is cut to what it draws, the whole panel or, minimised, its small form.
TEST(NotchKit, WithoutACompositorThePanelIsCutToWhatItDraws) {
    Kit k;
    k.state = {true, {jobFor(u"a.png"_s)}, 1, nullptr, 0.2};
    k.kit->show(u"/w"_s, NotchStyle::expanded, std::nullopt);
    QQuickWindow* window = k.kit->window();
    ASSERT_TRUE(window);
    // The masks below apply only without a compositor, so the test stops here if there is one.
    ASSERT_FALSE(OverlayWindow::isComposited());
    EXPECT_EQ(window->mask().boundingRect(), QRect(0, 0, 354, 100));
    k.kit->view()->minimize();
    // The minimised form is 120 by 32 and centred within the unchanged window: x is (354 - 120) /
    // 2 = 117.
    EXPECT_EQ(window->mask().boundingRect(), QRect((354 - 120) / 2, 0, 120, 32));
    k.kit->show(u"/w"_s, NotchStyle::expanded, std::nullopt); // shown again, still minimised
    EXPECT_EQ(window->mask().boundingRect(), QRect((354 - 120) / 2, 0, 120, 32));
    k.kit->view()->restore();
    EXPECT_EQ(window->mask().boundingRect(), QRect(0, 0, 354, 100));
}
