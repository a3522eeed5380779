// Opens the detail sheet on a video in a window of its own, as the application draws it (the
// same scene graph choice), presses "Play", and reports what the sheet shows once the clip has
// played for a while:
//   ovalith-sheet-player CLIP  prints "frames=<0|1> picture=<share of the video area that is
//   not the window's background, 0 to 1>" and exits 0, or exits 2 when nothing could be shown.
#include "app/shell/SceneGraphChoice.h"
#include "app/thumbnails/ThumbnailProvider.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include <cstdio>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

QQuickItem* findItem(QQuickItem* root, const std::function<bool(QQuickItem*)>& wanted) {
    if (!root)
        return nullptr;
    if (wanted(root))
        return root;
    const QList<QQuickItem*> children = root->childItems();
    for (QQuickItem* child : children)
        if (QQuickItem* found = findItem(child, wanted))
            return found;
    return nullptr;
}

// The share of pixels in `area` that differ clearly from `background`.
double pictureShare(const QImage& image, const QRect& area, QColor background) {
    qint64 differing = 0, all = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2) {
            const QColor pixel = image.pixelColor(x, y);
            ++all;
            if (std::abs(pixel.red() - background.red()) +
                    std::abs(pixel.green() - background.green()) +
                    std::abs(pixel.blue() - background.blue()) >
                48)
                ++differing;
        }
    return all > 0 ? double(differing) / double(all) : 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    SceneGraphChoice::apply();
    QQuickStyle::setStyle(u"Fusion"_s);
    if (argc < 2)
        return 2;
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    engine.addImageProvider(u"thumbnail"_s, new ThumbnailProvider);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Ovalith\n"
                      "Window { width: 480; height: 400; color: Theme.window\n"
                      "         property alias sheet: sheet\n"
                      "         DetailSheet { id: sheet } }",
                      QUrl(u"player.qml"_s));
    std::unique_ptr<QObject> object(component.create());
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    if (!window) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 2;
    }
    window->show();
    QObject* sheet = window->property("sheet").value<QObject*>();
    QMetaObject::invokeMethod(sheet, "openFor", Q_ARG(QVariant, QString::fromLocal8Bit(argv[1])),
                              Q_ARG(QVariant, true));
    const auto content = [&] {
        return sheet->property("contentItem").value<QQuickItem*>();
    };
    const auto button = [&](const QString& text) {
        return findItem(content(), [&](QQuickItem* item) {
            return item->inherits("QQuickAbstractButton") && item->isVisible() &&
                   item->property("text").toString() == text;
        });
    };
    // Ready when the player has the file, or the frame view its first frame.
    const auto pane = [&] {
        return findItem(content(), [](QQuickItem* item) {
            return item->objectName() == u"videoPane"_s || item->objectName() == u"framePane"_s;
        });
    };
    if (!QTest::qWaitFor([&] { return pane() && button(u"Play"_s); }, 30000)) {
        std::fprintf(stderr, "no player and no frames to play\n");
        return 2;
    }
    QMetaObject::invokeMethod(button(u"Play"_s), "clicked");
    QString played = pane()->objectName();
    // Played for a second of the clip (the frame view steps a quarter second at a time); the
    // player may also give up and hand over to the frames meanwhile.
    const auto position = [&] {
        QQuickItem* shown = pane();
        if (!shown)
            return 0.0;
        return shown->objectName() == u"videoPane"_s ? shown->property("positionSeconds").toDouble()
                                                     : shown->property("position").toDouble();
    };
    // A player that fails hands over to the frames, where "Play" is pressed again.
    const auto playing = [&] {
        QQuickItem* now = pane();
        if (now && now->objectName() != played && button(u"Play"_s)) {
            played = now->objectName();
            QMetaObject::invokeMethod(button(u"Play"_s), "clicked");
        }
        return position() >= 1.0;
    };
    if (!QTest::qWaitFor(playing, 30000)) {
        std::fprintf(stderr, "the clip did not play (at %.2f s in the %s)\n", position(),
                     pane() ? qPrintable(pane()->objectName()) : "sheet");
        return 2;
    }
    QQuickItem* shown = pane();
    const bool frames = shown->objectName() == u"framePane"_s;
    // The picture: the upper part of the pane, above the controls.
    const QRectF box =
        shown->mapRectToScene(QRectF(0, 0, shown->width(), std::max(0.0, shown->height() - 90)));
    const QImage image = window->grabWindow();
    const QColor background = window->color();
    const double share = pictureShare(image, box.toAlignedRect() & image.rect(), background);
    std::printf("frames=%d picture=%.3f\n", frames ? 1 : 0, share);
    if (qEnvironmentVariableIsSet("OVALITH_SHEET_SHOT"))
        image.save(qEnvironmentVariable("OVALITH_SHEET_SHOT"));
    return 0;
}
