/*
 * Checks how URLs, arguments and clipboard contents become input files or jobs, and how the chosen
 * icon reaches the user's desktop entry. UrlRouter runs on a manual clock with two recording
 * callbacks, so its delay is tested without waiting. PasteRoute gets a fixed time, which makes the
 * name of the image it writes to the temporary folder predictable; the test removes that file
 * between steps so that each step has to write its own. The icon test works on real files below
 * the test environment's folders.
 */
#include "AppTestSupport.h"
#include "app/shell/AppIcon.h"
#include "app/shell/PasteRoute.h"
#include "app/shell/UrlRouter.h"
#include "platform/ApplicationId.h"
#include "support/TestEnvironment.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Only the job's input URL is looked at later; the other arguments are filler, and no file of this
// name is created.
JobPtr jobFor(const QString& name) {
    return std::make_shared<Job>(QUrl::fromLocalFile(TestEnvironment::path(name)), ImageOutput{},
                                 OutputFolder::same, QString(), QString(), false);
}

// Encodes a 4 by 3 red picture in memory. Two calls give the same bytes, which the paste test
// needs when it compares the written file with a second call.
QByteArray pngBytes(QImage::Format format = QImage::Format_ARGB32) {
    QImage image(4, 3, format);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

TEST(UrlRouter, TwoURLsBecomeOneAppendInOrderAQuarterSecondLater) {
    ManualScheduler clock;
    QStringList asked;
    QList<QList<JobPtr>> appends;
    UrlRouter router(
        clock.scheduler(),
        [&](const QString& text) {
            asked.append(text);
            if (text.contains(u"nothing"_s))
                return QList<JobPtr>{};
            return QList<JobPtr>{jobFor(text.section(u'=', 1) + u"-1.png"_s),
                                 jobFor(text.section(u'=', 1) + u"-2.png"_s)};
        },
        [&](const QList<JobPtr>& jobs) { appends.append(jobs); });

    router.route({u"ovalith://open?path=first"_s, u"ovalith://open?nothing"_s,
                  u"ovalith://open?path=second"_s});
    EXPECT_TRUE(asked.isEmpty()); // nothing before the delay
    // One entry in the list means that the three URLs share a single 250 ms timer.
    EXPECT_EQ(clock.fireAll(), QList<int>{250});
    ASSERT_EQ(appends.size(), 1);
    QStringList inputs;
    for (const JobPtr& job : appends.first())
        inputs.append(job->inputFileURL().fileName());
    // Jobs keep the order of their URLs, and the URL in the middle, which gives no jobs, leaves no
    // gap.
    EXPECT_EQ(inputs, (QStringList{u"first-1.png"_s, u"first-2.png"_s, u"second-1.png"_s,
                                   u"second-2.png"_s}));

    router.route({u"ovalith://open?nothing"_s}); // no jobs: no append at all
    clock.fireAll();
    EXPECT_EQ(appends.size(), 1);
}

TEST(UrlRouter, ArgumentsBecomeURLTexts) {
    // Text that already is a URL passes through as it stands; the folder in the second argument
    // matters only for relative paths.
    EXPECT_EQ(UrlRouter::urlText(u"ovalith://open?path=/x.png"_s, u"/w"_s),
              u"ovalith://open?path=/x.png"_s);
    EXPECT_EQ(UrlRouter::urlText(u"file:///x.png"_s, u"/w"_s), u"file:///x.png"_s);
    // A relative path is resolved against the given folder, and its space is percent-encoded.
    EXPECT_EQ(UrlRouter::urlText(u"clip one.mov"_s, u"/w/sub"_s),
              u"file:///w/sub/clip%20one.mov"_s);
    // An absolute path ignores the folder but is still cleaned: "/abs/.." cancels out and leaves
    // /x.png.
    EXPECT_EQ(UrlRouter::urlText(u"/abs/../x.png"_s, u"/w"_s), u"file:///x.png"_s);
}

// The keypad modifier is tolerated next to Ctrl, while Shift or Alt makes it a different shortcut.
TEST(PasteRoute, OnlyCtrlAloneWithVIsAPaste) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool paste;
    };
    const Case cases[] = {
        {Qt::Key_V, Qt::ControlModifier, true},
        {Qt::Key_V, Qt::ControlModifier | Qt::KeypadModifier, true},
        {Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier, false},
        {Qt::Key_V, Qt::ControlModifier | Qt::AltModifier, false},
        {Qt::Key_V, Qt::NoModifier, false},
        {Qt::Key_C, Qt::ControlModifier, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PasteRoute::isPasteKey(c.key, c.modifiers), c.paste)
            << c.key << " " << c.modifiers.toInt();
}

