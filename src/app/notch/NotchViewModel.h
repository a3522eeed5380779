#pragma once

#include "app/shell/Scheduler.h"
#include "engine/Job.h"
#include "model/ShellOptions.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// What the panel shows of the background runner, as one value.
struct NotchRunState {
    bool isRunning = false;
    QList<JobPtr> jobs;
    std::optional<int> currentIndex; // 1-based
    JobPtr currentJob;
    double progress = 0; // 0 to 1
};

// The content and behaviour of one shown progress panel: its texts, the progress it draws, its
// appear and dismiss animation targets, minimising, and when it goes away (after a run, after
// a preview's delay, when closed or clicked). The window only presents these.
class NotchViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application and handed to the windows")
    Q_PROPERTY(QString title READ title NOTIFY contentChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY contentChanged)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY contentChanged)
    Q_PROPERTY(double progress READ progress NOTIFY contentChanged)
    Q_PROPERTY(bool progressIndeterminate READ progressIndeterminate NOTIFY contentChanged)
    Q_PROPERTY(QString fileCountText READ fileCountText NOTIFY contentChanged)
    Q_PROPERTY(QString percentText READ percentText NOTIFY contentChanged)
    Q_PROPERTY(bool compact READ compact NOTIFY contentChanged)
    Q_PROPERTY(bool isMinimized READ isMinimized NOTIFY minimizedChanged)
    Q_PROPERTY(QSize minimizedSize READ minimizedSize CONSTANT)
    Q_PROPERTY(double scale READ scale NOTIFY animationChanged)
    Q_PROPERTY(double offset READ offset NOTIFY animationChanged)
    Q_PROPERTY(double alpha READ alpha NOTIFY animationChanged)

public:
    static constexpr int width = 354;
    static constexpr int height = 100;
    // The minimised panel, centred at the top of the full one.
    static constexpr int minimizedWidth = 120;
    static constexpr int minimizedHeight = 32;
    static constexpr int afterRunDismissMs = 5000;
    static constexpr int closeAfterDismissMs = 500;

    struct Collaborators {
        Scheduler schedule;
        std::function<void()> terminateRun;
        std::function<void(const QList<QUrl>&)> reveal;
        std::function<void()> onClose; // removes the window
    };

    NotchViewModel(Collaborators with, QString folderPath, NotchStyle style,
                   std::optional<double> dismissDelaySeconds, QObject* parent = nullptr);

    void setOnClose(std::function<void()> onClose) { m_with.onClose = std::move(onClose); }
    // A new state of the background runner.
    void setRunState(const NotchRunState& state);
    // The window is on screen: animate in, and start the preview's countdown if there is one.
    Q_INVOKABLE void appear();
    // Animate out, then close the window half a second later.
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void minimize();
    Q_INVOKABLE void restore();
    // The close button: the panel goes, and so does the background run.
    Q_INVOKABLE void close();
    // A click on the panel: after the run it shows the results and goes.
    Q_INVOKABLE void click();

    QString title() const;
    QString subtitle() const;
    bool isRunning() const { return m_state.isRunning; }
    double progress() const { return m_state.progress; }
    bool progressIndeterminate() const;
    QString fileCountText() const;
    QString percentText() const;
    bool compact() const { return m_style == NotchStyle::compact; }
    bool isMinimized() const { return m_minimized; }
    static QSize minimizedSize() { return {minimizedWidth, minimizedHeight}; }
    // Where the panel is drawn in its window now: all of it, or the minimised form.
    QRect drawnArea() const;
    double scale() const { return m_scale; }
    double offset() const { return m_offset; }
    double alpha() const { return m_alpha; }
    bool isDismissing() const { return m_dismissing; }
    const QString& folderPath() const { return m_folderPath; }

signals:
    void contentChanged();
    void minimizedChanged();
    void animationChanged();

private:
    void setAnimation(double scale, double offset, double alpha);

    Collaborators m_with;
    const QString m_folderPath;
    const NotchStyle m_style;
    const std::optional<double> m_dismissDelaySeconds;
    NotchRunState m_state;
    bool m_minimized = false;
    bool m_dismissing = false;
    double m_scale = 0.5;
    double m_offset = 47.5;
    double m_alpha = 1;
    // Scheduled dismissals are not withdrawn; each carries the generation it was made in and
    // does nothing once a newer one (or a cancellation) has moved the count on.
    int m_afterRunGeneration = 0;
    int m_autoDismissGeneration = 0;
};
