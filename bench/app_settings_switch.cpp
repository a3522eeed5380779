// The settings window: from asking for it to its first frame, then switching through all nine
// sections, each switch timed from the click to the new screen's first frame (offscreen,
// software rendering, as the application draws). The first visit of a section makes its screen;
// later visits show the kept screen again. Goal: at most 50 ms per switch.
#include "app/history/HistoryViewModel.h"
#include "app/settings/SettingsModel.h"
#include "app/shell/AppActions.h"
#include "app/shell/QuickWindowDeck.h"
#include "app/shell/ShellModel.h"
#include "history/CompressionHistoryStore.h"
#include "settings/Preferences.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>

namespace {
// Opens the settings window in process and times it, then sets one section after another on the
// settings model and grabs the window each time, so a measured switch includes the drawing. The
// shell and settings models get collaborators that do nothing or give fixed answers, and the deck
// hands the models to QML by name. Times are sorted into first visits and repeat visits per
// section. The environment, graphics API and style have to be set up before the window is made.
struct NoWindows : WindowDeck {
    bool anyWindowVisible() const override { return true; }
    void showWindow(Window) override {}
    void hideAll() override {}
    void setTaskbarEntry(bool) override {}
    void setPinned(bool) override {}
};

double elapsedMs(const QElapsedTimer& clock) {
    return clock.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    // Qt takes its configuration directory from this variable, so it is set before the preference
    // writes below; they then land in a directory that is deleted at exit.
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    // A platform chosen by the caller is kept. QApplication reads the variable when it is
    // constructed, so setting it later would have no effect.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The graphics API has to be chosen before the first Quick window sets up its scene graph.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    // atoi gives 0 for text that is not a number, so "abc", "0" and "-3" all come out as one
    // round.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;

    // The fullest form of every screen: the drop zone with its own settings and folder.
    prefs::dropZoneCompressionSettingsType.write(DropZoneCompressSettingsType::custom);
    prefs::dropZoneOutputFolder.write(OutputFolder::custom);
    prefs::dropZoneCustomOutputFolder.write(home.path());

    // Declared before the shell model because only its address is handed over: locals are
    // destroyed in reverse order, so it outlives the model.
    NoWindows none;
    ShellModel::Collaborators with;
    with.windows = &none;
    // The callback is dropped, so nothing the shell model schedules this way can run inside a
    // timed switch.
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
    CompressionHistoryStore store;
    HistoryViewModel history(store);
    AppActions actions;
    SettingsModel::Collaborators settingsWith;
    settingsWith.dropZone = {[] { return true; },
                             [] {
                                 return QString();
                             }};
    settingsWith.hasUrlHandler = [](const QString&) {
        return false;
    };
    SettingsModel settings(settingsWith);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    // QML gets plain pointers to the four models. The deck and the engine are declared after them
    // and so are destroyed first.
    QuickWindowDeck deck(engine,
                         {{QStringLiteral("shell"), QVariant::fromValue<QObject*>(&shell)},
                          {QStringLiteral("history"), QVariant::fromValue<QObject*>(&history)},
                          {QStringLiteral("actions"), QVariant::fromValue<QObject*>(&actions)},
                          {QStringLiteral("settings"), QVariant::fromValue<QObject*>(&settings)}});

    // The opening time covers making the window, showing it and one grabbed frame, but not
    // building the engine and the models above.
    QElapsedTimer clock;
    clock.start();
    QQuickWindow* window = deck.window(WindowDeck::Window::settings);
    if (!window) {
        std::fprintf(stderr, "the settings window could not be made\n");
        return 1;
    }
    window->show();
    // grabWindow draws the scene and returns the image before it goes on, so the frame is finished
    // when the clock is read.
    window->grabWindow();
    const double openMs = elapsedMs(clock);

    QStringList sections;
    QStringList titles;
    for (const QVariant& section : settings.sections()) {
        sections.append(section.toMap().value(QStringLiteral("id")).toString());
        titles.append(section.toMap().value(QStringLiteral("title")).toString());
    }
    // Each round walks the sidebar from top to bottom, then back to the first.
    std::map<int, QList<double>> perSection;
    std::map<int, double> firstVisit;
    QList<double> all;
    for (int round = 0; round < rounds; ++round) {
        for (int i = 1; i <= sections.size(); ++i) {
            // With nine sections i runs from 1 to 9 and the index from 1 to 8, then 0. Starting at
            // 1 makes the first step a real change, because section 0 is the one counted as shown
            // at opening.
            const int index = i % int(sections.size());
            QElapsedTimer one;
            one.start();
            settings.setCurrentSection(sections.at(index));
            window->grabWindow(); // the new screen's first frame
            const double ms = elapsedMs(one);
            // Section 0 counts as a repeat visit even in round 0. With 10 rounds it gets 10 repeat
            // times, the others 9 and a first visit.
            if (round == 0 && index != 0)
                firstVisit[index] = ms;
            else
                perSection[index].append(ms);
            all.append(ms);
        }
    }

    std::printf("settings window, open to first frame: %.1f ms\n", openMs);
    std::printf("switching sections, %d rounds of %lld (goal <= 50 ms per switch):\n", rounds,
                static_cast<long long>(sections.size()));
    for (auto& [index, times] : perSection) {
        std::sort(times.begin(), times.end());
        // count is asked first because operator[] on a map would insert a zero for section 0,
        // which has no first visit.
        const QString first = firstVisit.count(index)
                                  ? QString::asprintf("%6.2f ms", firstVisit[index])
                                  : QStringLiteral("at opening");
        std::printf("  %-16s first visit %s; again: median %6.2f ms, worst %6.2f ms\n",
                    qPrintable(titles.at(index)), qPrintable(first), times.at(times.size() / 2),
                    times.last());
    }
    std::sort(all.begin(), all.end());
    // First visits are included here. For 90 switches the 95th percentile is at index 90 * 95 /
    // 100 = 85, the 86th smallest time.
    std::printf("all switches: median %.2f ms, 95th %.2f ms, worst %.2f ms\n",
                all.at(all.size() / 2), all.at(all.size() * 95 / 100), all.last());
    return 0;
}
