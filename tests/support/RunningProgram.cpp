#include "support/RunningProgram.h"

#include "support/TestEnvironment.h"

#include <QTest>

#include <csignal>

using namespace Qt::Literals::StringLiterals;

RunningProgram::RunningProgram(const QStringList& arguments, QProcessEnvironment environment) {
    environment.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);
    m_process.setProcessEnvironment(environment);
    m_process.start(TestEnvironment::buildDir() + u"/ovalith"_s, arguments);
    m_process.waitForStarted();
}

RunningProgram::~RunningProgram() {
    m_process.kill();
    m_process.waitForFinished();
}

void RunningProgram::read() {
    m_out += QString::fromUtf8(m_process.readAllStandardOutput());
    m_err += QString::fromUtf8(m_process.readAllStandardError());
}

QString RunningProgram::out() {
    read();
    return m_out;
}

QString RunningProgram::err() {
    read();
    return m_err;
}

bool RunningProgram::errorsSay(const QString& text, int timeoutMs) {
    const bool ended =
        QTest::qWaitFor([&] { return err().contains(text) || !isRunning(); }, timeoutMs);
    return ended && err().contains(text);
}

QStringList RunningProgram::resultLines() {
    QStringList lines;
    for (const QString& line : out().split(u'\n'))
        if (line.startsWith(u"OK "_s) || line.startsWith(u"FAILED "_s))
            lines.append(line);
    return lines;
}

bool RunningProgram::printsResults(int count, int timeoutMs) {
    const bool ended =
        QTest::qWaitFor([&] { return resultLines().size() >= count || !isRunning(); }, timeoutMs);
    return ended && resultLines().size() >= count;
}

bool RunningProgram::endBy(int signal, int timeoutMs) {
    ::kill(pid_t(m_process.processId()), signal);
    return m_process.waitForFinished(timeoutMs);
}
