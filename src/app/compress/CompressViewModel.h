#pragma once

#include "app/compress/InputSetting.h"
#include "app/compress/MediaChecks.h"
#include "app/compress/RunReport.h"
#include "app/compress/TargetSizeChoice.h"
#include "app/shell/Scheduler.h"
#include "engine/Job.h"
#include "model/MediaTime.h"
#include "model/VideoQuality.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class JobQueue;

// The main window's compress view: which files are in, which options fit them, the run on the
// shared job runner and what it left behind. Every rule of the view lives here; the QML only
// shows these properties and calls these methods. Options are read from the preference store
// each time they are needed and written straight back.
class CompressViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application and handed to the windows")
    // The inputs (changes only when the list does, so the grid is not rebuilt during a run)
    Q_PROPERTY(QVariantList inputFiles READ inputRows NOTIFY inputsChanged)
    Q_PROPERTY(int inputCount READ inputCount NOTIFY inputsChanged)
    Q_PROPERTY(QString inputHeader READ inputHeader NOTIFY inputsChanged)
    Q_PROPERTY(bool hasVideoInput READ hasVideoInput NOTIFY inputsChanged)
    Q_PROPERTY(bool hasImageInput READ hasImageInput NOTIFY inputsChanged)
    Q_PROPERTY(bool hasGifInput READ hasGifInput NOTIFY inputsChanged)
    Q_PROPERTY(bool isInputWebM READ isInputWebM NOTIFY inputsChanged)
    Q_PROPERTY(bool showsThumbnails READ showsThumbnails NOTIFY stateChanged)
    Q_PROPERTY(QString thumbnailLimitText READ thumbnailLimitText NOTIFY stateChanged)
    // Options
    Q_PROPERTY(QVariantMap options READ options NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap choices READ choices NOTIFY stateChanged)
    Q_PROPERTY(bool hasAudio READ hasAudio NOTIFY stateChanged)
    Q_PROPERTY(bool showPreserveTransparency READ showPreserveTransparency NOTIFY stateChanged)
    Q_PROPERTY(bool shouldPreserveTransparency READ shouldPreserveTransparency WRITE
                   setShouldPreserveTransparency NOTIFY stateChanged)
    Q_PROPERTY(double fpsValue READ fpsValue WRITE setFpsValue NOTIFY stateChanged)
    Q_PROPERTY(QString outputFolderText READ outputFolderText NOTIFY stateChanged)
    Q_PROPERTY(QString removeInputLabel READ removeInputLabel NOTIFY inputsChanged)
    // Why the typed custom target size was not taken; empty when it was.
    Q_PROPERTY(QString targetSizeProblem READ targetSizeProblem NOTIFY stateChanged)
    // The run
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY stateChanged)
    Q_PROPERTY(QString compressButtonText READ compressButtonText NOTIFY stateChanged)
    Q_PROPERTY(QString runningText READ runningText NOTIFY progressChanged)
    // The run's finished work, 0 to 1: the jobs that ended and the parts of running ones.
    Q_PROPERTY(double runProgress READ runProgress NOTIFY progressChanged)
    // Results
    Q_PROPERTY(bool hasResults READ hasResults NOTIFY stateChanged)
    Q_PROPERTY(QString resultHeader READ resultHeader NOTIFY stateChanged)
    Q_PROPERTY(QVariantList results READ resultRows NOTIFY stateChanged)
    Q_PROPERTY(bool hasOutputs READ hasOutputs NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(QString timeTaken READ timeTaken NOTIFY stateChanged)
    Q_PROPERTY(QString reducedSizeString READ reducedSizeString NOTIFY stateChanged)
    // Banners
    Q_PROPERTY(
        bool showGetNotificationReminder READ showGetNotificationReminder NOTIFY stateChanged)
    Q_PROPERTY(QString notificationErrorMessage READ notificationErrorMessage NOTIFY stateChanged)
    Q_PROPERTY(bool canOpenNotificationSettings READ canOpenNotificationSettings CONSTANT)
    Q_PROPERTY(bool shouldShowProductHuntLink READ shouldShowProductHuntLink NOTIFY stateChanged)

public:
    static constexpr int reminderDelayMs = 10000;

    // What the view needs from the world; each is the real thing unless a test says otherwise.
    struct Collaborators {
        JobQueue* runner = nullptr; // the main window's queue
        Scheduler schedule;         // timers
        std::function<void(const FinishNotification&)> post;
        std::function<void(std::function<void(const std::optional<QString>&)>)>
            requestNotifications;
        std::function<bool()> isAltHeld;
        MediaChecks::Probe probe;
        std::function<int()> randomOneInTen; // 0 to 9
        // Choosers: the answer comes later (an empty list or path when cancelled).
        std::function<void(std::function<void(const QList<QUrl>&)>)> chooseFiles;
        std::function<void(std::function<void(const QString&)>)> chooseFolder;
        std::function<void(const QList<QUrl>&)> reveal;
        std::function<void(const QUrl&)> openUrl;
    };

    explicit CompressViewModel(QObject* parent = nullptr);
    explicit CompressViewModel(Collaborators with, QObject* parent = nullptr);
    ~CompressViewModel() override;

    // The input-setting step: every way of bringing files in ends here.
    void setInputs(const QList<QUrl>& urls);
    // Drop and paste alike: into the running run, appended (Alt held or "onDropBehavior"
    // append), or replacing the inputs.
    void receiveFiles(const QList<QUrl>& urls, bool altHeld);
    QList<QUrl> inputFileURLs() const { return m_inputs.urls; }
    const QHash<QUrl, MediaTime>& startTimes() const { return m_startTimes; }
    const QHash<QUrl, MediaTime>& endTimes() const { return m_endTimes; }

    // From the view
    Q_INVOKABLE void dropFiles(const QList<QUrl>& urls); // Alt read from the keyboard
    Q_INVOKABLE void openFileChooser();
    Q_INVOKABLE void clear();
    Q_INVOKABLE void removeInput(const QString& path);
    Q_INVOKABLE void setOption(const QString& key, const QVariant& value);
    Q_INVOKABLE void changeOutputFolder();
    // The size typed after "Custom…" was picked in the "Target size" row.
    Q_INVOKABLE void setCustomTargetSize(const QString& text);
    Q_INVOKABLE void compress();
    Q_INVOKABLE void notifyMe();
    Q_INVOKABLE void closeReminder();
    Q_INVOKABLE void openNotificationSettings();
    Q_INVOKABLE void openReviewPage();
    Q_INVOKABLE void showOutputsInFileManager();
    Q_INVOKABLE void showOutputInFileManager(const QString& path);
    // Grid rules
    Q_INVOKABLE static int columnCount(int inputCount, double gridWidth);
    Q_INVOKABLE static QString pinHelpText(bool pinned);
    // Trim ranges per video, in seconds; an empty list when the whole file is used.
    Q_INVOKABLE QVariantList trimRange(const QString& path) const;
    Q_INVOKABLE void setTrimRange(const QString& path, double startSeconds, double endSeconds);
    // The view is on screen: pasted and imported files come here from now on.
    Q_INVOKABLE void viewShown();
    // Preferences changed elsewhere (the Settings window, another process).
    Q_INVOKABLE void refreshPreferences() { emit stateChanged(); }

    // Properties
    QVariantList inputRows() const { return m_inputRows; }
    int inputCount() const { return int(m_inputs.urls.size()); }
    QString inputHeader() const;
    bool hasVideoInput() const { return m_inputs.hasVideoInput; }
    bool hasImageInput() const { return m_inputs.hasImageInput; }
    bool hasGifInput() const { return m_inputs.hasGifInput; }
    bool isInputWebM() const { return m_inputs.isInputWebM; }
    bool showsThumbnails() const;
    QString thumbnailLimitText() const;
    QVariantMap options() const;
    QVariantMap choices() const;
    bool hasAudio() const { return m_hasAudio; }
    bool showPreserveTransparency() const { return m_showPreserveTransparency; }
    bool shouldPreserveTransparency() const { return m_shouldPreserveTransparency; }
    void setShouldPreserveTransparency(bool preserve);
    double fpsValue() const { return m_fpsValue; }
    void setFpsValue(double fps);
    QString outputFolderText() const;
    QString removeInputLabel() const;
    QString targetSizeProblem() const { return m_targetSizeProblem; }
    bool isRunning() const;
    QString compressButtonText() const;
    double runProgress() const;
    QString runningText() const;
    bool hasResults() const;
    QString resultHeader() const;
    // One row per job; a single job's error is the run's error message, shown once above.
    QVariantList resultRows() const;
    // Whether a result file is there to show in the file manager.
    bool hasOutputs() const;
    QString errorMessage() const { return m_errorMessage.value_or(QString()); }
    QString timeTaken() const { return m_timeTaken.value_or(QString()); }
    QString reducedSizeString() const { return m_reducedSizeString.value_or(QString()); }
    bool showGetNotificationReminder() const { return m_showGetNotificationReminder; }
    QString notificationErrorMessage() const {
        return m_notificationErrorMessage.value_or(QString());
    }
    bool canOpenNotificationSettings() const;
    bool shouldShowProductHuntLink() const { return m_shouldShowProductHuntLink; }
    std::optional<QString> reducedSize() const { return m_reducedSizeString; }
    QDateTime startDate() const { return m_startDate; }

    // The video quality as the view and the jobs use it: "Ultra HD" and "Full HD", which the
    // store's reader does not take back, are understood here so the transparent export gets
    // the size the user chose.
    static VideoQuality currentVideoQuality();
    // The qualities the "Video quality" picker offers now.
    QList<VideoQuality> offeredVideoQualities() const;

signals:
    void inputsChanged();
    void stateChanged();
    void progressChanged();
    // Asks the view to show the details of one input.
    void detailsRequested(const QString& path, bool isVideo);

private:
    void applyInputs(const InputSet& inputs);
    void rebuildRows();
    void applyMediaFacts(bool hasAudio, bool hasTransparency);
    void applyPreserveConsequences();
    void finish(const QList<JobPtr>& jobs);
    void cancelReminder();
    void openFolderChooser();
    QList<JobPtr> buildJobs(const QList<QUrl>& urls) const;
    bool convertsToGif() const;

    Collaborators m_with;
    JobQueue& m_runner;
    MediaChecks m_checks;

    InputSet m_inputs;
    QVariantList m_inputRows;
    bool m_hasAudio = false;
    bool m_showPreserveTransparency = false;
    bool m_shouldPreserveTransparency = false;
    double m_fpsValue = 30;
    TargetSizeChoice m_targetSize;
    QString m_targetSizeProblem;
    QHash<QUrl, MediaTime> m_startTimes;
    QHash<QUrl, MediaTime> m_endTimes;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_timeTaken;
    std::optional<QString> m_reducedSizeString;
    bool m_showGetNotificationReminder = false;
    std::optional<QString> m_notificationErrorMessage;
    QDateTime m_startDate;
    bool m_shouldShowProductHuntLink = false;

    QList<JobPtr> m_finishedJobs;
    bool m_awaitingRun = false;
    quint64 m_reminderToken = 0; // a pending reminder runs only while its token is current
};
