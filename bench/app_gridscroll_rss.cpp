// A grid of 1,000 12-megapixel JPEGs with thumbnails shown (the preview limit raised),
// scrolled from the top to the bottom and back, a step each frame as a fast wheel scroll
// does: the process's peak resident memory. Goal: at most 300 MB.
// Usage: bench_app_gridscroll_rss [step-pixels]
#include "ThumbnailGrid.h"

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

    QElapsedTimer clock;
    clock.start();
    int frames = 0;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { ++frames; });
    const auto scrollTo = [&](double target) {
        double y = grid->property("contentY").toDouble();
        while (std::abs(y - target) > 0.5) {
            y = target > y ? std::min(target, y + step) : std::max(target, y - step);
            grid->setProperty("contentY", y);
            const int seen = frames;
            window->requestUpdate();
            QElapsedTimer wait;
            wait.start();
            while (frames == seen && wait.elapsed() < 100)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
    };
    const double bottom =
        grid->property("contentHeight").toDouble() - grid->property("height").toDouble();
    scrollTo(bottom);
    const double down = clock.elapsed() / 1000.0;
    // Resting at the bottom until the cells there are ready, then back up.
    QElapsedTimer rest;
    rest.start();
    while (rest.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    scrollTo(0);
    rest.restart();
    while (rest.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);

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
