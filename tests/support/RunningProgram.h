#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// `ovalith` of the build (with a command, or as the desktop application) running as a process of
// its own, with everything it has printed so far. Tests end it from outside, so it runs without
// the leak check; it is killed at the end of the test if it still runs.
class RunningProgram {
public:
    // `environment`: the test's own, unless told otherwise.
    explicit RunningProgram(
        const QStringList& arguments,
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    qint64 pid() const { return m_process.processId(); }
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    // Standard output and standard error as printed so far.
    QString out();
    QString err();
    // Waits until `text` is on standard error, or the process has ended.
    bool errorsSay(const QString& text, int timeoutMs = 60'000);
    // The result lines of the commands ("OK ..." and "FAILED ...") printed so far.
    QStringList resultLines();
    // Waits until `count` result lines are printed, or the process has ended.
    bool printsResults(int count, int timeoutMs = 120'000);
    // Sends `signal` and waits for the process to end.
    bool endBy(int signal, int timeoutMs = 30'000);

private:
    void read();

    QProcess m_process;
    QString m_out;
    QString m_err;
};
