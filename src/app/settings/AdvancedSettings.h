#pragma once

#include "app/settings/SettingsPage.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The Advanced screen: hardware acceleration, the codec, the frame-rate cap, how many jobs run
// at once and the two retention switches. This screen shows hardware acceleration on until the key
// is written.
class AdvancedSettings : public SettingsPage {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application and handed to the windows")
    Q_PROPERTY(bool hardwareAcceleration READ hardwareAcceleration WRITE setHardwareAcceleration
                   NOTIFY changed)
    Q_PROPERTY(QStringList codecLabels READ codecLabels CONSTANT)
    Q_PROPERTY(int codecIndex READ codecIndex WRITE setCodecIndex NOTIFY changed)
    Q_PROPERTY(QString codecHelp READ codecHelp CONSTANT)
    Q_PROPERTY(QStringList fpsLabels READ fpsLabels CONSTANT)
    Q_PROPERTY(int fpsIndex READ fpsIndex WRITE setFpsIndex NOTIFY changed)
    Q_PROPERTY(QStringList jobsAtOnceLabels READ jobsAtOnceLabels CONSTANT)
    Q_PROPERTY(int jobsAtOnceIndex READ jobsAtOnceIndex WRITE setJobsAtOnceIndex NOTIFY changed)
    Q_PROPERTY(bool retainImageMetadata READ retainImageMetadata WRITE setRetainImageMetadata NOTIFY
                   changed)
    Q_PROPERTY(
        bool retainCreationDate READ retainCreationDate WRITE setRetainCreationDate NOTIFY changed)
public:
    using SettingsPage::SettingsPage;

    bool hardwareAcceleration() const;
    void setHardwareAcceleration(bool on);
    QStringList codecLabels() const;
    int codecIndex() const;
    void setCodecIndex(int index);
    // What the help button beside the codec menu explains.
    QString codecHelp() const;
    QStringList fpsLabels() const;
    int fpsIndex() const;
    void setFpsIndex(int index);
    // "Automatic" (as many as the cores), then 1 to 16.
    QStringList jobsAtOnceLabels() const;
    int jobsAtOnceIndex() const;
    void setJobsAtOnceIndex(int index);
    bool retainImageMetadata() const;
    void setRetainImageMetadata(bool on);
    bool retainCreationDate() const;
    void setRetainCreationDate(bool on);
};
