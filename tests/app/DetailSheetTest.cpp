/*
 * Drives the detail sheet in a shown QML window without synthetic mouse input: a fixture builds
 * the window, opens the sheet for a path, finds items by object name or button text and emits
 * their signals. The trim test also reads the view model inside the sheet and compares what
 * reaches the store. The last test loads the compress view instead and follows its loader from
 * empty to an opened sheet. Loading and transitions take time, so such states are polled rather
 * than read at once.
 */
#include "QuickItems.h"
#include "app/preview/TrimViewModel.h"
#include "app/thumbnails/ThumbnailProvider.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Stands in for the compress view-model's trim ranges and their two invokables.
class TrimStore : public QObject {
    Q_OBJECT
public:
    QMap<QString, QVariantList> ranges;
    QStringList calls;

    // A path with no stored range gives an empty list.
    Q_INVOKABLE QVariantList trimRange(const QString& path) const { return ranges.value(path); }
    Q_INVOKABLE void setTrimRange(const QString& path, double start, double end) {
        // Records the file name without its folder, so a test can compare with a fixed text: a
        // range of 0.5 to 1.5 for in/clip.mp4 gives "clip.mp4 0.5 1.5".
        calls.append(u"%1 %2 %3"_s.arg(QFileInfo(path).fileName()).arg(start).arg(end));
        ranges[path] = {start, end};
    }
};

struct Sheet {
    QQmlEngine engine;
    // Declared after the engine, so it is destroyed first; the QML objects must not outlive the
    // engine that made them.
    std::unique_ptr<QObject> window;
    // Points into the window, which owns it. It stays null when the QML fails to load, so a test
    // asserts it before calling the methods below, which use it unchecked.
    QObject* sheet = nullptr;

    Sheet() {
        engine.addImportPath(u"qrc:/"_s);
        engine.addImageProvider(u"thumbnail"_s, new ThumbnailProvider);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Ovalith\n"
                          "Window { width: 640; height: 480; property alias sheet: sheet\n"
                          "         DetailSheet { id: sheet } }",
                          QUrl(u"sheet.qml"_s));
        window.reset(component.create());
        EXPECT_TRUE(window) << component.errorString().toStdString();
        if (!window)
            return;
        qobject_cast<QQuickWindow*>(window.get())->show();
        sheet = window->property("sheet").value<QObject*>();
    }
    void openFor(const QString& path, bool isVideo) {
        // A QML function with untyped parameters takes QVariants, hence the wrapping of both
        // arguments.
        QMetaObject::invokeMethod(sheet, "openFor", Q_ARG(QVariant, path),
                                  Q_ARG(QVariant, isVideo));
    }
    QQuickItem* content() { return sheet->property("contentItem").value<QQuickItem*>(); }
    QQuickItem* named(const QString& name) {
        return findItem(content(), [&](QQuickItem* item) { return item->objectName() == name; });
    }
    QQuickItem* button(const QString& text) {
        return findItem(content(), [&](QQuickItem* item) {
            // Hidden buttons are passed over, so finding a text also tells which state the sheet
            // is in.
            return item->inherits("QQuickAbstractButton") && item->isVisible() &&
                   item->property("text").toString() == text;
        });
    }
    bool click(const QString& text) {
        QQuickItem* found = button(text);
        // Emitting the signal bypasses the control's own input handling, so the enabled state is
        // checked here; a missing or disabled button gives false.
        return found && found->isEnabled() && QMetaObject::invokeMethod(found, "clicked");
    }
    TrimViewModel* trim() { return sheet->findChild<TrimViewModel*>(); }
};

// Image.status: Ready.
bool ready(QQuickItem* image) {
    // Null counts as not ready, so a poll may start before the item exists.
    return image && image->property("status").toInt() == 1;
}

} // namespace

TEST(DetailSheet, ShowsPicturesAndGifs) {
    const QString photo = MediaFixtures::image(TestEnvironment::path(u"a photo.jpg"_s), 320, 240);
    const QString gif = MediaFixtures::animatedGif(TestEnvironment::path(u"moving #1.gif"_s));
    const QString broken = MediaFixtures::textFile(TestEnvironment::path(u"broken.png"_s));
    Sheet sheet;
    ASSERT_TRUE(sheet.sheet);

    sheet.openFor(photo, false);
    EXPECT_TRUE(sheet.sheet->property("visible").toBool());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready(sheet.named(u"picture"_s)); }, 30000));
    EXPECT_FALSE(sheet.named(u"videoPane"_s));

    // Opened again without closing, so the sheet has to swap its content for the new file.
    sheet.openFor(gif, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready(sheet.named(u"moving"_s)); }, 30000));
    EXPECT_GT(sheet.named(u"moving"_s)->property("frameCount").toInt(), 1);

    // A file with no picture gets an empty one, and the sheet says so.
    sheet.openFor(broken, false);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return findItem(sheet.content(), [](QQuickItem* item) {
                return item->isVisible() &&
                       item->property("text").toString() == u"Unable to load file"_s;
            });
        },
        30000));
    // The image status cannot reveal the failure, since the empty picture loads as well; the text
    // has to.
    EXPECT_TRUE(ready(sheet.named(u"picture"_s)));

    ASSERT_TRUE(sheet.click(u"Close"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.sheet->property("visible").toBool(); }));
}

