/*
 * Runs dbus-daemon unforked, so that it stays our child and can be killed, and reads its address
 * from the first line it prints.
 */
#include "support/PrivateBus.h"

using namespace Qt::Literals::StringLiterals;

PrivateBus::PrivateBus() {
    m_daemon.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
    if (m_daemon.waitForStarted() && m_daemon.waitForReadyRead(5000))
        address = QString::fromUtf8(m_daemon.readLine().trimmed());
}

PrivateBus::~PrivateBus() {
    m_daemon.kill();
    m_daemon.waitForFinished();
}
