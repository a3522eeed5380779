// The history window with 20,000 records: from asking for the window to its first frame, and
// the frame times while scrolling through the whole list (offscreen, software rendering).
// Goals: open in at most 300 ms; scrolling frames within 16.7 ms.
#include "app/history/HistoryViewModel.h"
#include "app/shell/AppActions.h"
#include "app/shell/QuickWindowDeck.h"
#include "app/shell/ShellModel.h"
#include "history/CompressionHistoryStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {
// Stands in for the deck that ShellModel needs, since the real one is built later and takes the
// shell itself as a property. It reports a visible window and ignores requests, so the shell
// cannot open or hide windows through it during the measurement.
struct NoWindows : WindowDeck {
    bool anyWindowVisible() const override { return true; }
    void showWindow(Window) override {}
    void hideAll() override {}
    void setTaskbarEntry(bool) override {}
    void setPinned(bool) override {}
};
} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    // A platform chosen by the caller is kept. QApplication loads the platform plugin in its
    // constructor, so this has to come first.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Fusion"));

    CompressionHistoryStore store;
    store.flush();
    // All records go into one change, so apply is called once instead of 20,000 times.
    HistoryChange change;
    for (int i = 0; i < 20000; ++i)
        change.appended.append({QUuid::createUuid().toString(QUuid::WithoutBraces),
                                QStringLiteral("/home/me/Videos/holiday-clip-%1.mp4").arg(i),
                                QStringLiteral("12.4 MB"), QStringLiteral("3.1 MB"),
                                QStringLiteral("9.3 MB"), QStringLiteral("4 seconds"), 0.75});
    change.increments.videoCompressed = 20000;
    store.apply(change);
    // Waits until the list is stored, so the writer is not busy with it while the window is timed.
    store.flush();

    NoWindows none;
    ShellModel::Collaborators with;
    with.windows = &none;
    // Drops the callback: work the shell schedules through this never runs.
    with.schedule = [](int, std::function<void()>) {
    };
    with.isRunnerRunning = [] {
        return false;
    };
    with.terminateRunner = [] {
    };
    with.areToolsMissing = [] {
        return false;
    };
    with.isTrayIconShown = [] {
        return true;
    };
    ShellModel shell(with);
    HistoryViewModel history(store);
    AppActions actions;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    // The deck gets plain pointers to these locals. They are declared before it and so are
    // destroyed after it.
    QuickWindowDeck deck(engine,
                         {{QStringLiteral("shell"), QVariant::fromValue<QObject*>(&shell)},
                          {QStringLiteral("history"), QVariant::fromValue<QObject*>(&history)},
                          {QStringLiteral("actions"), QVariant::fromValue<QObject*>(&actions)}});

    // As in the application, the main window is already there when the history is asked for.
    QQuickWindow* main = deck.window(WindowDeck::Window::main);
    main->show();
    // Renders the main window now, so that its first frame is not counted in the opening time.
    main->grabWindow();

    QElapsedTimer clock;
    clock.start();
    QQuickWindow* window = deck.window(WindowDeck::Window::history);
    window->show();
    window->grabWindow(); // renders the first frame
    const double openMs = clock.nsecsElapsed() / 1e6;

    auto* view = window->findChild<QQuickItem*>(QStringLiteral("historyList"));
    QList<double> frames;
    if (view) {
        const double end = view->property("contentHeight").toDouble();
        // About 400 steps through a long list, but at least 40 pixels each: a content height of
        // 1,000,000 gives steps of 2,500, and one of 8,000 gives 200 steps of 40.
        for (double y = 0; y < end; y += std::max(40.0, end / 400)) {
            QElapsedTimer frame;
            frame.start();
            view->setProperty("contentY", y);
            window->grabWindow();
            frames.append(frame.nsecsElapsed() / 1e6);
        }
    }
    std::sort(frames.begin(), frames.end());
    std::printf(
        "history window with 20000 records, open to first frame: %.1f ms (goal <= 300 ms)\n",
        openMs);
    // Without the list item no frames were taken, and last() needs at least one. With 400 frames
    // the median is at index 200 and the 95th percentile at index 380.
    if (!frames.isEmpty())
        std::printf("scrolling: %lld frames, median %.2f ms, 95th %.2f ms, worst %.2f ms "
                    "(budget 16.7 ms)\n",
                    static_cast<long long>(frames.size()), frames.at(frames.size() / 2),
                    frames.at(frames.size() * 95 / 100), frames.last());
    return 0;
}
