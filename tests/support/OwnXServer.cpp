#include "support/OwnXServer.h"

#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <xcb/xcb.h>

using namespace Qt::Literals::StringLiterals;

namespace {
// Whether a client gets through to the server. Its socket appears before the server is ready,
// and a server that fails while it starts (Xvfb compiles its keymap then, and several starting
// at once have been seen to fail) leaves the socket behind.
bool answers(const QString& display) {
    xcb_connection_t* connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    const bool ok = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return ok;
}

// Whether the server holding display `number` is the process `pid`: two tests that found the
// number free at once both start a server, and the one that loses may still be running when
// the winner's socket appears.
bool holds(int number, qint64 pid) {
    QFile lock(u"/tmp/.X%1-lock"_s.arg(number));
    return lock.open(QIODevice::ReadOnly) && lock.readAll().trimmed().toLongLong() == pid;
}
} // namespace

OwnXServer::OwnXServer(int firstDisplay) {
    const QString program = QStandardPaths::findExecutable(u"Xvfb"_s);
    if (program.isEmpty())
        return;
    for (int number = firstDisplay; number < firstDisplay + 60 && display.isEmpty(); ++number) {
        if (QFile::exists(u"/tmp/.X%1-lock"_s.arg(number)) ||
            QFile::exists(u"/tmp/.X11-unix/X%1"_s.arg(number)))
            continue;
        // -noreset: by default the server resets whenever its last client leaves (our own check
        // below, a finished xdotool), and a client that connects during the reset is refused.
        m_server.start(program, {u":%1"_s.arg(number), u"-noreset"_s, u"-screen"_s, u"0"_s,
                                 u"1280x800x24"_s, u"-nolisten"_s, u"tcp"_s});
        if (!m_server.waitForStarted())
            return;
        const QString candidate = u":%1"_s.arg(number);
        const bool settled = QTest::qWaitFor(
            [&] {
                return m_server.state() == QProcess::NotRunning ||
                       (QFile::exists(u"/tmp/.X11-unix/X%1"_s.arg(number)) &&
                        holds(number, m_server.processId()) && answers(candidate));
            },
            20000);
        if (settled && m_server.state() == QProcess::Running) {
            display = candidate;
        } else if (m_server.state() != QProcess::NotRunning) {
            m_server.kill();
            m_server.waitForFinished();
        }
    }
}

OwnXServer::~OwnXServer() {
    m_server.terminate();
    m_server.waitForFinished(5000);
}
