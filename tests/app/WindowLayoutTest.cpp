#include "AllViewModels.h"
#include "app/thumbnails/ThumbnailProvider.h"
#include "settings/Preferences.h"
#include "support/FakeDesktop.h"
#include "support/MediaFixtures.h"
#include "support/RunnerHarness.h"
#include "support/TestEnvironment.h"

#include <QFont>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

void forEachShown(QQuickItem* root, const std::function<void(QQuickItem*)>& visit) {
    if (!root || !root->isVisible() || root->opacity() == 0)
        return;
    visit(root);
    const QList<QQuickItem*> children = root->childItems();
    for (QQuickItem* child : children)
        forEachShown(child, visit);
}

bool isControl(const QQuickItem* item) {
    return item->inherits("QQuickComboBox") || item->inherits("QQuickAbstractButton") ||
           item->inherits("QQuickTextField");
}

bool inside(const QQuickItem* item, const QQuickItem* ancestor) {
    for (const QQuickItem* at = item; at; at = at->parentItem())
        if (at == ancestor)
            return true;
    return false;
}

QRectF sceneBox(QQuickItem* item) {
    QRectF box = item->mapRectToScene(item->boundingRect());
    for (QQuickItem* parent = item->parentItem(); parent; parent = parent->parentItem())
        if (parent->clip())
            box &= parent->mapRectToScene(parent->boundingRect());
    return box;
}

QString describe(QQuickItem* item) {
    const QString text = item->property("text").toString();
    return u"%1 \"%2\""_s.arg(
        QString::fromLatin1(item->metaObject()->className()).section(u'_', 0, 0), text.left(40));
}

// Texts drawn over controls, and controls over one another, in the window as laid out now.
QStringList overlaps(QQuickWindow* window, const QString& where) {
    QList<QQuickItem*> controls, texts;
    forEachShown(window->contentItem(), [&](QQuickItem* item) {
        if (sceneBox(item).isEmpty())
            return;
        if (isControl(item) && !std::any_of(controls.cbegin(), controls.cend(),
                                            [&](QQuickItem* outer) { return inside(item, outer); }))
            controls.append(item);
        else if (item->inherits("QQuickText") && !item->property("text").toString().isEmpty())
            texts.append(item);
    });
    QStringList found;
    for (QQuickItem* control : std::as_const(controls)) {
        const QRectF box = sceneBox(control).adjusted(1, 1, -1, -1);
        for (QQuickItem* text : std::as_const(texts))
            if (!inside(text, control) && box.intersects(sceneBox(text)))
                found.append(u"%1: %2 over %3"_s.arg(where, describe(control), describe(text)));
        for (QQuickItem* other : std::as_const(controls))
            if (other < control && !inside(other, control) && !inside(control, other) &&
                box.intersects(sceneBox(other).adjusted(1, 1, -1, -1)))
                found.append(u"%1: %2 over %3"_s.arg(where, describe(control), describe(other)));
    }
    return found;
}

// Where a text's glyphs are in the window, by its alignment in its box.
QRectF glyphBox(QQuickItem* text) {
    const qreal width = text->property("contentWidth").toReal();
    const qreal height = text->property("contentHeight").toReal();
    const auto offset = [](int alignment, qreal box, qreal content, int end, int centre) {
        return alignment & end ? box - content : alignment & centre ? (box - content) / 2 : 0;
    };
    const qreal x = offset(text->property("effectiveHorizontalAlignment").toInt(), text->width(),
                           width, Qt::AlignRight, Qt::AlignHCenter);
    const qreal y = offset(text->property("verticalAlignment").toInt(), text->height(), height,
                           Qt::AlignBottom, Qt::AlignVCenter);
    return text->mapRectToScene(QRectF(x, y, width, height));
}

// Texts drawn over one another.
QStringList textsOverTexts(QQuickWindow* window, const QString& where) {
    QList<QQuickItem*> texts;
    forEachShown(window->contentItem(), [&](QQuickItem* item) {
        if (item->inherits("QQuickText") && !item->property("text").toString().isEmpty())
            texts.append(item);
    });
    QStringList found;
    for (qsizetype i = 0; i < texts.size(); ++i)
        for (qsizetype j = i + 1; j < texts.size(); ++j)
            if (glyphBox(texts[i]).adjusted(1, 1, -1, -1).intersects(glyphBox(texts[j])))
                found.append(
                    u"%1: %2 over %3"_s.arg(where, describe(texts[i]), describe(texts[j])));
    return found;
}

