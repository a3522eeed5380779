/*
 * Loads CompressView in a small window on top of a real CompressViewModel, sends keys to the
 * window, and checks both the current cell and the list behind it. The steps build on each other:
 * Right selects the second of three inputs, Delete removes it, and Return opens the sheet for
 * whichever input is current then.
 */
#include "app/compress/CompressViewModel.h"
#include "app/thumbnails/ThumbnailProvider.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// The inputs without a mouse: Tab reaches the cells, the arrows move, Delete removes the
// current input and Return opens its detail sheet.
TEST(InputGridKeyboard, ArrowsMoveDeleteRemovesAndReturnOpensTheSheet) {
    const QString folder = TestEnvironment::path(u"in"_s);
    // Declared before the engine and the window, so it is still there when they are destroyed.
    CompressViewModel compress;
    compress.setInputs(
        {QUrl::fromLocalFile(MediaFixtures::image(folder + u"/one.png"_s, 48, 32)),
         QUrl::fromLocalFile(MediaFixtures::image(folder + u"/two.png"_s, 48, 32)),
         QUrl::fromLocalFile(MediaFixtures::image(folder + u"/three.png"_s, 48, 32))});
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    engine.addImageProvider(u"thumbnail"_s, new ThumbnailProvider);
    QQmlComponent component(&engine);
    // The alias on the root makes the inner view reachable from C++ as a property of the window.
    component.setData("import QtQuick\nimport Ovalith\n"
                      "Window { width: 720; height: 480; property alias view: view\n"
                      "         CompressView { id: view; anchors.fill: parent } }",
                      QUrl(u"view.qml"_s));
    std::unique_ptr<QObject> object(component.create());
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    ASSERT_TRUE(window) << component.errorString().toStdString();
    QObject* view = window->property("view").value<QObject*>();
    // Set only after creation, so the view also has to load without a view model.
    view->setProperty("compress", QVariant::fromValue<QObject*>(&compress));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* cells = view->findChild<QQuickItem*>(u"inputCells"_s);
    ASSERT_TRUE(cells);
    EXPECT_TRUE(cells->activeFocusOnTab());
    // Focus is given directly, with Tab as its reason; the check above covers whether Tab stops
    // here.
    cells->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(cells->hasActiveFocus());
    EXPECT_EQ(cells->property("currentIndex").toInt(), 0);

    QTest::keyClick(window, Qt::Key_Right);
    EXPECT_EQ(cells->property("currentIndex").toInt(), 1);
    QTest::keyClick(window, Qt::Key_Delete);
    ASSERT_EQ(compress.inputCount(), 2);
    // Index 1 was two.png. With it gone, three.png is the last of two, which shows that the
    // current input was removed and not its neighbour.
    EXPECT_EQ(compress.inputFileURLs().last().fileName(), u"three.png"_s);

    QTest::keyClick(window, Qt::Key_Return);
    QObject* loader = view->findChild<QObject*>(u"detailSheet"_s);
    ASSERT_TRUE(loader);
    // The sheet is the item of a loader and is null until loaded, so it is looked up after Return.
    auto* sheet = loader->property("item").value<QObject*>();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet->property("opened").toBool(); }, 5000));
    // The expected file is looked up through the current index, so the test does not fix which
    // cell becomes current after a removal.
    EXPECT_EQ(
        QFileInfo(sheet->property("path").toString()).fileName(),
        QFileInfo(
            compress.inputFileURLs().at(cells->property("currentIndex").toInt()).toLocalFile())
            .fileName());
}
