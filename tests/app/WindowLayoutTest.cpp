#include "AllViewModels.h"
#include "DarkerScheme.h"
#include "QuickItems.h"
#include "app/monitoring/WatchSettingEditor.h"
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

// Texts drawn over controls, and controls over one another, in the window (or in `root` in it,
// a popup over the rest) as laid out now.
QStringList overlaps(QQuickWindow* window, const QString& where, QQuickItem* root = nullptr) {
    QList<QQuickItem*> controls, texts;
    forEachShown(root ? root : window->contentItem(), [&](QQuickItem* item) {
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
QStringList textsOverTexts(QQuickWindow* window, const QString& where, QQuickItem* root = nullptr) {
    QList<QQuickItem*> texts;
    forEachShown(root ? root : window->contentItem(), [&](QQuickItem* item) {
        if (item->inherits("QQuickText") && !item->property("text").toString().isEmpty())
            texts.append(item);
    });
    // Where each is seen: a clipping parent (a scrolled grid) hides what runs past it.
    const auto seen = [](QQuickItem* text) {
        QRectF box = glyphBox(text);
        for (QQuickItem* parent = text->parentItem(); parent; parent = parent->parentItem())
            if (parent->clip())
                box &= parent->mapRectToScene(parent->boundingRect());
        return box;
    };
    QStringList found;
    for (qsizetype i = 0; i < texts.size(); ++i)
        for (qsizetype j = i + 1; j < texts.size(); ++j)
            if (seen(texts[i]).adjusted(1, 1, -1, -1).intersects(seen(texts[j])))
                found.append(
                    u"%1: %2 over %3"_s.arg(where, describe(texts[i]), describe(texts[j])));
    return found;
}

// Whether `item` is one of the texts that are shortened on purpose: the input cells' file names,
// elided in the middle to fit their cell.
bool shortenedOnPurpose(const QQuickItem* item) {
    if (item->property("elide").toInt() == Qt::ElideNone)
        return false;
    for (const QQuickItem* at = item; at; at = at->parentItem())
        if (at->objectName() == u"inputCells"_s)
            return true;
    return false;
}

// Texts that are not shown whole: elided, or running past their box where a clipping parent
// or the window's edge cuts them. Placeholders of empty fields count as texts.
QStringList cutTexts(QQuickWindow* window, const QString& where, QQuickItem* root = nullptr) {
    QStringList found;
    const QRectF edge(QPointF(0, 0), window->size());
    forEachShown(root ? root : window->contentItem(), [&](QQuickItem* item) {
        if (!item->inherits("QQuickText") || item->property("text").toString().isEmpty() ||
            shortenedOnPurpose(item))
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

// Every fault of the window's (or `root`'s) layout: controls over texts or one another, texts
// cut, elided or over one another.
QStringList layoutFaults(QQuickWindow* window, const QString& where, QQuickItem* root = nullptr) {
    if (const QString shots = qEnvironmentVariable("OVALITH_SHOT_DIR"); !shots.isEmpty())
        window->grabWindow().save(u"%1/layout-%2.png"_s.arg(shots, where));
    return overlaps(window, where, root) + cutTexts(window, where, root) +
           textsOverTexts(window, where, root);
}

// Runs `look` in Qt's light palette and in qt6ct's dark one, each with the default font and
// one half as large again ("light-1x", "light-1.5x", "dark-1x", "dark-1.5x"), and puts the font
// and palette back afterwards. A fatal failure in one look ends the rest.
void inEachPaletteAndFontSize(const std::function<void(const QString& at)>& look) {
    const QFont fontBefore = QGuiApplication::font();
    const QPalette paletteBefore = QGuiApplication::palette();
    const auto restore = qScopeGuard([&] {
        QGuiApplication::setFont(fontBefore);
        QGuiApplication::setPalette(paletteBefore);
    });
    for (const auto& [scheme, palette] :
         {std::pair(u"light"_s, paletteBefore), std::pair(u"dark"_s, darkerScheme())}) {
        for (const double scale : {1.0, 1.5}) {
            QFont font = fontBefore;
            font.setPointSizeF(fontBefore.pointSizeF() * scale);
            QGuiApplication::setFont(font);
            QGuiApplication::setPalette(palette);
            look(u"%1-%2x"_s.arg(scheme).arg(scale));
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
}

// Shows `window` at its smallest and waits until it is drawn so.
void showAtItsSmallest(QQuickWindow* window) {
    ASSERT_TRUE(window);
    window->show();
    window->resize(window->minimumSize());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() == window->minimumSize(); }));
    ASSERT_TRUE(settle(window));
}

// A compress view-model whose run has ended: each input "compressed" by the fake tool to ten
// bytes, with no desktop, notification or reminder behind it.
struct FinishedRun {
    FakeDesktop desktop;
    FakeToolQueue runner;
    ManualScheduler clock;
    std::unique_ptr<CompressViewModel> compress;

    explicit FinishedRun(const QList<QUrl>& inputs) {
        desktop.install();
        runner.toolArguments = [](const Job&) {
            return QStringList{u"--bytes"_s, u"10"_s};
        };
        CompressViewModel::Collaborators with;
        with.runner = &runner;
        with.schedule = clock.scheduler();
        with.post = [](const FinishNotification&) {
        };
        with.randomOneInTen = [] {
            return 0;
        };
        compress = std::make_unique<CompressViewModel>(with);
        compress->setInputs(inputs);
    }
    // Whether the run ended with results.
    bool run() {
        QSignalSpy finished(&runner, &JobQueue::runFinished);
        compress->run()->compress();
        return finished.wait(60000) && compress->run()->hasResults();
    }
};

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
            ASSERT_TRUE(settle(window));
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
        ASSERT_TRUE(settle(main));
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
            ASSERT_TRUE(settle(settings));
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
    QList<QUrl> inputs;
    for (int i = 0; i < 40; ++i)
        inputs.append(QUrl::fromLocalFile(MediaFixtures::textFile(
            TestEnvironment::path(u"in/clip %1.mp4"_s.arg(i)), QByteArray(100, 'v'))));
    FinishedRun run(inputs);
    ASSERT_TRUE(run.run());
    CompressViewModel& compress = *run.compress;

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
    ASSERT_TRUE(settle(window));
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

// The main window with inputs and after a run, the detail sheet over it, and the watched-folder
// editor (Settings > Monitoring, a folder opened, each kind of file), at their smallest, with
// the default font and one half as large again, in the light palette and qt6ct's dark one:
// every text is shown whole and nothing covers it, but for the input cells' file names, which
// are shortened on purpose (the editor's name format placeholder was cut to
// "As in File Mana…").
TEST(WindowLayout, TheMainWindowTheDetailSheetAndTheWatchedFolderEditorShowEveryTextWhole) {
    prefs::shouldShowOnboardingV2.write(false);
    const QString folder = TestEnvironment::path(u"in"_s);
    const QString photo = MediaFixtures::image(folder + u"/a holiday photo.png"_s, 96, 64);
    const QString other = MediaFixtures::image(
        folder + u"/the second picture of the holiday, with a long name.jpg"_s, 64, 96);
    QStringList found;
    inEachPaletteAndFontSize([&](const QString& at) {
        ViewModels models;
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_s);
        engine.addImageProvider(u"thumbnail"_s, new ThumbnailProvider);
        QuickWindowDeck deck(engine, models.properties());
        models.shell->setWindows(&deck);

        // The main window at its smallest, with inputs.
        models.compress.setInputs({QUrl::fromLocalFile(photo), QUrl::fromLocalFile(other)});
        QQuickWindow* main = deck.window(WindowDeck::Window::main);
        showAtItsSmallest(main);
        if (::testing::Test::HasFatalFailure())
            return;
        found += layoutFaults(main, u"main-"_s + at);

        // The detail sheet over it.
        QQuickItem* view = findItem(main->contentItem(), [](QQuickItem* item) {
            return QString::fromLatin1(item->metaObject()->className())
                .startsWith(u"CompressView"_s);
        });
        ASSERT_TRUE(view);
        QMetaObject::invokeMethod(view, "showDetails", Q_ARG(QVariant, photo),
                                  Q_ARG(QVariant, false));
        QObject* sheet =
            view->findChild<QObject*>(u"detailSheet"_s)->property("item").value<QObject*>();
        ASSERT_TRUE(sheet);
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->property("opened").toBool(); }));
        auto* sheetContent = sheet->property("contentItem").value<QQuickItem*>();
        ASSERT_TRUE(sheetContent);
        ASSERT_TRUE(settle(main));
        found += layoutFaults(main, u"sheet-"_s + at, sheetContent->parentItem());
        QMetaObject::invokeMethod(sheet, "close");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->property("visible").toBool(); }));

        // The watched-folder editor, opened on a folder, with each kind of file's part of
        // the form.
        QQuickWindow* settings = deck.window(WindowDeck::Window::settings);
        ASSERT_TRUE(settings);
        settings->show();
        settings->resize(settings->minimumSize());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
        models.settings.setCurrentSection(u"monitoring"_s);
        ASSERT_TRUE(settle(settings));
        models.monitoring.addFolder(TestEnvironment::path(u"watched"_s));
        ASSERT_FALSE(models.monitoring.records().isEmpty());
        models.monitoring.toggleEditor(models.monitoring.records().first().id);
        WatchSettingEditor* editor = models.monitoring.openEditor();
        ASSERT_TRUE(editor);
        QObject* popover = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { // the screen is made when first shown
            QQuickItem* loader = findItem(settings->contentItem(), [](QQuickItem* item) {
                return item->objectName() == u"settingsScreen_monitoring"_s;
            });
            QObject* screen = loader ? loader->property("item").value<QObject*>() : nullptr;
            popover = screen ? screen->findChild<QObject*>(u"editorPopover"_s) : nullptr;
            return popover != nullptr;
        }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return popover->property("opened").toBool(); }));
        auto* form = popover->property("contentItem").value<QQuickItem*>();
        ASSERT_TRUE(form);
        for (int fileType : {0, 1, 2}) {
            editor->setFileType(fileType);
            ASSERT_TRUE(settle(settings));
            found +=
                layoutFaults(settings, u"editor-%1-%2"_s.arg(fileType).arg(at), form->parentItem());
        }
        models.monitoring.closeEditor();
    });
    EXPECT_TRUE(found.isEmpty()) << found.join(u"\n"_s).toStdString();
}

