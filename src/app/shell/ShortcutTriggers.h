#pragma once

#include <QObject>

// The two global shortcuts as counters: each press increments one. Observers react to the
// change, not to the value.
class ShortcutTriggers : public QObject {
    Q_OBJECT
    Q_PROPERTY(int mainWindowTrigger READ mainWindowTrigger NOTIFY mainWindowTriggerChanged)
    Q_PROPERTY(int togglePinMainWindowOnTopTrigger READ togglePinMainWindowOnTopTrigger NOTIFY
                   togglePinMainWindowOnTopTriggerChanged)
public:
    using QObject::QObject;

    int mainWindowTrigger() const { return m_mainWindowTrigger; }
    int togglePinMainWindowOnTopTrigger() const { return m_togglePinTrigger; }

    void pressShowMainWindow() { emit mainWindowTriggerChanged(++m_mainWindowTrigger); }
    void pressTogglePinMainWindowOnTop() {
        emit togglePinMainWindowOnTopTriggerChanged(++m_togglePinTrigger);
    }

signals:
    void mainWindowTriggerChanged(int value);
    void togglePinMainWindowOnTopTriggerChanged(int value);

private:
    int m_mainWindowTrigger = 0;
    int m_togglePinTrigger = 0;
};
