#pragma once

#include "settings/Preference.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What every settings screen's view-model shares: its properties read the preference store each
// time they are asked and are announced again by `changed` when the store changed (whoever wrote
// it); each of its own writes is reported by `preferencesWritten`, so the open windows follow
// at once instead of waiting for the store's file to be seen changing.
class SettingsPage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application and handed to the windows")
public:
    using QObject::QObject;

    // The store changed: every property is read again.
    void refresh() { emit changed(); }

signals:
    void changed();
    void preferencesWritten();

protected:
    template <typename T> void store(const Preference<T>& preference, const T& value) {
        preference.write(value);
        emit changed();
        emit preferencesWritten();
    }
};
