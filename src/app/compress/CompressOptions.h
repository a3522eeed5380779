#pragma once

#include "app/compress/InputSetting.h"
#include "app/compress/MediaChecks.h"
#include "app/compress/TargetSizeChoice.h"
#include "app/settings/ChoiceOption.h"
#include "model/OptionSet.h"
#include "model/VideoQuality.h"

#include <QHash>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The option panel of the compress view: the stored options that fit the inputs, the choices
// each menu offers, and the facts about the inputs that change them (a sound track, a
// transparent video). Options are read from the preference store each time they are needed
// and written straight back; nothing changes while a run is on.
class CompressOptions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The compress view-model's options")
    // Each option's stored value by its preference key, and each menu's entries (value, label).
    Q_PROPERTY(QVariantMap values READ values NOTIFY changed)
    Q_PROPERTY(QVariantMap choices READ choices NOTIFY changed)
    Q_PROPERTY(bool hasAudio READ hasAudio NOTIFY changed)
    Q_PROPERTY(bool showPreserveTransparency READ showPreserveTransparency NOTIFY changed)
    Q_PROPERTY(bool shouldPreserveTransparency READ shouldPreserveTransparency WRITE
                   setShouldPreserveTransparency NOTIFY changed)
    Q_PROPERTY(double fpsValue READ fpsValue WRITE setFpsValue NOTIFY changed)
    Q_PROPERTY(QString outputFolderText READ outputFolderText NOTIFY changed)
    // Why the typed custom target size was not taken; empty when it was.
    Q_PROPERTY(QString targetSizeProblem READ targetSizeProblem NOTIFY changed)

public:
    struct Collaborators {
        std::function<bool()> isRunning;
        MediaChecks::Probe probe;
        // The folder panel; the answer comes later (an empty path when cancelled).
        std::function<void(std::function<void(const QString&)>)> chooseFolder;
    };

    explicit CompressOptions(Collaborators with, QObject* parent = nullptr);

    // New inputs: their facts are found anew; a WebM input keeps its format.
    void setInputs(const InputSet& inputs);
    // No inputs: a check still running is dropped.
    void inputsCleared();

    // The menu of one option by its preference key ("videoQuality", "targetSize", ...): its
    // entries' labels, the stored one's index, and a pick stored as setOption stores it.
    Q_INVOKABLE ChoiceOption* menu(const QString& key) const { return m_menus.value(key); }
    Q_INVOKABLE void setOption(const QString& key, const QVariant& value);
    // The size typed after "Custom…" was picked in the "Target size" row.
    Q_INVOKABLE void setCustomTargetSize(const QString& text);
    Q_INVOKABLE void changeOutputFolder();

    QVariantMap values() const;
    QVariantMap choices() const;
    bool hasAudio() const { return m_hasAudio; }
    bool showPreserveTransparency() const { return m_showPreserveTransparency; }
    bool shouldPreserveTransparency() const { return m_shouldPreserveTransparency; }
    void setShouldPreserveTransparency(bool preserve);
    double fpsValue() const { return m_fpsValue; }
    void setFpsValue(double fps);
    QString outputFolderText() const;
    QString targetSizeProblem() const { return m_targetSizeProblem; }

    // The options a job of this view gets (without its trim range).
    OptionSet forJobs() const;
    bool convertsToGif() const;

    // The video quality as the view and the jobs use it: "Ultra HD" and "Full HD", which the
    // store's reader does not take back, are understood here so the transparent export gets
    // the size the user chose.
    static VideoQuality currentVideoQuality();
    // The qualities the "Video quality" picker offers now.
    QList<VideoQuality> offeredVideoQualities() const;

signals:
    void changed();

private:
    void applyMediaFacts(bool hasAudio, bool hasTransparency);
    void applyPreserveConsequences();
    void openFolderChooser();

    Collaborators m_with;
    MediaChecks m_checks;
    QHash<QString, ChoiceOption*> m_menus; // children of this object
    bool m_isInputWebM = false;
    bool m_hasAudio = false;
    bool m_showPreserveTransparency = false;
    bool m_shouldPreserveTransparency = false;
    double m_fpsValue = 30;
    TargetSizeChoice m_targetSize;
    QString m_targetSizeProblem;
};