// Texts that are not shown whole: elided, or running past their box where a clipping parent
// or the window's edge cuts them.
QStringList cutTexts(QQuickWindow* window, const QString& where) {
    QStringList found;
    const QRectF edge(QPointF(0, 0), window->size());
    forEachShown(window->contentItem(), [&](QQuickItem* item) {
        if (!item->inherits("QQuickText") || item->property("text").toString().isEmpty())
            return;
        if (item->property("truncated").toBool()) {
            found.append(u"%1: %2 elided"_s.arg(where, describe(item)));
            return;
        }
        const QRectF drawn = glyphBox(item);
        // What a scrolling view cuts at its top and bottom is scrolled to, not lost.
        bool scrolls = false;
        for (QQuickItem* parent = item->parentItem(); parent; parent = parent->parentItem())
            scrolls = scrolls || parent->inherits("QQuickFlickable");
        QRectF visible = drawn;
        const auto cut = [&](QRectF box) {
            if (scrolls)
                box = QRectF(box.x(), drawn.y(), box.width(), drawn.height());
            visible &= box;
        };
        cut(edge);
        for (QQuickItem* parent = item->parentItem(); parent; parent = parent->parentItem())
            if (parent->clip())
                cut(parent->mapRectToScene(parent->boundingRect()));
        if (visible.width() < drawn.width() - 1 || visible.height() < drawn.height() - 1)
            found.append(u"%1: %2 cut (%3x%4 of %5x%6 seen)"_s.arg(where, describe(item))
                             .arg(visible.width())
                             .arg(visible.height())
                             .arg(drawn.width())
                             .arg(drawn.height()));
    });
    return found;
}

} // namespace

// The history window and the onboarding at their smallest, with the default font and one half
// as large again: every text is shown whole and no control covers one (history rows and the
// switch's caption were cut, and the onboarding's fixed 600 pixels cut its texts).
TEST(WindowLayout, HistoryAndOnboardingShowEveryTextWhole) {
    const QFont before = QGuiApplication::font();
    const auto restore = qScopeGuard([&] { QGuiApplication::setFont(before); });
    for (const double scale : {1.0, 1.5}) {
        QFont font = before;
        font.setPointSizeF(before.pointSizeF() * scale);
        QGuiApplication::setFont(font);
        prefs::shouldShowOnboardingV2.write(true);
        prefs::shouldSaveCompressionHistory.write(true);
        ViewModels models;
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_s);
        engine.addImageProvider(u"thumbnail"_s, new ThumbnailProvider);
        QuickWindowDeck deck(engine, models.properties());
        models.shell->setWindows(&deck);
        QStringList found;
        const QString shots = qEnvironmentVariable("OVALITH_SHOT_DIR");
        const auto look = [&](QQuickWindow* window, const QString& name) {
            window->show();
            window->resize(window->minimumSize());
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
            ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() == window->minimumSize(); }));
            QTest::qWait(50);
            if (!shots.isEmpty())
                window->grabWindow().save(u"%1/layout-%2-%3.png"_s.arg(shots, name).arg(scale));
            const QString where = u"%1 at %2x"_s.arg(name).arg(scale);
            found += overlaps(window, where);
            found += cutTexts(window, where);
            found += textsOverTexts(window, where);
        };
        QQuickWindow* history = deck.window(WindowDeck::Window::history);
        ASSERT_TRUE(history);
        look(history, u"history"_s);
        // The history empty: the symbol, the two lines and the switch.
        models.history->setKeepHistory(false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return models.history->isEmpty(); }));
        look(history, u"history-empty"_s);

        QQuickWindow* main = deck.window(WindowDeck::Window::main);
        ASSERT_TRUE(main);
        ASSERT_EQ(models.shell->mainContent(), u"onboarding"_s);
        look(main, u"onboarding"_s);
        EXPECT_TRUE(found.isEmpty()) << found.join(u"\n"_s).toStdString();
    }
}

// The main window with inputs at its smallest and each settings screen, with the default font
// and one half as large again: no control covers a text or another control (the "Target video
// FPS" menu once sat on its note, "Remove" on the thumbnails).
TEST(WindowLayout, NoControlCoversATextOrAnotherControl) {
    const QFont before = QGuiApplication::font();
    const auto restore = qScopeGuard([&] { QGuiApplication::setFont(before); });
    prefs::shouldShowOnboardingV2.write(false);
    for (const double scale : {1.0, 1.5}) {
        QFont font = before;
        font.setPointSizeF(before.pointSizeF() * scale);
        QGuiApplication::setFont(font);
        ViewModels models;
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_s);
        engine.addImageProvider(u"thumbnail"_s, new ThumbnailProvider);
        QuickWindowDeck deck(engine, models.properties());
        models.shell->setWindows(&deck);
        QStringList found;
        // The main window at its smallest, with inputs.
        const QString folder = TestEnvironment::path(u"in"_s);
        models.compress.setInputs(
            {QUrl::fromLocalFile(MediaFixtures::image(folder + u"/a holiday photo.png"_s, 96, 64)),
             QUrl::fromLocalFile(MediaFixtures::image(folder + u"/second.jpg"_s, 64, 96))});
        QQuickWindow* main = deck.window(WindowDeck::Window::main);
        ASSERT_TRUE(main);
        main->show();
        main->resize(main->minimumSize());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        QTest::qWait(50);
        if (const QString shots = qEnvironmentVariable("OVALITH_SHOT_DIR"); !shots.isEmpty())
            main->grabWindow().save(u"%1/layout-main-%2.png"_s.arg(shots).arg(scale));
        found += overlaps(main, u"main at %1x"_s.arg(scale));

        QQuickWindow* settings = deck.window(WindowDeck::Window::settings);
        ASSERT_TRUE(settings);
        settings->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
        for (const QVariant& section : models.settings.sections()) {
            const QString id = section.toMap().value(u"id"_s).toString();
            models.settings.setCurrentSection(id);
            QTest::qWait(20);
            if (const QString folder = qEnvironmentVariable("OVALITH_SHOT_DIR"); !folder.isEmpty())
                settings->grabWindow().save(u"%1/layout-%2-%3.png"_s.arg(folder, id).arg(scale));
            found += overlaps(settings, u"%1 at %2x"_s.arg(id).arg(scale));
            found += cutTexts(settings, u"%1 at %2x"_s.arg(id).arg(scale));
        }
        EXPECT_TRUE(found.isEmpty()) << found.join(u"\n"_s).toStdString();
    }
}

