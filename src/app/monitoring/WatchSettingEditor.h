#pragma once

#include "app/compress/FileChoosers.h"
#include "app/settings/ChoiceOption.h"
#include "automation/WatchSetting.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The editor of one watched folder: its controls show the record's values (absent optional
// fields as their defaults), and every change is written into the record and stored at once.
// The stored list is read afresh for each change; a record removed meanwhile is not written.
//
// Choices are indices into the option lists, in the order the menus show them.
class WatchSettingEditor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application and handed to the windows")
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString folder READ folder CONSTANT)
    Q_PROPERTY(QStringList nameFormatVariables READ nameFormatVariables CONSTANT)

    Q_PROPERTY(ChoiceOption* fileTypeMenu READ fileTypeMenu CONSTANT)
    Q_PROPERTY(bool showsVideo READ showsVideo NOTIFY changed)
    Q_PROPERTY(bool showsImage READ showsImage NOTIFY changed)
    Q_PROPERTY(ChoiceOption* videoQualityMenu READ videoQualityMenu CONSTANT)
    Q_PROPERTY(ChoiceOption* videoDimensionMenu READ videoDimensionMenu CONSTANT)
    Q_PROPERTY(ChoiceOption* videoFormatMenu READ videoFormatMenu CONSTANT)
    Q_PROPERTY(bool removeAudio READ removeAudio WRITE setRemoveAudio NOTIFY changed)
    Q_PROPERTY(ChoiceOption* imageQualityMenu READ imageQualityMenu CONSTANT)
    Q_PROPERTY(ChoiceOption* imageFormatMenu READ imageFormatMenu CONSTANT)
    Q_PROPERTY(ChoiceOption* imageDimensionMenu READ imageDimensionMenu CONSTANT)
    Q_PROPERTY(bool removeFileAfterCompression READ removeFileAfterCompression WRITE
                   setRemoveFileAfterCompression NOTIFY changed)
    Q_PROPERTY(ChoiceOption* outputFolderMenu READ outputFolderMenu CONSTANT)
    Q_PROPERTY(bool showsCustomFolder READ showsCustomFolder NOTIFY changed)
    Q_PROPERTY(QString customFolderText READ customFolderText NOTIFY changed)
    Q_PROPERTY(QString outputFileNameFormat READ outputFileNameFormat WRITE setOutputFileNameFormat
                   NOTIFY changed)
    // What the name format field shows while it is empty: the folder then takes the format of
    // File Management.
    Q_PROPERTY(QString nameFormatPlaceholder READ nameFormatPlaceholder NOTIFY changed)
    // The record's target size as typed ("10 MB"; empty: off), and why a typed one is refused.
    Q_PROPERTY(QString targetSizeText READ targetSizeText NOTIFY changed)
    Q_PROPERTY(QString targetSizeProblem READ targetSizeProblem NOTIFY targetSizeProblemChanged)

public:
    // `chooseFolder`: the folder panel (the application's unless a test gives one).
    explicit WatchSettingEditor(const WatchSetting& record,
                                FileChoosers::ChooseFolder chooseFolder = {},
                                QObject* parent = nullptr);

    // The qualities a watched folder offers: the five plain ones.
    static QList<VideoQuality> videoQualities();
    // Every video format but GIF.
    static QList<VideoFormat> videoFormats();

    const WatchSetting& record() const { return m_record; }

    // The record's menus, each bound to the index accessors below.
    ChoiceOption* fileTypeMenu() { return &m_fileTypeMenu; }
    ChoiceOption* videoQualityMenu() { return &m_videoQualityMenu; }
    ChoiceOption* videoDimensionMenu() { return &m_videoDimensionMenu; }
    ChoiceOption* videoFormatMenu() { return &m_videoFormatMenu; }
    ChoiceOption* imageQualityMenu() { return &m_imageQualityMenu; }
    ChoiceOption* imageFormatMenu() { return &m_imageFormatMenu; }
    ChoiceOption* imageDimensionMenu() { return &m_imageDimensionMenu; }
    ChoiceOption* outputFolderMenu() { return &m_outputFolderMenu; }

    QString id() const { return m_record.id; }
    QString folder() const { return m_record.folder; }

    static QStringList fileTypeOptions();
    static QStringList videoQualityOptions();
    static QStringList videoDimensionOptions();
    static QStringList videoFormatOptions();
    static QStringList imageQualityOptions();
    static QStringList imageFormatOptions();
    static QStringList imageDimensionOptions();
    static QStringList outputFolderOptions();
    static QStringList nameFormatVariables();

    int fileType() const;
    bool showsVideo() const;
    bool showsImage() const;
    int videoQuality() const;
    int videoDimension() const;
    int videoFormat() const;
    bool removeAudio() const { return m_record.removeAudio; }
    int imageQuality() const;
    int imageFormat() const;
    int imageDimension() const;
    bool removeFileAfterCompression() const;
    int outputFolder() const;
    bool showsCustomFolder() const;
    // The custom folder with the home folder written "~/".
    QString customFolderText() const;
    QString outputFileNameFormat() const;
    static QString nameFormatPlaceholder();

    void setFileType(int index);
    void setVideoQuality(int index);
    void setVideoDimension(int index);
    void setVideoFormat(int index);
    void setRemoveAudio(bool remove);
    QString targetSizeText() const;
    QString targetSizeProblem() const { return m_targetSizeProblem; }
    // Stores a typed size; empty or "off" turns it off, a malformed one is refused and told.
    Q_INVOKABLE void setTargetSize(const QString& text);
    void setImageQuality(int index);
    void setImageFormat(int index);
    void setImageDimension(int index);
    void setRemoveFileAfterCompression(bool remove);
    // Choosing "Custom" without a custom folder asks for one first (folderChooserRequested,
    // then the panel, whose answer comes to folderChosen).
    void setOutputFolder(int index);
    void setOutputFileNameFormat(const QString& format);

    // "Change": choose another custom folder.
    Q_INVOKABLE void changeCustomFolder();
    // The folder chooser's answer: a local path or file URL, or empty when it was cancelled.
    void folderChosen(const QString& pathOrUrl);

signals:
    void changed();
    void folderChooserRequested();
    void targetSizeProblemChanged();

private:
    template <typename Change> void edit(Change change);
    void askForFolder();

    WatchSetting m_record;
    FileChoosers::ChooseFolder m_chooseFolder;
    ChoiceOption m_fileTypeMenu;
    ChoiceOption m_videoQualityMenu;
    ChoiceOption m_videoDimensionMenu;
    ChoiceOption m_videoFormatMenu;
    ChoiceOption m_imageQualityMenu;
    ChoiceOption m_imageFormatMenu;
    ChoiceOption m_imageDimensionMenu;
    ChoiceOption m_outputFolderMenu;

    bool m_choosingCustomFolder = false; // "Custom" shown while the chooser is open
    QString m_targetSizeProblem;
};
