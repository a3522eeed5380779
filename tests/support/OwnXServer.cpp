#include "support/OwnXServer.h"

#include <QFile>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

OwnXServer::OwnXServer(int firstDisplay) {
    const QString program = QStandardPaths::findExecutable(u"Xvfb"_s);
    if (program.isEmpty())
        return;
    for (int number = firstDisplay; number < firstDisplay + 60 && display.isEmpty(); ++number) {
        if (QFile::exists(u"/tmp/.X%1-lock"_s.arg(number)) ||
            QFile::exists(u"/tmp/.X11-unix/X%1"_s.arg(number)))
            continue;
        m_server.start(program, {u":%1"_s.arg(number), u"-screen"_s, u"0"_s, u"1280x800x24"_s,
                                 u"-nolisten"_s, u"tcp"_s});
        if (!m_server.waitForStarted())
            return;
        const bool up = QTest::qWaitFor(
            [&] {
                return QFile::exists(u"/tmp/.X11-unix/X%1"_s.arg(number)) ||
                       m_server.state() == QProcess::NotRunning;
            },
            10000);
        if (up && m_server.state() == QProcess::Running)
            display = u":%1"_s.arg(number);
    }
}

OwnXServer::~OwnXServer() {
    m_server.terminate();
    m_server.waitForFinished(5000);
}
