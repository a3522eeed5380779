#include "settings/PreferenceStore.h"
#include "settings/Preferences.h"
#include "support/DragSource.h"
#include "support/MediaFixtures.h"
#include "support/RunningProgram.h"
#include "support/TestDesktop.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// The real program under its own X server: a folder dragged from another program's window and
// dropped on the main window, a click on the compress button, results on disk.
TEST(CompressEndToEnd, FilesDroppedOnTheWindowAreCompressedByItsButton) {
    TestDesktop desktop;
    ASSERT_EQ(desktop.problem(), QString());
    const QString ffmpeg = QStandardPaths::findExecutable(u"ffmpeg"_s);
    const QString pngquant = QStandardPaths::findExecutable(u"pngquant"_s);
    ASSERT_FALSE(ffmpeg.isEmpty()) << "ffmpeg is not installed (scripts/setup installs it)";
    ASSERT_FALSE(pngquant.isEmpty()) << "pngquant is not installed (scripts/setup installs it)";

    // Straight to the compress view, with the tools of the system.
    prefs::shouldShowOnboardingV2.write(false);
    prefs::installer::ffmpegPath.write(ffmpeg);
    prefs::installer::pngquantPath.write(pngquant);

    const QString folder = TestEnvironment::path(u"in"_s);
    QDir().mkpath(folder + u"/nested"_s);
    ASSERT_FALSE(MediaFixtures::videoClip(folder + u"/clip.mp4"_s, 160, 120, 1.0, 10).isEmpty());
    ASSERT_FALSE(MediaFixtures::image(folder + u"/photo.jpg"_s, 96, 64).isEmpty());
    MediaFixtures::textFile(folder + u"/notes.txt"_s);
    MediaFixtures::image(folder + u"/nested/skipped.jpg"_s, 32, 32);
    const QStringList before = TestEnvironment::contentsOf(folder);

    RunningProgram app({}, desktop.environment);
    const QString window = app.waitForWindow(desktop);
    ASSERT_FALSE(window.isEmpty()) << app.state();
    const QRect frame = desktop.geometry(window);
    ASSERT_GT(frame.width(), 100);

    // The compress button sits at the foot of the option column; it changes once there are
    // inputs to compress.
    const QPoint button = frame.bottomRight() - QPoint(16 + 150, 16 + 16);
    const QRect buttonArea(button - QPoint(40, 8), QSize(80, 16));
    const QByteArray idleButton = desktop.pixels(buttonArea);

    // Pressed on the source, moved in steps onto the file area and released there.
    DragSource source(desktop.environment, {u"file"_s, folder});
    const QPoint drop = frame.topLeft() + QPoint(frame.width() / 3, frame.height() / 3);
    QList<QPoint> path;
    for (int step = 1; step <= 5; ++step)
        path.append(QPoint(150, 450) + (drop - QPoint(150, 450)) * step / 5);
    path.append(drop + QPoint(2, 2));
    ASSERT_TRUE(source.start(desktop, path));
    ASSERT_TRUE(source.drop(desktop)) << "the window did not take the drop";
    // The window lists the two media files, and the button becomes one to press.
    ASSERT_TRUE(desktop.waitForChange(buttonArea, idleButton)) << "the button did not change";
    desktop.click(button);

    const auto results = [&] {
        QStringList names = QDir(folder).entryList(QDir::Files);
        names.removeAll(u"clip.mp4"_s);
        names.removeAll(u"photo.jpg"_s);
        names.removeAll(u"notes.txt"_s);
        return names;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return results().size() >= 2; }, 120000))
        << results().join(u", "_s).toStdString();
    EXPECT_EQ(results().size(), 2) << results().join(u", "_s).toStdString();
    for (const QString& name : results())
        EXPECT_GT(QFileInfo(folder + u'/' + name).size(), 0) << name.toStdString();
    // The nested folder was not looked into, and the inputs are all still there.
    EXPECT_EQ(QDir(folder + u"/nested"_s).entryList(QDir::Files), QStringList{u"skipped.jpg"_s});
    for (const QString& input : before)
        EXPECT_TRUE(QFile::exists(folder + u'/' + input)) << input.toStdString();

    if (qEnvironmentVariableIsSet("OVALITH_E2E_SCREENSHOT"))
        desktop.screenshot(qEnvironmentVariable("OVALITH_E2E_SCREENSHOT"));
    EXPECT_TRUE(app.isRunning()) << app.state();
}
