// A grid of 1,000 12-megapixel JPEGs with thumbnails shown (the preview limit raised),
// scrolled from the top to the bottom and back, a step each frame as a fast wheel scroll
// does: the process's peak resident memory. Goal: at most 300 MB.
// Usage: bench_app_gridscroll_rss [step-pixels] [--compress-view | --application [clicks]]
// By default the grid is one of plain Images in four columns of 350 x 262; with
// --compress-view it is the compress view itself (its view-model, its grid's cells with
// their names and buttons, the option panel beside them) in the same 1400 x 900 window; with
// --application it is the application's own main window on an X server of its own, the files
// imported into it, scrolled by mouse wheel clicks (2,000 by default, past the bottom) down
// and back up with xdotool.
#include "AppUnderX.h"
#include "ThumbnailGrid.h"

#include "app/compress/CompressViewModel.h"
#include "app/shell/ViewModelCreation.h"
#include "settings/Preferences.h"

#include <QQuickItem>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <functional>

namespace {

// The window and the grid view in it that the benchmark scrolls.
struct ShownGrid {
    std::unique_ptr<QObject> root;
    std::unique_ptr<QQuickWindow> ownWindow;
    QQuickWindow* window = nullptr;
    QObject* grid = nullptr;
};

// The application with `folder`'s files imported into its main window, 1400 x 900, the grid
// scrolled down by `clicks` wheel clicks and back up; prints its peak resident memory.
int scrollApplication(const QString& folder, int clicks) {
    TestDesktop desktop;
    if (!desktopReady(desktop))
        return 1;
    AppHome home;
    const QProcessEnvironment environment = home.environment(desktop);
    if (!home.writeConfig("[General]\nshouldShowOnboardingV2=false\nthumbnailPreviewLimit=1000\n"))
        return 1;
    WindowWatch watch(desktop.display());
    QUrl import(QStringLiteral("ovalith://import"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("path"), folder);
    import.setQuery(query);
    QElapsedTimer clock;
    clock.start();
    RunningProgram ovalith({import.toString(QUrl::FullyEncoded)}, environment);
    if (!watch.waitForFirstFrame(clock)) {
        std::fprintf(stderr, "no main window\n");
        return 1;
    }
    const QString pid = QString::number(ovalith.pid());
    desktop.xdotool({QStringLiteral("search"), QStringLiteral("--sync"),
                     QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), pid,
                     QStringLiteral("--name"), QStringLiteral("^Ovalith$"),
                     QStringLiteral("windowsize"), QStringLiteral("--sync"), QStringLiteral("1400"),
                     QStringLiteral("900"), QStringLiteral("windowmove"), QStringLiteral("0"),
                     QStringLiteral("0")});
    const bool placed =
        desktop.geometry(desktop.findWindow(QStringLiteral("Ovalith"), ovalith.pid())) ==
        QRect(0, 0, 1400, 900);
    // The import, and the first row's thumbnails.
    waitForSteadyMemory(ovalith.pid());
    const qint64 before = statusKilobytes(ovalith.pid(), "VmRSS");
    const auto wheel = [&](const char* button) {
        desktop.xdotool({QStringLiteral("mousemove"), QStringLiteral("300"), QStringLiteral("400"),
                         QStringLiteral("click"), QStringLiteral("--repeat"),
                         QString::number(clicks), QStringLiteral("--delay"), QStringLiteral("8"),
                         QString::fromLatin1(button)});
        // The last clicks' scrolling, and the thumbnails they brought in.
        waitForSteadyMemory(ovalith.pid());
    };
    wheel("5");
    const qint64 atBottom = statusKilobytes(ovalith.pid(), "VmRSS");
    wheel("4");
    const qint64 after = statusKilobytes(ovalith.pid(), "VmRSS");
    const qint64 peak = statusKilobytes(ovalith.pid(), "VmHWM");
    ovalith.stop();
    std::printf("the application%s, %d wheel clicks down and back up\n",
                placed ? ", 1400 x 900" : " (its window could not be resized)", clicks);
    std::printf("resident memory with the files in: %.1f MB; at the bottom: %.1f MB; back at the "
                "top: %.1f MB; peak: %.1f MB (goal <= 300 MB)\n",
                before / 1024.0, atBottom / 1024.0, after / 1024.0, peak / 1024.0);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    ThumbnailGrid::prepare();
    // The compress view reads the preview limit from the preferences: a store of its own.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    QGuiApplication app(argc, argv);
    int step = 120;
    bool compressView = false;
    bool application = false;
    int clicks = 2000;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--compress-view") == 0)
            compressView = true;
        else if (qstrcmp(argv[i], "--application") == 0)
            application = true;
        else if (application)
            clicks = std::max(1, std::atoi(argv[i]));
        else
            step = std::max(10, std::atoi(argv[i]));
    }
    QTemporaryDir folder;
    // 50 distinct pictures under 1,000 names (hard links): each name is a cell of its own and
    // is decoded for itself, without 3 GB of disk.
    std::printf("making 50 JPEGs of 4000x3000 with ffmpeg, linked as 1,000 files...\n");
    if (!ThumbnailGrid::makePhotos(folder.path(), 50)) {
        std::fprintf(stderr, "ffmpeg failed\n");
        return 1;
    }
    // The names in a folder of their own: imported as a folder, it holds these 1,000 alone.
    const QString cells = QDir(folder.path()).filePath(QStringLiteral("cells"));
    QDir().mkpath(cells);
    QStringList paths;
    for (int i = 0; i < 1000; ++i) {
        const QString source =
            QDir(folder.path())
                .filePath(QStringLiteral("photo_%1.jpg").arg(i % 50 + 1, 4, 10, QChar(u'0')));
        const QString name =
            QDir(cells).filePath(QStringLiteral("cell_%1.jpg").arg(i, 4, 10, QChar(u'0')));
        if (::link(QFile::encodeName(source).constData(), QFile::encodeName(name).constData()) !=
            0) {
            std::fprintf(stderr, "cannot link %s\n", qPrintable(name));
            return 1;
        }
        paths.append(name);
    }
    if (application)
        return scrollApplication(cells, clicks);