TEST(PasteRoute, ClipboardFilesAndImagesBecomeInputFiles) {
    // The fixed 1700000000 seconds end up in the file name clipboard_1700000000.png. The second
    // callback can stay empty because the test calls the two lookup methods directly.
    PasteRoute route([] { return qint64(1700000000); }, [](const QList<QUrl>&) {});
    const QString expectedImage = QDir::temp().filePath(u"clipboard_1700000000.png"_s);

    QMimeData files;
    files.setData(u"text/uri-list"_s,
                  "file:///w/a.mov\r\nhttps://example.org/b.png\r\nfile:///w/c%20d.png\r\n");
    // The https entry is dropped since only local files can be input, and "%20" stands for the
    // space in "c d.png".
    EXPECT_EQ(route.filesFromKeyPaste(files),
              (QList<QUrl>{QUrl(u"file:///w/a.mov"_s), QUrl(u"file:///w/c d.png"_s)}));
    EXPECT_EQ(route.filesFromMenuPaste(files), route.filesFromKeyPaste(files));
    // Pasting files must not write a clipboard image as a side effect.
    EXPECT_FALSE(QFile::exists(expectedImage));

    QMimeData png;
    png.setData(u"image/png"_s, pngBytes());
    EXPECT_EQ(route.filesFromKeyPaste(png), QList<QUrl>{QUrl::fromLocalFile(expectedImage)});
    QFile written(expectedImage);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), pngBytes()); // the clipboard's bytes, as they were
    written.close();
    QFile::remove(expectedImage);

    // The menu item also takes images in other forms, written as PNG.
    QMimeData image;
    QImage picture(5, 5, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    image.setImageData(picture);
    // For an image held only as a QImage, a key paste may give nothing or the expected file; both
    // pass. The menu paste below has no such leeway.
    EXPECT_TRUE(route.filesFromKeyPaste(image).isEmpty() ||
                route.filesFromKeyPaste(image).first().toLocalFile() == expectedImage);
    // The key paste may have written the file, so it is removed to make sure the menu paste writes
    // its own.
    QFile::remove(expectedImage);
    EXPECT_EQ(route.filesFromMenuPaste(image), QList<QUrl>{QUrl::fromLocalFile(expectedImage)});
    // The size of 5 by 5 tells this picture from the 4 by 3 one pasted earlier.
    EXPECT_EQ(QImage(expectedImage).size(), QSize(5, 5));

    QMimeData text;
    text.setText(u"hello"_s);
    EXPECT_TRUE(route.filesFromKeyPaste(text).isEmpty());
    EXPECT_TRUE(route.filesFromMenuPaste(text).isEmpty());
}

TEST(AppIcon, TheUsersDesktopEntryGetsTheChosenIcon) {
    const QString system = TestEnvironment::path(u"system"_s);
    const QString user = TestEnvironment::path(u"user"_s);
    QDir().mkpath(system + u"/applications"_s);
    const QString entryName = u"/applications/"_s + applicationId() + u".desktop"_s;
    QFile installed(system + entryName);
    ASSERT_TRUE(installed.open(QIODevice::WriteOnly));
    // Two groups each have an Icon line, which shows whether only the one in the main group is
    // rewritten.
    installed.write("[Desktop Entry]\nName=Ovalith\nIcon=" OVALITH_APP_ID
                    "\nExec=ovalith %U\n\n[Desktop Action New]\nIcon=other\n");
    installed.close();

    EXPECT_FALSE(AppIcon::updateDesktopEntry(u"Blue"_s, user, {})); // nothing to start from
    EXPECT_TRUE(AppIcon::updateDesktopEntry(u"Blue"_s, user, {system}));
    QFile copy(user + entryName);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // The icon name becomes the application id plus "-Blue"; everything else, including the
    // action's own icon, is copied byte for byte.
    EXPECT_EQ(copy.readAll(),
              QByteArray("[Desktop Entry]\nName=Ovalith\nIcon=" OVALITH_APP_ID
                         "-Blue\nExec=ovalith %U\n\n[Desktop Action New]\nIcon=other\n"));
    copy.close();
    // The user's copy still names the blue icon, so this call has to change it back. "AppIcon"
    // stands for the plain application id with no suffix.
    EXPECT_TRUE(AppIcon::updateDesktopEntry(u"AppIcon"_s, user, {system}));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_TRUE(copy.readAll().contains("\nIcon=" OVALITH_APP_ID "\n"));
    EXPECT_EQ(AppIcon::iconName(u"AppIcon"_s), applicationId());
}
