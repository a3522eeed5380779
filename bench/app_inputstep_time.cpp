// A folder of many files dropped on the compress view: how long the main thread is busy with
// the input-setting step (listing, classifying, the grid's rows, the view's bindings), how long
// the audio and transparency checks take afterwards on their worker thread, and the longest
// the main thread's event loop waits while they run.
//   build/bench/bench_app_inputstep_time [files, default 10000] [runs, default 5]
#include "app/compress/CompressViewModel.h"
#include "app/compress/InputSetting.h"
#include "app/shell/ViewModelCreation.h"
#include "engine/JobQueue.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// CPU time of the calling thread: what the step itself costs, whatever else the machine runs.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Video, image, GIF and unsupported names, as a folder of mixed media would hold.
void fillFolder(const QString& folder, int count) {
    const QString extensions[] = {u"mp4"_s, u"jpg"_s, u"png"_s, u"mov"_s, u"gif"_s, u"txt"_s};
    for (int i = 0; i < count; ++i) {
        QFile file(folder + u"/file%1.%2"_s.arg(i, 6, 10, QChar(u'0')).arg(extensions[i % 6]));
        file.open(QIODevice::WriteOnly);
        file.write("x");
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;

    QTemporaryDir folder;
    fillFolder(folder.path(), count);
    const QList<QUrl> dropped{QUrl::fromLocalFile(folder.path())};

    // The view-model alone, and the real compress view shown in a window.
    CompressViewModel model;
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    QQmlComponent component(&engine, QUrl(u"qrc:/Ovalith/compress/CompressView.qml"_s));
    std::unique_ptr<QObject> view(createWithViewModels(
        engine, component, {{u"compress"_s, QVariant::fromValue<QObject*>(&model)}}));
    if (!view) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    QQuickWindow window;
    window.resize(900, 600);
    qobject_cast<QQuickItem*>(view.get())->setParentItem(window.contentItem());
    qobject_cast<QQuickItem*>(view.get())->setSize(QSizeF(900, 600));
    window.show();
    app.processEvents();

    std::vector<double> listing, listingCpu, step, stepCpu, withView, checks, longestGap;
    for (int run = 0; run < runs; ++run) {
        model.clear();
        app.processEvents();

        // The checks' report is the first state change after the step itself.
        bool armed = false, reported = false;
        const auto connection = QObject::connect(&model, &CompressViewModel::stateChanged, &model,
                                                 [&] { reported = reported || armed; });
        QElapsedTimer timer;
        timer.start();
        double cpu = threadCpuMs();
        const InputSet formed = InputSetting::form(dropped);
        listing.push_back(timer.nsecsElapsed() / 1e6);
        listingCpu.push_back(threadCpuMs() - cpu);
        if (formed.urls.isEmpty())
            return 1;

        timer.restart();
        cpu = threadCpuMs();
        model.setInputs(dropped);
        armed = true;
        step.push_back(timer.nsecsElapsed() / 1e6);
        stepCpu.push_back(threadCpuMs() - cpu);
        // What the window does with it on the same thread: bindings, layout, one frame.
        app.processEvents();
        window.grabWindow();
        withView.push_back(timer.nsecsElapsed() / 1e6);

        // The checks run on their own thread; the event loop keeps turning meanwhile.
        double gap = 0;
        QElapsedTimer tick;
        tick.start();
        QTimer heartbeat;
        QObject::connect(&heartbeat, &QTimer::timeout, &heartbeat, [&] {
            gap = std::max(gap, tick.nsecsElapsed() / 1e6);
            tick.restart();
        });
        heartbeat.start(5);
        while (!reported)
            app.processEvents(QEventLoop::WaitForMoreEvents);
        QObject::disconnect(connection);
        heartbeat.stop();
        checks.push_back(timer.nsecsElapsed() / 1e6);
        longestGap.push_back(gap);
        if (model.inputCount() != count - count / 6)
            std::fprintf(stderr, "unexpected input count %d\n", model.inputCount());
    }

    std::printf("%d files dropped as one folder (%d supported), %d runs, Release on a shared "
                "machine\n",
                count, model.inputCount(), runs);
    std::printf("%-52s %10s %10s %10s\n", "", "first", "median", "worst");
    const auto row = [](const char* name, const std::vector<double>& values) {
        std::printf("%-52s %10.1f %10.1f %10.1f\n", name, values.front(), median(values),
                    *std::max_element(values.begin(), values.end()));
    };
    row("input step on the main thread, wall (ms)", step);
    row("input step on the main thread, thread CPU (ms)", stepCpu);
    row("  of which listing and classifying, wall (ms)", listing);
    row("  of which listing and classifying, thread CPU (ms)", listingCpu);
    row("input step + view update and one frame (ms)", withView);
    row("until the audio/transparency checks report (ms)", checks);
    row("longest main-loop wait while they run (ms)", longestGap);
    return 0;
}
