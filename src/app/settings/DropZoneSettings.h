#pragma once

#include "app/compress/FileChoosers.h"
#include "app/settings/ChoiceOption.h"
#include "app/settings/SettingsPage.h"
#include "settings/Preferences.h"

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
    Q_PROPERTY(ChoiceOption* settingsType READ settingsType CONSTANT)
    Q_PROPERTY(bool showsCustomSettings READ showsCustomSettings NOTIFY changed)
    Q_PROPERTY(QStringList tabLabels READ tabLabels CONSTANT)
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY changed)

    // The menus of the kind on the chosen tab, then the output folder's
    Q_PROPERTY(ChoiceOption* videoQuality READ videoQuality CONSTANT)
    Q_PROPERTY(ChoiceOption* videoDimension READ videoDimension CONSTANT)
    Q_PROPERTY(ChoiceOption* videoFormat READ videoFormat CONSTANT)
    Q_PROPERTY(bool removeAudio READ removeAudio WRITE setRemoveAudio NOTIFY changed)
    Q_PROPERTY(ChoiceOption* imageQuality READ imageQuality CONSTANT)
    Q_PROPERTY(ChoiceOption* imageFormat READ imageFormat CONSTANT)
    Q_PROPERTY(ChoiceOption* imageDimension READ imageDimension CONSTANT)
    Q_PROPERTY(ChoiceOption* gifQuality READ gifQuality CONSTANT)
    Q_PROPERTY(ChoiceOption* gifDimension READ gifDimension CONSTANT)
    // Choosing "Custom" stores it and opens the folder chooser; "Same as input" just stores.
    Q_PROPERTY(ChoiceOption* outputFolder READ outputFolder CONSTANT)
    Q_PROPERTY(bool showsCustomFolder READ showsCustomFolder NOTIFY changed)
    Q_PROPERTY(QString customFolderText READ customFolderText NOTIFY changed)
    Q_PROPERTY(bool folderChooserShown READ folderChooserShown NOTIFY changed)
    Q_PROPERTY(bool removeInputFile READ removeInputFile WRITE setRemoveInputFile NOTIFY changed)

public:
    enum Tab { video, image, gif };
    Q_ENUM(Tab)

    struct Collaborators {
        std::function<bool()> isAvailable;
        std::function<QString()> unavailableReason;
        FileChoosers::ChooseFolder chooseFolder; // the folder panel
    };
    // The session's own support and folder panel unless a test gives others.
    explicit DropZoneSettings(Collaborators with = {}, QObject* parent = nullptr);

    bool available() const { return m_available; }
    QString unavailableReason() const { return m_unavailableReason; }
    // Off, and not to be switched on, where the session cannot run a drop zone.
    bool enabled() const;
    void setEnabled(bool on);
    bool showsSettingsType() const { return enabled(); }
    ChoiceOption* settingsType() { return &m_settingsType; }
    bool showsCustomSettings() const;
    QStringList tabLabels() const;
    int tab() const { return m_tab; }
    void setTab(int tab);

    ChoiceOption* videoQuality() { return &m_videoQuality; }
    ChoiceOption* videoDimension() { return &m_videoDimension; }
    ChoiceOption* videoFormat() { return &m_videoFormat; }
    bool removeAudio() const;
    void setRemoveAudio(bool on);
    ChoiceOption* imageQuality() { return &m_imageQuality; }
    ChoiceOption* imageFormat() { return &m_imageFormat; }
    ChoiceOption* imageDimension() { return &m_imageDimension; }
    ChoiceOption* gifQuality() { return &m_gifQuality; }
    ChoiceOption* gifDimension() { return &m_gifDimension; }
    ChoiceOption* outputFolder() { return &m_outputFolder; }

    // "Change": the chooser again. Its answer comes to folderChosen or folderChooserCancelled.
    Q_INVOKABLE void changeFolder();
    void folderChosen(const QString& path);
    void folderChooserCancelled();
    bool folderChooserShown() const { return m_folderChooserShown; }
    bool showsCustomFolder() const;
    // The stored folder with the home folder written as "~/".
    QString customFolderText() const;
    bool removeInputFile() const;
    void setRemoveInputFile(bool on);

private:
    void chooseOutputFolder(OutputFolder folder);

    bool m_available = false;
    QString m_unavailableReason;
    int m_tab = video;
    bool m_folderChooserShown = false;
    FileChoosers::ChooseFolder m_chooseFolder;
    ChoiceOption m_settingsType;
    ChoiceOption m_videoQuality;
    ChoiceOption m_videoDimension;
    ChoiceOption m_videoFormat;
    ChoiceOption m_imageQuality;
    ChoiceOption m_imageFormat;
    ChoiceOption m_imageDimension;
    ChoiceOption m_gifQuality;
    ChoiceOption m_gifDimension;
    ChoiceOption m_outputFolder;
};
