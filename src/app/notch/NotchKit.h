#pragma once

#include "app/notch/NotchViewModel.h"
#include "automation/NotchPanel.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class JobQueue;
class QQmlEngine;
class QQuickWindow;

// The progress panel at the top centre of the screen: one at a time, showing the background
// runner's progress. A show while a panel is up only moves it (its content and timers go on).
class NotchKit : public QObject, public NotchPanel {
    Q_OBJECT
public:
    static constexpr int layer = 1000; // above the drop zone
    static constexpr double previewSeconds = 3;

    struct Collaborators {
        Scheduler schedule;
        // The runner's state now; `refresh` is called when it changes.
        std::function<NotchRunState()> runState;
        std::function<void()> terminateRun;
        std::function<void(const QList<QUrl>&)> reveal;
    };

    // `engine` makes the window; without one the panel lives without a window (headless).
    NotchKit(QQmlEngine* engine, Collaborators with, QObject* parent = nullptr);
    ~NotchKit() override;

    // The state of `runner` is shown and followed.
    static NotchRunState stateOf(const JobQueue& runner);
    void follow(const JobQueue& runner);

    void show(const QString& folderPath, NotchStyle style,
              std::optional<double> dismissAfterSeconds) override;
    // The Appearance screen's preview of a style: any shown panel goes at once, then, unless
    // the style is none, a panel with no folder shows for three seconds.
    void preview(NotchStyle style);
    // Removes the panel window at once.
    void close();
    // Keeps the panel above the other overlays after one of them was shown.
    void raise();
    // Pulls the runner's state into the shown panel.
    void refresh();

    NotchViewModel* view() const { return m_view.get(); }
    QQuickWindow* window() const { return m_window; }

signals:
    void shownChanged();

private:
    QQmlEngine* m_engine;
    Collaborators m_with;
    std::unique_ptr<NotchViewModel> m_view;
    QPointer<QQuickWindow> m_window;
};
