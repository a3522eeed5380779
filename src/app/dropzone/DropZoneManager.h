#pragma once

#include "app/shell/Scheduler.h"
#include "engine/Job.h"

#include <QList>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

class BackgroundRunner;
class DragWatch;
class NotchPanel;

// The drop zone: while files are dragged anywhere on the desktop, a small target at the top
// centre of the screen takes them. Each drag is looked at once; only one that carries a file
// of a supported kind shows the target. Dropped files become jobs with the drop zone's options
// (read anew per job) and go to the background runner half a second after the last drop of a
// burst, joining a run that is going on; a new run shows the progress panel.
//
// The target's presentation is a view-model too: its text, its appear and dismiss animation
// (scale, upward shift, opacity) and the half-second close once the drag ended.
class DropZoneManager : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application and handed to the windows")
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(double scale READ scale NOTIFY animationChanged)
    Q_PROPERTY(double offset READ offset NOTIFY animationChanged)
    Q_PROPERTY(double alpha READ alpha NOTIFY animationChanged)

public:
    static constexpr int debounceMilliseconds = 500;
    static constexpr int closeAfterDismissMs = 500;
    static constexpr int width = 260;
    // Linux screens have no camera housing, so the target is always the lower kind.
    static constexpr int height = 50;

    struct Collaborators {
        DragWatch* drags = nullptr; // none: the drop zone never starts
        BackgroundRunner* runner = nullptr;
        NotchPanel* panel = nullptr;
        Scheduler schedule;
        // Shows the target window (or moves it when it is up) and removes it.
        std::function<void()> showWindow;
        std::function<void()> closeWindow;
    };

    explicit DropZoneManager(Collaborators with, QObject* parent = nullptr);
    ~DropZoneManager() override;

    // Begins watching drags (stopping any earlier watching first); false when drags cannot be
    // watched here.
    bool start();
    void stop();
    bool isStarted() const { return m_started; }
    // Starts or stops as "dropZoneEnabled" now says.
    void followPreference();

    // Dropped URLs, in order. The first of no supported kind ends the drop: it and those after
    // it are left, and nothing is handed on for this drop.
    Q_INVOKABLE void drop(const QList<QUrl>& urls);
    // The target window is on screen: animate it in and watch for the end of the drag.
    Q_INVOKABLE void appear();

    QList<JobPtr> pendingJobs() const { return m_jobQueue; }
    bool isWindowShown() const { return m_windowShown; }

    QString text() const;
    double scale() const { return m_scale; }
    double offset() const { return m_offset; }
    double alpha() const { return m_alpha; }

signals:
    void animationChanged();
    // A batch went to the runner (after the runner was told).
    void handedOver(const QList<JobPtr>& jobs);
    // The target was shown for a drag.
    void windowShown();

private:
    void onDragOffered(quint64 serial, const QList<QUrl>& urls);
    void onDragEnded();
    void showWindow();
    void closeWindow();
    void publish();
    void handOver(const QList<JobPtr>& jobs);
    void setAnimation(double scale, double offset, double alpha);

    Collaborators m_with;
    bool m_started = false;
    quint64 m_lastSerial = 0;
    QList<JobPtr> m_jobQueue;
    // Publications and closes are not withdrawn once scheduled: each carries the count it was
    // made at and does nothing when a newer one has moved the count on.
    int m_publication = 0;
    int m_windowGeneration = 0;
    bool m_windowShown = false;
    double m_scale = 0.5;
    double m_offset = height;
    double m_alpha = 1;
};