TEST(DetailSheet, WithoutAMediaBackendAVideoShowsFramesAndTrimsThroughTheStore) {
    // This process gets no media backend at all, as a system without its plugins would.
    qputenv("QT_MEDIA_BACKEND", "not-installed");
    // A failed ASSERT returns from the test at once; the guard clears the variable on that way out
    // too, before later tests in this process.
    const auto restore = qScopeGuard([] { qunsetenv("QT_MEDIA_BACKEND"); });
    const QString clip =
        MediaFixtures::videoClip(TestEnvironment::path(u"clip.mp4"_s), 160, 120, 2.0, 10);
    // Declared before the sheet, which is given a bare pointer to it, so the store outlives its
    // user.
    TrimStore store;
    Sheet sheet;
    ASSERT_TRUE(sheet.sheet);
    sheet.sheet->setProperty("trimRanges", QVariant::fromValue<QObject*>(&store));

    sheet.openFor(clip, true);
    TrimViewModel* trim = sheet.trim();
    ASSERT_TRUE(trim);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return trim->showsFrames() && trim->duration() > 0; }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready(sheet.named(u"frame"_s)); }, 30000));
    QQuickItem* pane = sheet.named(u"framePane"_s);
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->property("position").toDouble(), 0.0);

    // "Trim video", a selection, "Cancel": nothing is stored.
    ASSERT_TRUE(sheet.click(u"Trim video"_s));
    EXPECT_TRUE(trim->trimming());
    trim->setStart(0.5);
    ASSERT_TRUE(sheet.click(u"Cancel"_s));
    EXPECT_FALSE(trim->trimming());
    EXPECT_TRUE(store.calls.isEmpty());

    // Again, with "Trim": the store gets the range and playback keeps to it.
    ASSERT_TRUE(sheet.click(u"Trim video"_s));
    trim->setStart(0.5);
    trim->setEnd(1.5);
    ASSERT_TRUE(sheet.click(u"Trim"_s));
    // A single entry also confirms that the cancelled selection added no call.
    EXPECT_EQ(store.calls, QStringList{u"clip.mp4 0.5 1.5"_s});
    EXPECT_EQ(pane->property("position").toDouble(), 0.5);

    // Reopened: the frame view starts at the stored start, and "Play" stops at the end.
    ASSERT_TRUE(sheet.click(u"Close"_s));
    sheet.openFor(clip, true);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return trim->showsFrames() && trim->duration() > 0; }, 30000));
    // The pane is looked up afresh after reopening, while the view model pointer is kept: the test
    // relies on the sheet holding one TrimViewModel throughout.
    pane = sheet.named(u"framePane"_s);
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->property("position").toDouble(), 0.5);
    EXPECT_TRUE(trim->hasStoredRange());
    ASSERT_TRUE(sheet.click(u"Play"_s));
    // The button reads "Play" again once playback has stopped; started from the stored 0.5, the
    // position must then be 1.5.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.button(u"Play"_s) != nullptr; }, 30000));
    EXPECT_EQ(pane->property("position").toDouble(), 1.5);
}

// The compress view loads the sheet (and the media modules behind it) only when a cell asks.
TEST(DetailSheet, TheCompressViewLoadsTheSheetWhenACellAsksAndOpensItOverItself) {
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    engine.addImageProvider(u"thumbnail"_s, new ThumbnailProvider);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Ovalith\n"
                      "Window { width: 640; height: 480; property alias view: view\n"
                      "         CompressView { id: view; anchors.fill: parent } }",
                      QUrl(u"view.qml"_s));
    std::unique_ptr<QObject> window(component.create());
    ASSERT_TRUE(window) << component.errorString().toStdString();
    qobject_cast<QQuickWindow*>(window.get())->show();
    QObject* view = window->property("view").value<QObject*>();
    QObject* loader = view->findChild<QObject*>(u"detailSheet"_s);
    ASSERT_TRUE(loader);
    EXPECT_FALSE(loader->property("item").value<QObject*>());

    const QString picture = TestEnvironment::path(u"red.png"_s);
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    QMetaObject::invokeMethod(view, "showDetails", Q_ARG(QVariant, picture),
                              Q_ARG(QVariant, false));
    // Read straight after the call with no wait: the loader must have created the sheet by the
    // time showDetails returns.
    QObject* sheet = loader->property("item").value<QObject*>();
    ASSERT_TRUE(sheet);
    // A popup's opened turns true after its enter transition has ended, later than visible.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet->property("opened").toBool(); }, 5000));
    EXPECT_EQ(sheet->property("path").toString(), picture);
    // At least half of the 640 wide window.
    EXPECT_GE(sheet->property("width").toDouble(), 320.0);
}

#include "DetailSheetTest.moc"
