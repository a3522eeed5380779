#include "settings/Preferences.h"
#include "support/DragSource.h"
#include "support/MediaFixtures.h"
#include "support/RunningProgram.h"
#include "support/TestDesktop.h"
#include "support/TestEnvironment.h"
#include "support/WindowWatch.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// From the source in steps towards the top centre of the screen, where the drop zone appears.
const QList<QPoint> towardsTheTop{{160, 440}, {300, 300}, {500, 150}, {620, 60}, {640, 30}};

} // namespace

TEST(DropZoneEndToEnd, AFileDragShowsTheZoneOnceTextNeverAndADropIsCompressed) {
    TestDesktop desktop;
    ASSERT_EQ(desktop.problem(), QString());
    WindowWatch windows(desktop.display());

    const QString folder = TestEnvironment::path(u"in"_s);
    QDir().mkpath(folder);
    const QString input = MediaFixtures::image(folder + u"/photo.png"_s, 96, 64);
    ASSERT_FALSE(input.isEmpty());

    RunningProgram app({}, desktop.environment);
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows.maps(u"Ovalith"_s) > 0; }, 60000))
        << app.state();
    // The launch ends with the tools found on the system taken into the preferences, after the
    // drop zone has begun to watch drags.
    ASSERT_TRUE(
        QTest::qWaitFor([] { return !prefs::installer::ffmpegPath.read().isEmpty(); }, 60000))
        << app.state();

    {
        SCOPED_TRACE("text never shows the drop zone");
        DragSource text(desktop.environment, {u"text"_s, u"hello"_s});
        ASSERT_TRUE(text.start(desktop, towardsTheTop));
        EXPECT_EQ(windows.maps(u"Drop zone"_s), 0);
        desktop.release();
        EXPECT_TRUE(text.waitFor("ended"));
    }
    {
        SCOPED_TRACE("a file drag shows it once; the drop is taken and compressed");
        DragSource file(desktop.environment, {u"file"_s, input});
        ASSERT_TRUE(file.start(desktop, towardsTheTop));
        EXPECT_TRUE(QTest::qWaitFor([&] { return windows.isMapped(u"Drop zone"_s); }, 10000));
        // Moving about over the zone, and dropped there.
        const QList<QPoint> overTheZone{{600, 25}, {660, 25}, {700, 25}, {640, 25}};
        for (const QPoint& point : overTheZone)
            desktop.moveTo(point);
        EXPECT_TRUE(file.drop(desktop, overTheZone)) << "the drop zone did not take the drop";
        // Once for this drag, and none for the text's before it (a late one would come first).
        EXPECT_EQ(windows.maps(u"Drop zone"_s), 1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !windows.isMapped(u"Drop zone"_s); }, 10000))
            << "the drop zone stayed after the drag";
        EXPECT_EQ(windows.maps(u"Drop zone"_s), 1);
    }

    EXPECT_TRUE(QTest::qWaitFor([&] { return windows.isMapped(u"Ovalith 1/1"_s); }, 20000))
        << "no progress panel for the dropped file";
    const auto results = [&] {
        QStringList names = QDir(folder).entryList(QDir::Files);
        names.removeAll(u"photo.png"_s);
        return names;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return !results().isEmpty(); }, 60000))
        << "the dropped file was not compressed: " << app.state();
    EXPECT_TRUE(app.isRunning()) << app.state();
}
