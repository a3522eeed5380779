#pragma once

#include "app/settings/SettingsPage.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The Drop Zone screen. What it shows depends on three things: whether this session can run a
// drop zone at all (X11), whether it is enabled, and whether it uses its own settings. With its
// own settings a tab picks which kind's options are shown, then the output folder and removal.
class DropZoneSettings : public SettingsPage {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application and handed to the windows")
    Q_PROPERTY(bool available READ available CONSTANT)
    Q_PROPERTY(QString unavailableReason READ unavailableReason CONSTANT)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY changed)
    Q_PROPERTY(bool showsSettingsType READ showsSettingsType NOTIFY changed)
    Q_PROPERTY(QStringList settingsTypeLabels READ settingsTypeLabels CONSTANT)
    Q_PROPERTY(
        int settingsTypeIndex READ settingsTypeIndex WRITE setSettingsTypeIndex NOTIFY changed)
    Q_PROPERTY(bool showsCustomSettings READ showsCustomSettings NOTIFY changed)
    Q_PROPERTY(QStringList tabLabels READ tabLabels CONSTANT)
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY changed)

    Q_PROPERTY(QStringList qualityLabels READ qualityLabels CONSTANT)
    Q_PROPERTY(
        int videoQualityIndex READ videoQualityIndex WRITE setVideoQualityIndex NOTIFY changed)
    Q_PROPERTY(QStringList videoDimensionLabels READ videoDimensionLabels CONSTANT)
    Q_PROPERTY(int videoDimensionIndex READ videoDimensionIndex WRITE setVideoDimensionIndex NOTIFY
                   changed)
    Q_PROPERTY(QStringList videoFormatLabels READ videoFormatLabels CONSTANT)
    Q_PROPERTY(int videoFormatIndex READ videoFormatIndex WRITE setVideoFormatIndex NOTIFY changed)
    Q_PROPERTY(bool removeAudio READ removeAudio WRITE setRemoveAudio NOTIFY changed)
    Q_PROPERTY(QStringList imageQualityLabels READ imageQualityLabels CONSTANT)
    Q_PROPERTY(
        int imageQualityIndex READ imageQualityIndex WRITE setImageQualityIndex NOTIFY changed)
    Q_PROPERTY(QStringList imageFormatLabels READ imageFormatLabels CONSTANT)
    Q_PROPERTY(int imageFormatIndex READ imageFormatIndex WRITE setImageFormatIndex NOTIFY changed)
    Q_PROPERTY(QStringList sizeLabels READ sizeLabels CONSTANT)
    Q_PROPERTY(int imageDimensionIndex READ imageDimensionIndex WRITE setImageDimensionIndex NOTIFY
                   changed)
    Q_PROPERTY(int gifQualityIndex READ gifQualityIndex WRITE setGifQualityIndex NOTIFY changed)
    Q_PROPERTY(
        int gifDimensionIndex READ gifDimensionIndex WRITE setGifDimensionIndex NOTIFY changed)

    Q_PROPERTY(QStringList outputFolderLabels READ outputFolderLabels CONSTANT)
    Q_PROPERTY(int outputFolderIndex READ outputFolderIndex NOTIFY changed)
    Q_PROPERTY(bool showsCustomFolder READ showsCustomFolder NOTIFY changed)
    Q_PROPERTY(QString customFolderText READ customFolderText NOTIFY changed)
    Q_PROPERTY(bool folderChooserShown READ folderChooserShown NOTIFY changed)
    Q_PROPERTY(bool removeInputFile READ removeInputFile WRITE setRemoveInputFile NOTIFY changed)

public:
    enum Tab { video, image, gif };
    Q_ENUM(Tab)

    struct Support {
        std::function<bool()> isAvailable;
        std::function<QString()> unavailableReason;
    };
    // The session's own support unless a test gives another.
    explicit DropZoneSettings(Support support = {}, QObject* parent = nullptr);

    bool available() const { return m_available; }
    QString unavailableReason() const { return m_unavailableReason; }
    // Off, and not to be switched on, where the session cannot run a drop zone.
    bool enabled() const;
    void setEnabled(bool on);
    bool showsSettingsType() const { return enabled(); }
    QStringList settingsTypeLabels() const;
    int settingsTypeIndex() const;
    void setSettingsTypeIndex(int index);
    bool showsCustomSettings() const;
    QStringList tabLabels() const;
    int tab() const { return m_tab; }
    void setTab(int tab);

    QStringList qualityLabels() const;
    int videoQualityIndex() const;
    void setVideoQualityIndex(int index);
    QStringList videoDimensionLabels() const;
    int videoDimensionIndex() const;
    void setVideoDimensionIndex(int index);
    QStringList videoFormatLabels() const;
    int videoFormatIndex() const;
    void setVideoFormatIndex(int index);
    bool removeAudio() const;
    void setRemoveAudio(bool on);
    QStringList imageQualityLabels() const;
    int imageQualityIndex() const;
    void setImageQualityIndex(int index);
    QStringList imageFormatLabels() const;
    int imageFormatIndex() const;
    void setImageFormatIndex(int index);
    QStringList sizeLabels() const;
    int imageDimensionIndex() const;
    void setImageDimensionIndex(int index);
    int gifQualityIndex() const;
    void setGifQualityIndex(int index);
    int gifDimensionIndex() const;
    void setGifDimensionIndex(int index);

    QStringList outputFolderLabels() const;
    int outputFolderIndex() const;
    // Choosing "Custom" stores it and opens the folder chooser; "Same as input" just stores.
    Q_INVOKABLE void chooseOutputFolder(int index);
    // "Change": the chooser again.
    Q_INVOKABLE void changeFolder();
    Q_INVOKABLE void folderChosen(const QString& path);
    Q_INVOKABLE void folderChooserCancelled();
    bool folderChooserShown() const { return m_folderChooserShown; }
    bool showsCustomFolder() const;
    // The stored folder with the home folder written as "~/".
    QString customFolderText() const;
    bool removeInputFile() const;
    void setRemoveInputFile(bool on);

private:
    bool m_available = false;
    QString m_unavailableReason;
    int m_tab = video;
    bool m_folderChooserShown = false;
};
