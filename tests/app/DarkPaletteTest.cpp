#include "AllViewModels.h"
#include "DarkerScheme.h"
#include "QuickItems.h"
#include "app/thumbnails/ThumbnailProvider.h"
#include "settings/Preferences.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

double luminance(QColor color) {
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

double contrast(QColor a, QColor b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The part of the window where `item` can be seen: its box, cut by every clipping ancestor.
QRect visibleBox(QQuickItem* item, const QRect& window) {
    QRectF box = item->mapRectToScene(item->boundingRect());
    for (QQuickItem* parent = item->parentItem(); parent; parent = parent->parentItem())
        if (parent->clip())
            box &= parent->mapRectToScene(parent->boundingRect());
    return box.toAlignedRect() & window;
}

// The contrast a text is drawn with: between the commonest colour in its box (the background)
// and the colour that stands out most from it (the ink).
double drawnContrast(const QImage& image, const QRect& box) {
    QHash<QRgb, int> counts;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, contrast(QColor(it.key()), QColor(background)));
    return best;
}

void forEachItem(QQuickItem* root, const std::function<void(QQuickItem*)>& visit) {
    if (!root || !root->isVisible())
        return;
    visit(root);
    const QList<QQuickItem*> children = root->childItems();
    for (QQuickItem* child : children)
        forEachItem(child, visit);
}

// Every visible, enabled text of the window (or of `root` in it, a popup over the rest) as drawn
// now that is hard to read, with its contrast; none when all are readable (disabled texts are
// meant to recede and are left out).
QStringList poorlyReadableTexts(QQuickWindow* window, const QString& where,
                                QQuickItem* root = nullptr) {
    const QImage image = window->grabWindow().convertToFormat(QImage::Format_RGB32);
    if (const QString folder = qEnvironmentVariable("OVALITH_SHOT_DIR"); !folder.isEmpty())
        image.save(folder + u'/' + where + u".png"_s);
    QStringList poor;
    forEachItem(root ? root : window->contentItem(), [&](QQuickItem* item) {
        if (!item->inherits("QQuickText") && !item->inherits("QQuickTextInput"))
            return;
        const QString text = item->property("text").toString().trimmed();
        if (text.isEmpty() || !item->isEnabled() || item->opacity() < 1)
            return;
        // The picture has the screen's pixels, the items the window's logical ones (the grab
        // does not always say its ratio: it is read from the sizes).
        const qreal ratio = qreal(image.width()) / window->width();
        const QRect logical = visibleBox(item, QRect(QPoint(0, 0), window->size()));
        const QRect box = QRectF(logical.x() * ratio, logical.y() * ratio, logical.width() * ratio,
                                 logical.height() * ratio)
                              .toAlignedRect() &
                          image.rect();
        if (box.width() < 4 || box.height() < 6)
            return;
        const double contrastRatio = drawnContrast(image, box);
        if (contrastRatio < 3.0)
            poor.append(u"%1: \"%2\" at %3,%4 has contrast %5"_s.arg(where, text.left(40))
                            .arg(box.x())
                            .arg(box.y())
                            .arg(contrastRatio, 0, 'f', 2));
    });
    return poor;
}

// Every hard-to-read text of the main window (with its inputs, then with the detail sheet
// open), the history window and each screen of the settings window, drawn with `palette`.
QStringList poorlyReadableTexts(const QPalette& palette, const QString& scheme) {
    QGuiApplication::setPalette(palette);
    prefs::shouldShowOnboardingV2.write(false);
    ViewModels models;
    const QString folder = TestEnvironment::path(u"in"_s);
    const QString photo = MediaFixtures::image(folder + u"/holiday photo.png"_s, 96, 64);
    const QString other = MediaFixtures::image(folder + u"/second.jpg"_s, 64, 96);
    models.compress.setInputs({QUrl::fromLocalFile(photo), QUrl::fromLocalFile(other)});
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    engine.addImageProvider(u"thumbnail"_s, new ThumbnailProvider);
    QuickWindowDeck deck(engine, models.properties());
    models.shell->setWindows(&deck);

    QStringList poor;
    const auto look = [&](WindowDeck::Window which, const QString& where) {
        QQuickWindow* window = deck.window(which);
        EXPECT_TRUE(window);
        if (!window)
            return static_cast<QQuickWindow*>(nullptr);
        window->resize(720, 560);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_TRUE(settle(window)); // thumbnails and layouts
        poor += poorlyReadableTexts(window, scheme + u'-' + where);
        return window;
    };

    QQuickWindow* main = look(WindowDeck::Window::main, u"main"_s);
    if (!main)
        return poor;
    // The detail sheet over it.
    QQuickItem* view = findItem(main->contentItem(), [](QQuickItem* item) {
        return QString::fromLatin1(item->metaObject()->className()).startsWith(u"CompressView"_s);
    });
    EXPECT_TRUE(view);
    if (!view)
        return poor;
    QMetaObject::invokeMethod(view, "showDetails", Q_ARG(QVariant, photo), Q_ARG(QVariant, false));
    QObject* sheet =
        view->findChild<QObject*>(u"detailSheet"_s)->property("item").value<QObject*>();
    EXPECT_TRUE(sheet);
    if (!sheet)
        return poor;
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet->property("opened").toBool(); }, 5000));
    auto* sheetContent = sheet->property("contentItem").value<QQuickItem*>();
    QQuickItem* picture =
        findItem(sheetContent, [](QQuickItem* item) { return item->objectName() == u"picture"_s; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return picture && picture->property("status").toInt() == 1; },
                                30000));
    poor += poorlyReadableTexts(main, scheme + u"-sheet"_s, sheetContent->parentItem());
    QMetaObject::invokeMethod(sheet, "close");

    look(WindowDeck::Window::history, u"history"_s);
    QQuickWindow* settings = look(WindowDeck::Window::settings, u"settings-general"_s);
    for (const QVariant& section : models.settings.sections()) {
        const QString id = section.toMap().value(u"id"_s).toString();
        models.settings.setCurrentSection(id);
        EXPECT_TRUE(settle(settings)) << id.toStdString();
        poor += poorlyReadableTexts(settings, scheme + u"-settings-"_s + id);
    }
    return poor;
}

} // namespace

// The desktop's colour scheme, light (Qt's own) or dark (qt6ct's "darker"): every text of every
// window, the labels and buttons of the controls included, is drawn with a contrast of 3:1 at
// least against what is behind it.
TEST(DarkPalette, EveryWindowDrawsItsTextsReadablyInLightAndDarkSchemes) {
    const QPalette before = QGuiApplication::palette();
    const auto restore = qScopeGuard([&] { QGuiApplication::setPalette(before); });
    for (const auto& [scheme, palette] :
         {std::pair(u"light"_s, before), std::pair(u"dark"_s, darkerScheme())}) {
        const QStringList poor = poorlyReadableTexts(palette, scheme);
        EXPECT_TRUE(poor.isEmpty()) << poor.join(u"\n"_s).toStdString();
    }
}
