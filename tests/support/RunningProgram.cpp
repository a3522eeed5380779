/*
 * Runs a built program as a child process and lets a test watch and end it from outside. Output is
 * moved from the pipes into two growing strings, and the waiting methods poll these together with
 * the process state, so a program that ends early also ends the wait. Whatever still runs at
 * destruction is stopped.
 */
#include "support/RunningProgram.h"

#include "support/TestDesktop.h"

#include <QTest>

#include <csignal>

using namespace Qt::Literals::StringLiterals;

RunningProgram::RunningProgram(const QStringList& arguments, QProcessEnvironment environment,
                               const QString& program) {
    environment.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);
    m_process.setProcessEnvironment(environment);
    m_process.start(buildDir() + u'/' + program, arguments);
    m_process.waitForStarted();
    // Kept because QProcess reports 0 as the process id once the program has ended.
    m_pid = m_process.processId();
}

RunningProgram::~RunningProgram() {
    if (m_process.state() != QProcess::NotRunning)
        stop();
}

QString RunningProgram::buildDir() {
    return QString::fromUtf8(OVALITH_PROGRAM_DIR);
}

// QProcess hands out each byte once, so what is read must be appended for out() and err() to
// return everything since the start.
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
    // The wait also succeeds when the process has ended, so the text is looked for again to tell
    // the two cases apart.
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

QStringList RunningProgram::viewWarnings() {
    QStringList found;
    for (const QString& line : err().split(u'\n'))
        if (line.contains(u"qrc:/Ovalith/"_s))
            found.append(line);
    return found;
}

QString RunningProgram::waitForWindow(const TestDesktop& desktop, const QString& title,
                                      int timeoutMs) {
    QString window;
    (void)QTest::qWaitFor(
        [&] {
            window = desktop.findWindow(title, m_pid);
            return !window.isEmpty() || !isRunning();
        },
        timeoutMs);
    return window;
}

std::string RunningProgram::state() {
    const QString state = isRunning()
                              ? u"the program is still running"_s
                              : u"the program ended with status %1"_s.arg(m_process.exitCode());
    return (state + u"; it said:\n"_s + err()).toStdString();
}

bool RunningProgram::waitForEnd(int timeoutMs) {
    // waitForFinished() returns false for a process that has already ended, so the state is asked
    // as well.
    const bool ended =
        m_process.waitForFinished(timeoutMs) || m_process.state() == QProcess::NotRunning;
    read();
    return ended;
}

bool RunningProgram::endBy(int signal, int timeoutMs) {
    ::kill(pid_t(m_pid), signal);
    return waitForEnd(timeoutMs);
}

// True as well when the program had ended before the call; false means that it had to be killed.
bool RunningProgram::stop(int timeoutMs) {
    if (m_process.state() == QProcess::NotRunning)
        return true;
    m_process.terminate();
    if (waitForEnd(timeoutMs))
        return true;
    m_process.kill();
    waitForEnd(30'000);
    return false;
}