    QQmlEngine engine;
    auto* provider = new ThumbnailProvider;
    engine.addImageProvider(QStringLiteral("thumbnail"), provider);
    ShownGrid shown;
    CompressViewModel model;
    qint64 before = 0;
    if (compressView) {
        prefs::thumbnailPreviewLimit.write(paths.size());
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine,
                                QUrl(QStringLiteral("qrc:/Ovalith/compress/CompressView.qml")));
        shown.root.reset(createWithViewModels(
            engine, component,
            {{QStringLiteral("compress"), QVariant::fromValue<QObject*>(&model)}}));
        auto* view = qobject_cast<QQuickItem*>(shown.root.get());
        if (!view) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return 1;
        }
        shown.ownWindow = std::make_unique<QQuickWindow>();
        shown.window = shown.ownWindow.get();
        shown.window->resize(1400, 900);
        view->setParentItem(shown.window->contentItem());
        view->setSize(QSizeF(1400, 900));
        shown.window->show();
        before = ThumbnailGrid::statusKilobytes("VmRSS:");
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        model.setInputs(urls);
        for (QQuickItem* item : view->findChildren<QQuickItem*>())
            if (item->inherits("QQuickGridView"))
                shown.grid = item;
        if (!shown.grid || !model.showsThumbnails()) {
            std::fprintf(stderr, "the compress view shows no thumbnail grid\n");
            return 1;
        }
    } else {
        QQmlComponent component(&engine);
        component.setData(ThumbnailGrid::gridQml, QUrl(QStringLiteral("grid.qml")));
        shown.root.reset(component.create());
        shown.window = qobject_cast<QQuickWindow*>(shown.root.get());
        if (!shown.window) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return 1;
        }
        // A 1400-point wide window: four columns of 350 x 262.
        shown.window->setProperty("columns", 4);
        shown.window->resize(1400, 900);
        shown.window->show();
        shown.grid = shown.window->property("view").value<QObject*>();
        before = ThumbnailGrid::statusKilobytes("VmRSS:");
        shown.window->setProperty("paths", paths);
    }
    QQuickWindow* window = shown.window;
    QObject* grid = shown.grid;

    // The scroll runs inside the application's own event loop, as a wheel scroll in the
    // application does. Only that loop frees what QML let go of: cells scrolled out of view are
    // deleted later, and QCoreApplication::processEvents() leaves such deletions pending, so a
    // loop of processEvents() would keep every cell ever shown, with its picture.
    QElapsedTimer clock;
    int frames = 0;
    double down = 0;
    double bottom = 0;
    // Down to the bottom, a rest there until its cells are ready, back up, a rest at the top;
    // the bottom is known once the view is laid out, at the first frame.
    constexpr double toBottom = -2, rest = -1;
    const QList<double> targets{toBottom, rest, 0, rest};
    qsizetype phase = -1;
    // A step waits for its frame, or 100 ms at most.
    QTimer frameWait;
    frameWait.setSingleShot(true);
    std::function<void()> advance = [&] {
        if (phase < 0) {
            bottom =
                grid->property("contentHeight").toDouble() - grid->property("height").toDouble();
            clock.start();
            phase = 0;
        }
        if (phase == targets.size()) {
            QCoreApplication::quit();
            return;
        }
        const double target = targets.at(phase) == toBottom ? bottom : targets.at(phase);
        if (target == rest) {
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
        if (phase < 0 || frameWait.isActive()) {
            frameWait.stop();
            QMetaObject::invokeMethod(&app, advance, Qt::QueuedConnection);
        }
    });
    window->requestUpdate();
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
