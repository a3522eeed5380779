/*
 * Shows a job queue's run in a small overlay panel made of a view model and, when there is a QML
 * engine, a window. Queue signals connected by follow() lead to refresh(), which takes a new
 * snapshot and hands it to the view model. show() builds the pair or brings the present one
 * forward, and close() takes both down; shownChanged marks each change.
 */
#include "app/notch/NotchKit.h"

#include "app/notch/OverlayWindow.h"
#include "app/shell/ViewModelCreation.h"
#include "engine/JobQueue.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

NotchKit::NotchKit(QQmlEngine* engine, Collaborators with, QObject* parent)
    : QObject(parent), m_engine(engine), m_with(std::move(with)) {}

NotchKit::~NotchKit() {
    close();
}

NotchRunState NotchKit::stateOf(const JobQueue& runner) {
    NotchRunState state{runner.isRunning(), runner.jobs(), runner.currentIndex(),
                        runner.currentJob(), runner.currentProgress()};
    // Jobs side by side: the count reached is the jobs done, the bar the finished work.
    if (runner.slotCount() > 1 && state.currentIndex) {
        // Counts the job being worked on, capped at the total: with 5 jobs, 2 finished gives 3,
        // and 5 finished gives 5, not 6.
        state.currentIndex = std::min(int(state.jobs.size()), runner.finishedCount() + 1);
        state.progress = runner.overallProgress();
    }
    return state;
}

void NotchKit::follow(const JobQueue& runner) {
    // Holds the queue by reference, so the queue must live as long as refresh() can be called.
    m_with.runState = [&runner] {
        return stateOf(runner);
    };
    for (auto signal :
         {&JobQueue::jobsChanged, &JobQueue::currentJobChanged, &JobQueue::currentIndexChanged})
        connect(&runner, signal, this, &NotchKit::refresh);
    connect(&runner, &JobQueue::isRunningChanged, this, &NotchKit::refresh);
    connect(&runner, &JobQueue::currentProgressChanged, this, &NotchKit::refresh);
    connect(&runner, &JobQueue::overallProgressChanged, this, &NotchKit::refresh);
}

void NotchKit::show(const QString& folderPath, NotchStyle style,
                    std::optional<double> dismissAfterSeconds) {
    // Leaves a panel that is already up as it is.
    if (style == NotchStyle::none)
        return;
    const QRect geometry = OverlayWindow::topCentre(
        QGuiApplication::primaryScreen(), QSize(NotchViewModel::width, NotchViewModel::height));
    if (m_view && m_view->isDismissing())
        close(); // on its way out: a new panel takes its place
    // The panel keeps its own folder, style and time limit; the new arguments are not applied to
    // it.
    if (m_view) {
        if (m_window) {
            OverlayWindow::showAt(*m_window, geometry);
            OverlayWindow::shapeTo(*m_window, m_view->drawnArea());
        }
        return;
    }
    NotchViewModel::Collaborators viewWith;
    viewWith.schedule = m_with.schedule;
    viewWith.terminateRun = m_with.terminateRun;
    viewWith.reveal = m_with.reveal;
    // The view asks for its own end from inside its own call; it goes once that call returns.
    m_view = std::make_unique<NotchViewModel>(viewWith, folderPath, style, dismissAfterSeconds);
    m_view->setOnClose([this, view = m_view.get()] {
        QTimer::singleShot(0, this, [this, view] {
            // By the time this runs, m_view may be null or another panel, so the captured pointer
            // is compared and not followed.
            if (m_view.get() == view)
                close();
        });
    });
    // Before the QML is loaded, so its first bindings already see the current run.
    refresh();
    if (m_engine) {
        QQmlComponent component(m_engine, QUrl(u"qrc:/Ovalith/notch/NotchWindow.qml"_s));
        QObject* object = createWithViewModels(
            *m_engine, component, {{u"notch"_s, QVariant::fromValue<QObject*>(m_view.get())}});
        m_window = qobject_cast<QQuickWindow*>(object);
        // The object may be null or something other than a window. The view model then carries on
        // without one, and the delete is harmless on null.
        if (!m_window) {
            qWarning().noquote() << component.errorString();
            delete object;
        } else {
            OverlayWindow::prepare(*m_window, layer);
            OverlayWindow::showAt(*m_window, geometry);
            // Minimised, only the small form is drawn: the window is cut to it.
            connect(m_view.get(), &NotchViewModel::minimizedChanged, m_window,
                    [window = m_window.data(), view = m_view.get()] {
                        OverlayWindow::shapeTo(*window, view->drawnArea());
                    });
        }
    }
    m_view->appear();
    emit shownChanged();
}

void NotchKit::preview(NotchStyle style) {
    // Needed because show() would otherwise keep an open panel in its old style.
    close();
    show(QString(), style, previewSeconds);
}

void NotchKit::close() {
    if (!m_view && !m_window)
        return;
    // The window goes first: its QML is bound to the view model, which must outlive it.
    if (m_window) {
        m_window->close();
        delete m_window.data();
    }
    m_view.reset();
    emit shownChanged();
}

void NotchKit::raise() {
    if (m_window && m_window->isVisible())
        m_window->raise();
}

void NotchKit::refresh() {
    // Without a panel there is nothing to update; show() calls this itself, so signals missed
    // before then do no harm.
    if (m_view && m_with.runState)
        m_view->setRunState(m_with.runState());
}
