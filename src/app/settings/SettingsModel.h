#pragma once

#include "app/settings/AboutSettings.h"
#include "app/settings/AdvancedSettings.h"
#include "app/settings/AppearanceSettings.h"
#include "app/settings/DropZoneSettings.h"
#include "app/settings/FileManagementSettings.h"
#include "app/settings/GeneralSettings.h"
#include "app/settings/SoftwareUpdateSettings.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The settings window: its nine sections in sidebar order, which one is selected and which one
// the pointer is over, and the view-model of each screen. (The Monitoring section's view-model
// is the watched-folder list's own.)
class SettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application and handed to the windows")
    Q_PROPERTY(QVariantList sections READ sections CONSTANT)
    Q_PROPERTY(QString currentSection READ currentSection WRITE setCurrentSection NOTIFY
                   currentSectionChanged)
    Q_PROPERTY(QString hoveringSection READ hoveringSection WRITE setHoveringSection NOTIFY
                   hoveringSectionChanged)
    Q_PROPERTY(GeneralSettings* general READ general CONSTANT)
    Q_PROPERTY(AdvancedSettings* advanced READ advanced CONSTANT)
    Q_PROPERTY(FileManagementSettings* fileManagement READ fileManagement CONSTANT)
    Q_PROPERTY(AppearanceSettings* appearance READ appearance CONSTANT)
    Q_PROPERTY(DropZoneSettings* dropZone READ dropZone CONSTANT)
    Q_PROPERTY(SoftwareUpdateSettings* softwareUpdate READ softwareUpdate CONSTANT)
    Q_PROPERTY(AboutSettings* about READ about CONSTANT)

public:
    struct Collaborators {
        GeneralSettings::Collaborators general;
        FileManagementSettings::Clock clock;
        AppearanceSettings::HandlerLookup hasUrlHandler;
        DropZoneSettings::Collaborators dropZone;
        SoftwareUpdateSettings::ResetTools resetTools;
    };
    explicit SettingsModel(Collaborators with = {}, QObject* parent = nullptr);

    // {id, title, icon} in sidebar order.
    QVariantList sections() const;
    QString currentSection() const { return m_current; }
    void setCurrentSection(const QString& section);
    QString hoveringSection() const { return m_hovering; }
    void setHoveringSection(const QString& section);
    // A row's fill: the one under the pointer 0.15, else the selected one 0.2, else none.
    Q_INVOKABLE double rowFillOpacity(const QString& section) const;

    GeneralSettings* general() { return &m_general; }
    AdvancedSettings* advanced() { return &m_advanced; }
    FileManagementSettings* fileManagement() { return &m_fileManagement; }
    AppearanceSettings* appearance() { return &m_appearance; }
    DropZoneSettings* dropZone() { return &m_dropZone; }
    SoftwareUpdateSettings* softwareUpdate() { return &m_softwareUpdate; }
    AboutSettings* about() { return &m_about; }

    // The store changed: every screen reads its keys again.
    void refresh();

signals:
    void currentSectionChanged();
    void hoveringSectionChanged();
    // A screen wrote the store.
    void preferencesWritten();

private:
    QString m_current;
    QString m_hovering;
    GeneralSettings m_general;
    AdvancedSettings m_advanced;
    FileManagementSettings m_fileManagement;
    AppearanceSettings m_appearance;
    DropZoneSettings m_dropZone;
    SoftwareUpdateSettings m_softwareUpdate;
    AboutSettings m_about;
};
