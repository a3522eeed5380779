#include "support/OwnXServer.h"

#include <QStandardPaths>
#include <QTest>

#include <xcb/xcb.h>

using namespace Qt::Literals::StringLiterals;

namespace {
// Whether a client gets through to the server: Xvfb prints its number before it accepts
// clients only on some versions, and a server that fails while it starts leaves nothing to say.
bool answers(const QString& display) {
    xcb_connection_t* connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    const bool ok = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return ok;
}
} // namespace

OwnXServer::OwnXServer() {
    const QString program = QStandardPaths::findExecutable(u"Xvfb"_s);
    if (program.isEmpty()) {
        problem = u"Xvfb is not installed (scripts/setup installs it)"_s;
        return;
    }
    // -displayfd 1: the server chooses a free number and writes it on its standard output.
    // -noreset: by default the server resets whenever its last client leaves (our own check
    // below, a finished xdotool), and a client that connects during the reset is refused.
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.start(program, {u"-displayfd"_s, u"1"_s, u"-noreset"_s, u"-screen"_s, u"0"_s,
                             u"1280x800x24"_s, u"-nolisten"_s, u"tcp"_s});
    if (!m_server.waitForStarted()) {
        problem = u"Xvfb did not start: "_s + m_server.errorString();
        return;
    }
    QByteArray said;
    const bool numbered = QTest::qWaitFor(
        [&] {
            said += m_server.readAllStandardOutput();
            return said.contains('\n') || m_server.state() == QProcess::NotRunning;
        },
        30000);
    bool isNumber = false;
    const int number = said.trimmed().toInt(&isNumber);
    if (!numbered || !isNumber) {
        problem = u"Xvfb gave no display number (it said \"%1\")"_s.arg(
            QString::fromLocal8Bit(said.trimmed()));
        return;
    }
    const QString candidate = u":%1"_s.arg(number);
    if (!QTest::qWaitFor(
            [&] { return m_server.state() != QProcess::Running || answers(candidate); }, 20000) ||
        m_server.state() != QProcess::Running) {
        problem = u"Xvfb on %1 does not answer"_s.arg(candidate);
        return;
    }
    display = candidate;
}

OwnXServer::~OwnXServer() {
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(5000)) {
        m_server.kill();
        m_server.waitForFinished();
    }
}
