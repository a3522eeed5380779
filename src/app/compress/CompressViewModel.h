#pragma once

#include "app/compress/CompressBanners.h"
#include "app/compress/CompressOptions.h"
#include "app/compress/CompressRun.h"
#include "app/compress/InputListModel.h"
#include "app/compress/InputSetting.h"
#include "app/compress/MediaChecks.h"
#include "app/compress/TrimRanges.h"
#include "app/shell/Scheduler.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class JobQueue;

// The main window's compress view: which files are in, and the parts that work on them, each
// its own object for the QML to bind to: the input list, the options that fit them, the run on
// the shared job runner with what it left behind, the banners, and the trim ranges.
class CompressViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application and handed to the windows")
    // The inputs; the thumbnail limit is a preference, announced with them when it changes.
    Q_PROPERTY(InputListModel* inputs READ inputs CONSTANT)
    Q_PROPERTY(int inputCount READ inputCount NOTIFY inputsChanged)
    Q_PROPERTY(QString inputHeader READ inputHeader NOTIFY inputsChanged)
    Q_PROPERTY(bool hasVideoInput READ hasVideoInput NOTIFY inputsChanged)
    Q_PROPERTY(bool hasImageInput READ hasImageInput NOTIFY inputsChanged)
    Q_PROPERTY(bool hasGifInput READ hasGifInput NOTIFY inputsChanged)
    Q_PROPERTY(bool isInputWebM READ isInputWebM NOTIFY inputsChanged)
    Q_PROPERTY(QString removeInputLabel READ removeInputLabel NOTIFY inputsChanged)
    Q_PROPERTY(bool showsThumbnails READ showsThumbnails NOTIFY inputsChanged)
    Q_PROPERTY(QString thumbnailLimitText READ thumbnailLimitText NOTIFY inputsChanged)
    // The parts
    Q_PROPERTY(CompressOptions* options READ options CONSTANT)
    Q_PROPERTY(CompressRun* run READ run CONSTANT)
    Q_PROPERTY(CompressBanners* banners READ banners CONSTANT)
    Q_PROPERTY(TrimRanges* trimRanges READ trimRanges CONSTANT)

public:
    static constexpr int reminderDelayMs = CompressBanners::reminderDelayMs;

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

    // From the view
    Q_INVOKABLE void dropFiles(const QList<QUrl>& urls); // Alt read from the keyboard
    Q_INVOKABLE void openFileChooser();
    Q_INVOKABLE void clear();
    Q_INVOKABLE void removeInput(const QString& path);
    // Grid rules
    Q_INVOKABLE static int columnCount(int inputCount, double gridWidth);
    Q_INVOKABLE static QString pinHelpText(bool pinned);
    // The view is on screen: pasted and imported files come here from now on.
    Q_INVOKABLE void viewShown();
    // Preferences changed elsewhere (the Settings window, another process).
    void refreshPreferences();

    InputListModel* inputs() { return &m_inputList; }
    CompressOptions* options() { return &m_options; }
    CompressRun* run() { return &m_run; }
    CompressBanners* banners() { return &m_banners; }
    TrimRanges* trimRanges() { return &m_trimRanges; }

    int inputCount() const { return int(m_inputs.urls.size()); }
    QString inputHeader() const;
    bool hasVideoInput() const { return m_inputs.hasVideoInput; }
    bool hasImageInput() const { return m_inputs.hasImageInput; }
    bool hasGifInput() const { return m_inputs.hasGifInput; }
    bool isInputWebM() const { return m_inputs.isInputWebM; }
    QString removeInputLabel() const;
    bool showsThumbnails() const;
    QString thumbnailLimitText() const;

signals:
    void inputsChanged();
    // Asks the view to show the details of one input.
    void detailsRequested(const QString& path, bool isVideo);

private:
    void applyInputs(const InputSet& inputs);

    Collaborators m_with;
    InputSet m_inputs;
    InputListModel m_inputList;
    TrimRanges m_trimRanges;
    CompressOptions m_options;
    CompressBanners m_banners;
    CompressRun m_run;
};
