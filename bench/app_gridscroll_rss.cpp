// A grid of 1,000 12-megapixel JPEGs with thumbnails shown (the preview limit raised),
// scrolled from the top to the bottom and back, a step each frame as a fast wheel scroll
// does: the process's peak resident memory. Goal: at most 300 MB.
// Usage: bench_app_gridscroll_rss [step-pixels]
#include "ThumbnailGrid.h"

#include <QTimer>

#include <functional>

int main(int argc, char** argv) {
    ThumbnailGrid::prepare();
    QGuiApplication app(argc, argv);
    const int step = argc > 1 ? std::max(10, std::atoi(argv[1])) : 120;
    QTemporaryDir folder;
    // 50 distinct pictures under 1,000 names (hard links): each name is a cell of its own and
    // is decoded for itself, without 3 GB of disk.
    std::printf("making 50 JPEGs of 4000x3000 with ffmpeg, linked as 1,000 files...\n");
    if (!ThumbnailGrid::makePhotos(folder.path(), 50)) {
        std::fprintf(stderr, "ffmpeg failed\n");
        return 1;
    }
    QStringList paths;
    for (int i = 0; i < 1000; ++i) {
        const QString source =
            QDir(folder.path())
                .filePath(QStringLiteral("photo_%1.jpg").arg(i % 50 + 1, 4, 10, QChar(u'0')));
        const QString name =
            QDir(folder.path()).filePath(QStringLiteral("cell_%1.jpg").arg(i, 4, 10, QChar(u'0')));
        if (::link(QFile::encodeName(source).constData(), QFile::encodeName(name).constData()) !=
            0) {
            std::fprintf(stderr, "cannot link %s\n", qPrintable(name));
            return 1;
        }
        paths.append(name);
    }

    QQmlEngine engine;
    auto* provider = new ThumbnailProvider;
    engine.addImageProvider(QStringLiteral("thumbnail"), provider);
    QQmlComponent component(&engine);
    component.setData(ThumbnailGrid::gridQml, QUrl(QStringLiteral("grid.qml")));
    std::unique_ptr<QObject> object(component.create());
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    if (!window) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    // A 1400-point wide window: four columns of 350 x 262.
    window->setProperty("columns", 4);
    window->resize(1400, 900);
    window->show();
    auto* grid = window->property("view").value<QObject*>();
    const qint64 before = ThumbnailGrid::statusKilobytes("VmRSS:");
    window->setProperty("paths", paths);

    // The scroll runs inside the application's own event loop, as a wheel scroll in the
    // application does. Only that loop frees what QML let go of: cells scrolled out of view are
    // deleted later, and QCoreApplication::processEvents() leaves such deletions pending, so a
    // loop of processEvents() would keep every cell ever shown, with its picture.
    QElapsedTimer clock;
    clock.start();
    int frames = 0;
    double down = 0;
    const double bottom =
        grid->property("contentHeight").toDouble() - grid->property("height").toDouble();
    // Down to the bottom, a rest there until its cells are ready, back up, a rest at the top.
    const QList<double> targets{bottom, -1, 0, -1};
    qsizetype phase = 0;
    // A step waits for its frame, or 100 ms at most.
    QTimer frameWait;
    frameWait.setSingleShot(true);
    std::function<void()> advance = [&] {
        if (phase == targets.size()) {
            QCoreApplication::quit();
            return;
        }
        const double target = targets.at(phase);
        if (target < 0) {
            ++phase;
            QTimer::singleShot(3000, &app, advance);
            return;
        }
        double y = grid->property("contentY").toDouble();
        if (std::abs(y - target) <= 0.5) {
            if (phase == 0)
                down = clock.elapsed() / 1000.0;
            ++phase;
            advance();
            return;
        }
        y = target > y ? std::min(target, y + step) : std::max(target, y - step);
        grid->setProperty("contentY", y);
        window->requestUpdate();
        frameWait.start(100);
    };
    QObject::connect(&frameWait, &QTimer::timeout, &app, advance);
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&] {
        ++frames;
        if (frameWait.isActive()) {
            frameWait.stop();
            QMetaObject::invokeMethod(&app, advance, Qt::QueuedConnection);
        }
    });
    QTimer::singleShot(0, &app, advance);
    app.exec();

    std::printf("scrolled %.0f px down in %.1f s and back up, %d frames, step %d px\n", bottom,
                down, frames, step);
    std::printf("thumbnail cache: %lld pictures, %.1f MB (bound %.1f MB)\n",
                qlonglong(provider->cache().count()), provider->cache().bytes() / 1e6,
                provider->cache().maximumBytes() / 1e6);
    std::printf("resident memory with the window shown: %.1f MB; after scrolling: %.1f MB; "
                "peak: %.1f MB (goal <= 300 MB)\n",
                before / 1024.0, ThumbnailGrid::statusKilobytes("VmRSS:") / 1024.0,
                ThumbnailGrid::statusKilobytes("VmHWM:") / 1024.0);
    return 0;
}