// After a run, at the main window's smallest, in both palettes and font sizes: the results'
// names, sizes and buttons are shown whole beside the inputs.
TEST(WindowLayout, AfterARunTheMainWindowShowsEveryTextWhole) {
    FinishedRun run({QUrl::fromLocalFile(MediaFixtures::textFile(
                         TestEnvironment::path(u"in/holiday clip.mp4"_s), QByteArray(100, 'v'))),
                     QUrl::fromLocalFile(MediaFixtures::textFile(
                         TestEnvironment::path(u"in/second clip.mp4"_s), QByteArray(90, 'v')))});
    ASSERT_TRUE(run.run());
    prefs::shouldShowOnboardingV2.write(false);
    QStringList found;
    inEachPaletteAndFontSize([&](const QString& at) {
        ViewModels models;
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_s);
        engine.addImageProvider(u"thumbnail"_s, new ThumbnailProvider);
        QVariantMap properties = models.properties(); // the main window shows the run's
        properties.insert(u"compress"_s, QVariant::fromValue<QObject*>(run.compress.get()));
        QuickWindowDeck deck(engine, properties);
        models.shell->setWindows(&deck);
        QQuickWindow* main = deck.window(WindowDeck::Window::main);
        showAtItsSmallest(main);
        if (::testing::Test::HasFatalFailure())
            return;
        found += layoutFaults(main, u"after-run-"_s + at);
    });
    EXPECT_TRUE(found.isEmpty()) << found.join(u"\n"_s).toStdString();
}
