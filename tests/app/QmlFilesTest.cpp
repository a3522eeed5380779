/*
 * Loads the application's QML from its compiled-in resources with view models behind it and treats
 * warnings from Qt as failures. A message handler gathers them in a global list, which two of the
 * tests check at their end. One test creates each file by itself, one drives the windows through
 * the deck and the shell, and one opens a menu and reads the texts on screen. The view models are
 * declared before the engine and so outlive the QML objects bound to them.
 */
#include "AllViewModels.h"
#include "app/shell/QuickWindowDeck.h"
#include "app/shell/ViewModelCreation.h"

#include <QDirIterator>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Global because Qt's message handler is a plain function pointer and cannot carry an object
// along.
QStringList g_messages;

void collect(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // The offscreen platform cannot raise windows; that says nothing about the QML.
    if (message.startsWith(u"This plugin does not support"_s))
        return;
    // Nothing is passed on to the previous handler, so a collected message shows up only in the
    // failure text of the final check.
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_messages.append(message);
}

// Every message Qt reports while it is alive (warnings and worse) is a failure.
struct MessageCollector {
    // Put back by the destructor, so later tests get the usual output again. The list is cleared
    // before the handler goes in, which keeps one test's messages out of the next.
    QtMessageHandler previous;
    MessageCollector() {
        g_messages.clear();
        previous = qInstallMessageHandler(collect);
    }
    ~MessageCollector() { qInstallMessageHandler(previous); }
};

} // namespace

TEST(QmlFiles, EveryFileLoadsWithoutASingleWarning) {
    ViewModels models;
    MessageCollector messages;
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    QStringList files;
    QDirIterator it(u":/Ovalith"_s, {u"*.qml"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    // Gives every run the same loading order, whatever order the iterator finds the files in.
    files.sort();
    // Without this, a missing or misnamed resource folder would leave the loop empty and the test
    // would pass.
    ASSERT_GE(files.size(), 8) << files.join(u", "_s).toStdString();
    for (const QString& file : std::as_const(files)) {
        // The iterator yields resource paths, the engine wants URLs: "qrc" before
        // ":/Ovalith/A.qml" gives "qrc:/Ovalith/A.qml".
        QQmlComponent component(&engine, QUrl(u"qrc"_s + file));
        std::unique_ptr<QObject> object(
            createWithViewModels(engine, component, models.properties()));
        EXPECT_TRUE(object) << file.toStdString() << ": " << component.errorString().toStdString();
        // Only files whose root is a window are shown. The cast also gives null when creation
        // failed, so the pass goes on to the next file.
        if (auto* window = qobject_cast<QQuickWindow*>(object.get())) {
            window->show();
            EXPECT_FALSE(window->title().isEmpty()) << file.toStdString();
            // Laid out and drawn once.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window)) << file.toStdString();
            EXPECT_TRUE(QQuickTest::qWaitForPolish(window)) << file.toStdString();
        }
    }
    EXPECT_TRUE(g_messages.isEmpty()) << g_messages.join(u"\n"_s).toStdString();
}

TEST(QmlFiles, WindowsHaveTheirTitlesAndTheMainWindowFollowsTheShell) {
    ViewModels models;
    MessageCollector messages;
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    QuickWindowDeck deck(engine, models.properties());
    models.shell->setWindows(&deck);

    QQuickWindow* main = deck.window(WindowDeck::Window::main);
    ASSERT_TRUE(main);
    EXPECT_EQ(main->title(), u"Ovalith"_s);
    EXPECT_EQ(deck.window(WindowDeck::Window::history)->title(), u"Compression history"_s);
    EXPECT_EQ(deck.window(WindowDeck::Window::settings)->title(), u"Settings"_s);

    deck.showWindow(WindowDeck::Window::main);
    EXPECT_TRUE(deck.anyWindowVisible());
    deck.setPinned(true);
    EXPECT_TRUE(main->flags().testFlag(Qt::WindowStaysOnTopHint));
    // The history window has not been shown, yet it must be pinned too.
    EXPECT_TRUE(
        deck.window(WindowDeck::Window::history)->flags().testFlag(Qt::WindowStaysOnTopHint));
    deck.setTaskbarEntry(false);
    // The window type is a value within the masked bits, not a single flag. Qt::Tool is 0xb and
    // contains Qt::Window, 0x1, so testing that flag would succeed for both; comparing the masked
    // value tells them apart.
    EXPECT_EQ(main->flags() & Qt::WindowType_Mask, Qt::Tool);
    deck.setTaskbarEntry(true);
    EXPECT_EQ(main->flags() & Qt::WindowType_Mask, Qt::Window);

    // During a run (the collaborators say so) closing asks; "Close anyway" closes.
    main->close();
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(models.shell->closeAlertShown());
    models.shell->answerCloseAlert(true);
    EXPECT_FALSE(main->isVisible());
    deck.hideAll();
    EXPECT_FALSE(deck.anyWindowVisible());
    EXPECT_TRUE(g_messages.isEmpty()) << g_messages.join(u"\n"_s).toStdString();
}

// The main window's menus show each item's key combination beside it.
TEST(QmlFiles, TheMainWindowsMenusShowTheirKeys) {
    ViewModels models;
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    QuickWindowDeck deck(engine, models.properties());
    QQuickWindow* main = deck.window(WindowDeck::Window::main);
    ASSERT_TRUE(main);
    main->show();
    QObject* menu = nullptr;
    // The menu's class is private to Qt Quick Controls, so it is found by class name and title.
    for (QObject* child : main->findChildren<QObject*>())
        if (child->inherits("QQuickMenu") && child->property("title").toString() == u"Ovalith"_s)
            menu = child;
    ASSERT_TRUE(menu);
    QMetaObject::invokeMethod(menu, "open");
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, 5000));
    QStringList shown;
    // A std::function so that the lambda can call itself. It follows the visual tree, where an
    // open popup hangs below the window's content, and skips hidden items with all their children,
    // so texts of closed menus do not count.
    std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
        if (!item->isVisible())
            return;
        if (item->inherits("QQuickText"))
            shown.append(item->property("text").toString());
        for (QQuickItem* child : item->childItems())
            collect(child);
    };
    collect(main->contentItem());
    // Saves a picture only when the variable names a folder; the result of the test does not
    // depend on it.
    if (const QString shots = qEnvironmentVariable("OVALITH_SHOT_DIR"); !shots.isEmpty())
        main->grabWindow().save(shots + u"/menu.png"_s);
    // Each key has to be the whole text of some visible item, as the list is searched for equal
    // strings, not for parts of them.
    for (const QString& key : {u"Ctrl+M"_s, u"Ctrl+Y"_s, u"Ctrl+,"_s, u"Ctrl+Q"_s})
        EXPECT_TRUE(shown.contains(key))
            << key.toStdString() << " in " << shown.join(u" | "_s).toStdString();
}
