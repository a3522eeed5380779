#include "settings/PreferenceStore.h"
#include "settings/Preferences.h"
#include "support/DragSource.h"
#include "support/MediaFixtures.h"
#include "support/OwnXServer.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "ProgramOutput.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// The real program under its own X server: a folder dragged from another program's window and
// dropped on the main window, a click on the compress button, results on disk.
TEST(CompressEndToEnd, FilesDroppedOnTheWindowAreCompressedByItsButton) {
    if (QStandardPaths::findExecutable(u"Xvfb"_s).isEmpty() ||
        QStandardPaths::findExecutable(u"xdotool"_s).isEmpty() ||
        QStandardPaths::findExecutable(u"ffmpeg"_s).isEmpty())
        GTEST_SKIP() << "Xvfb, xdotool or ffmpeg is not installed";
    OwnXServer x{230};
    ASSERT_FALSE(x.display.isEmpty()) << "no free X display could be started";
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty());

    const QString runtime = TestEnvironment::root() + u"/runtime"_s;
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, x.display);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    environment.insert(u"XDG_RUNTIME_DIR"_s, runtime);
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address);
    environment.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s); // stopped from outside

    // Straight to the compress view, with the tools of the system.
    prefs::shouldShowOnboardingV2.write(false);
    prefs::installer::ffmpegPath.write(QStandardPaths::findExecutable(u"ffmpeg"_s));
    const QString pngquant = QStandardPaths::findExecutable(u"pngquant"_s);
    prefs::installer::pngquantPath.write(pngquant.isEmpty() ? u"/usr/bin/pngquant"_s : pngquant);

    const QString folder = TestEnvironment::path(u"in"_s);
    QDir().mkpath(folder + u"/nested"_s);
    ASSERT_FALSE(MediaFixtures::videoClip(folder + u"/clip.mp4"_s, 160, 120, 1.0, 10).isEmpty());
    ASSERT_FALSE(MediaFixtures::image(folder + u"/photo.jpg"_s, 96, 64).isEmpty());
    MediaFixtures::textFile(folder + u"/notes.txt"_s);
    MediaFixtures::image(folder + u"/nested/skipped.jpg"_s, 32, 32);
    const QStringList before = TestEnvironment::contentsOf(folder);

    const QString program = TestEnvironment::buildDir() + u"/ovalith"_s;
    QProcess app;
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(program, {});
    ASSERT_TRUE(app.waitForStarted());
    QString window;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            window = programOutput(u"xdotool"_s,
                                   {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^Ovalith$"_s},
                                   environment)
                         .section(u'\n', 0, 0);
            return !window.isEmpty();
        },
        60000));

    // "Window N / Position: X,Y (screen: 0) / Geometry: WxH"
    const QString geometry =
        programOutput(u"xdotool"_s, {u"getwindowgeometry"_s, window}, environment);
    const QStringList position =
        geometry.section(u"Position: "_s, 1).section(u' ', 0, 0).split(u',');
    const QStringList size = geometry.section(u"Geometry: "_s, 1).split(u'x');
    ASSERT_EQ(size.size(), 2) << geometry.toStdString();
    ASSERT_EQ(position.size(), 2) << geometry.toStdString();
    const int left = position[0].toInt(), top = position[1].toInt();
    const int width = size[0].toInt(), height = size[1].toInt();

    // Pressed on the source, moved in steps onto the file area and released there.
    DragSource source(environment, {u"file"_s, folder});
    ASSERT_TRUE(source.waitFor("ready"));
    const int dropX = left + width / 3, dropY = top + height / 3;
    auto moveTo = [&](int x, int y) {
        QTest::qWait(80);
        programOutput(u"xdotool"_s, {u"mousemove"_s, QString::number(x), QString::number(y)},
                      environment);
    };
    moveTo(150, 450);
    programOutput(u"xdotool"_s, {u"mousedown"_s, u"1"_s}, environment);
    ASSERT_TRUE(source.waitFor("started"));
    for (int step = 1; step <= 5; ++step)
        moveTo(150 + (dropX - 150) * step / 5, 450 + (dropY - 450) * step / 5);
    moveTo(dropX + 2, dropY + 2);
    programOutput(u"xdotool"_s, {u"mouseup"_s, u"1"_s}, environment);
    ASSERT_TRUE(source.waitFor("ended copy")) << "the window did not take the drop";
    QTest::qWait(1500); // the window lists the two media files

    // The compress button sits at the foot of the option column.
    const int buttonX = left + width - 16 - 150;
    const int buttonY = top + height - 16 - 16;
    programOutput(
        u"xdotool"_s,
        {u"mousemove"_s, QString::number(buttonX), QString::number(buttonY), u"click"_s, u"1"_s},
        environment);

    const auto results = [&] {
        QStringList names = QDir(folder).entryList(QDir::Files);
        names.removeAll(u"clip.mp4"_s);
        names.removeAll(u"photo.jpg"_s);
        names.removeAll(u"notes.txt"_s);
        return names;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return results().size() == 2; }, 120000))
        << results().join(u", "_s).toStdString();
    QTest::qWait(500);
    EXPECT_EQ(results().size(), 2) << results().join(u", "_s).toStdString();
    for (const QString& name : results())
        EXPECT_GT(QFileInfo(folder + u'/' + name).size(), 0) << name.toStdString();
    // The nested folder was not looked into, and the inputs are all still there.
    EXPECT_EQ(QDir(folder + u"/nested"_s).entryList(QDir::Files), QStringList{u"skipped.jpg"_s});
    for (const QString& input : before)
        EXPECT_TRUE(QFile::exists(folder + u'/' + input)) << input.toStdString();

    if (qEnvironmentVariableIsSet("OVALITH_E2E_SCREENSHOT"))
        programOutput(u"import"_s,
                      {u"-window"_s, u"root"_s, qEnvironmentVariable("OVALITH_E2E_SCREENSHOT")},
                      environment);
    EXPECT_EQ(app.state(), QProcess::Running);
    app.terminate();
    if (!app.waitForFinished(10000))
        app.kill();
}
