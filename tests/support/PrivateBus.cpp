/*
 * Starts a session dbus-daemon as a child process, takes the bus address from the first line it
 * prints, and kills it with the object.
 */
#include "support/PrivateBus.h"

#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

PrivateBus::PrivateBus() {
    const QString program = QStandardPaths::findExecutable(u"dbus-daemon"_s);
    if (program.isEmpty()) {
        problem = u"dbus-daemon is not installed (scripts/setup installs it)"_s;
        return;
    }
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With --nofork the daemon stays the process that QProcess started, so the destructor's kill
    // reaches it.
    m_daemon.start(program, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
    if (m_daemon.waitForStarted() && m_daemon.waitForReadyRead(20000))
        address = QString::fromUtf8(m_daemon.readLine().trimmed());
    if (address.isEmpty())
        problem = u"dbus-daemon gave no address: "_s + m_daemon.errorString();
}

PrivateBus::~PrivateBus() {
    m_daemon.kill();
    m_daemon.waitForFinished();
}
