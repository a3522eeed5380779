#pragma once

#include <QProcess>
#include <QString>

// A dbus-daemon of the test's own, so stand-in services never meet the real session or system
// bus. `address` is empty and `problem` says why when none could be started.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    QString address;
    QString problem;

private:
    QProcess m_daemon;
};