// The settings window takes a wider and taller size than its smallest, and its screen fills it.
TEST(WindowLayout, TheSettingsWindowWidensAndItsScreenFollows) {
    ViewModels models;
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    QuickWindowDeck deck(engine, models.properties());
    models.shell->setWindows(&deck);
    QQuickWindow* settings = deck.window(WindowDeck::Window::settings);
    ASSERT_TRUE(settings);
    settings->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
    EXPECT_GE(settings->maximumWidth(), 4000);
    const QSize wider = settings->minimumSize() + QSize(300, 100);
    settings->resize(wider);
    ASSERT_TRUE(QTest::qWaitFor([&] { return settings->size() == wider; }));
    auto* sidebar = settings->findChild<QQuickItem*>(u"settingsSidebar"_s);
    auto* detail = settings->findChild<QQuickItem*>(u"settingsDetail"_s);
    ASSERT_TRUE(sidebar && detail);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return detail->width() + sidebar->width() + 1 >= wider.width() - 1;
    })) << detail->width()
        << " + " << sidebar->width() << " of " << wider.width();
    EXPECT_EQ(settings->size(), wider);
}

// After a run of forty files the main window's column holds both: a row of input cells at
// least, and the results in the rest (once, the grid shrank to a sliver; then five result rows
// sat in a mostly empty window).
TEST(WindowLayout, AfterARunTheInputsKeepARowAndTheResultsHalfTheColumn) {
    FakeDesktop desktop;
    desktop.install();
    FakeToolQueue runner;
    runner.toolArguments = [](const Job&) {
        return QStringList{u"--bytes"_s, u"10"_s};
    };
    ManualScheduler clock;
    CompressViewModel::Collaborators with;
    with.runner = &runner;
    with.schedule = clock.scheduler();
    with.post = [](const FinishNotification&) {
    };
    with.randomOneInTen = [] {
        return 0;
    };
    CompressViewModel compress(with);
    QList<QUrl> inputs;
    for (int i = 0; i < 40; ++i)
        inputs.append(QUrl::fromLocalFile(MediaFixtures::textFile(
            TestEnvironment::path(u"in/clip %1.mp4"_s.arg(i)), QByteArray(100, 'v'))));
    compress.setInputs(inputs);
    QSignalSpy finished(&runner, &JobQueue::runFinished);
    compress.run()->compress();
    ASSERT_TRUE(finished.wait(60000));
    ASSERT_TRUE(compress.run()->hasResults());

    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    engine.addImageProvider(u"thumbnail"_s, new ThumbnailProvider);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Ovalith\n"
                      "Window { width: 640; height: 460; property alias view: view\n"
                      "         CompressView { id: view; anchors.fill: parent } }",
                      QUrl(u"view.qml"_s));
    std::unique_ptr<QObject> object(component.create());
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    ASSERT_TRUE(window) << component.errorString().toStdString();
    QObject* view = window->property("view").value<QObject*>();
    view->setProperty("compress", QVariant::fromValue<QObject*>(&compress));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QTest::qWait(50);
    if (const QString shots = qEnvironmentVariable("OVALITH_SHOT_DIR"); !shots.isEmpty())
        window->grabWindow().save(shots + u"/after-run.png"_s);
    auto* grid = view->findChild<QQuickItem*>(u"inputGrid"_s);
    auto* rows = view->findChild<QQuickItem*>(u"resultRows"_s);
    ASSERT_TRUE(grid && rows);
    EXPECT_GE(grid->height(), 150.0);
    EXPECT_LE(grid->height(), 150.0 + 4 * 20) << "the grid took the results' room";
    EXPECT_GE(rows->height(), 90.0)
        << "result rows " << rows->height() << " area "
        << view->findChild<QQuickItem*>(u"resultArea"_s)->height() << " implicit "
        << view->findChild<QQuickItem*>(u"resultArea"_s)->implicitHeight();
}
