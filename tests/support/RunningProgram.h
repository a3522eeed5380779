#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <string>

class TestDesktop;

// A program of the build (`ovalith` unless told otherwise; with a command, or as the desktop
// application) running as a process of its own, with everything it has printed so far. Tests
// end it from outside, so it runs without the leak check; it is stopped at the end of the test
// if it still runs.
class RunningProgram {
public:
    // `environment`: the test's own, unless told otherwise (a TestDesktop's, for windows).
    explicit RunningProgram(
        const QStringList& arguments,
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment(),
        const QString& program = QStringLiteral("ovalith"));
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // Where the build puts its programs.
    static QString buildDir();

    qint64 pid() const { return m_pid; }
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    int exitCode() const { return m_process.exitCode(); }
    bool crashed() const { return m_process.exitStatus() == QProcess::CrashExit; }
    // Standard output and standard error as printed so far.
    QString out();
    QString err();
    // Waits until `text` is on standard error, or the process has ended.
    bool errorsSay(const QString& text, int timeoutMs = 60'000);
    // The result lines of the commands ("OK ..." and "FAILED ...") printed so far.
    QStringList resultLines();
    // Waits until `count` result lines are printed, or the process has ended.
    bool printsResults(int count, int timeoutMs = 120'000);
    // What the views complained about on standard error (QML warnings name their file).
    QStringList viewWarnings();
    // Waits for the application's window titled `title` on `desktop`; its id, or empty.
    QString waitForWindow(const TestDesktop& desktop,
                          const QString& title = QStringLiteral("Ovalith"), int timeoutMs = 60'000);
    // Whether the program is still running and what it said, for a failure message.
    std::string state();
    // Waits for the process to end by itself.
    bool waitForEnd(int timeoutMs = 60'000);
    // Sends `signal` and waits for the process to end.
    bool endBy(int signal, int timeoutMs = 30'000);
    // Asks the program to quit (SIGTERM) and kills it if it has not after `timeoutMs`;
    // whether it quit when asked.
    bool stop(int timeoutMs = 10'000);

private:
    void read();

    QProcess m_process;
    qint64 m_pid = 0;
    QString m_out;
    QString m_err;
};
