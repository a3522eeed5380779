#pragma once

// What the desktop benchmarks share: the tests' own desktop (X server, session bus, xdotool)
// and program driver, a private home for each launch, and figures read from /proc.

#include "support/RunningProgram.h"
#include "support/TestDesktop.h"
#include "support/WindowWatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <optional>

// A fresh home, config and runtime folder for each launch, on `desktop`.
struct AppHome {
    QTemporaryDir root;

    QString configFile() const {
        return root.path() + QStringLiteral("/config/ovalith/ovalith.conf");
    }
    // Stores `settings` ("[General]\nkey=value\n") before the launch.
    bool writeConfig(const QByteArray& settings) const {
        QDir().mkpath(root.path() + QStringLiteral("/config/ovalith"));
        QFile config(configFile());
        return config.open(QIODevice::WriteOnly) && config.write(settings) == settings.size();
    }
    QProcessEnvironment environment(const TestDesktop& desktop) const {
        QProcessEnvironment env = desktop.environment;
        for (const char* sub : {"home", "config", "data", "runtime"})
            QDir().mkpath(root.path() + QLatin1Char('/') + QLatin1String(sub));
        QFile::setPermissions(root.path() + QStringLiteral("/runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("HOME"), root.path() + QStringLiteral("/home"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), root.path() + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.path() + QStringLiteral("/runtime"));
        return env;
    }
    // Waits for the end of the application's launch: its last step stores the tools it found
    // installed on the system.
    bool waitForLaunch(int timeoutMs = 60000) const {
        return QTest::qWaitFor(
            [&] {
                QFile config(configFile());
                return config.open(QIODevice::ReadOnly) && config.readAll().contains("ffmpegPath=");
            },
            timeoutMs);
    }
};

// A field of /proc/PID/status in kilobytes ("VmRSS" resident now, "VmHWM" its peak).
inline qint64 statusKilobytes(qint64 pid, const QByteArray& field) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

inline qint64 residentKilobytes(qint64 pid) {
    return statusKilobytes(pid, "VmRSS");
}

// Waits until the process's resident memory has stayed within 1% for a whole second: what it
// was doing (loading, drawing, decoding thumbnails) is done.
inline bool waitForSteadyMemory(qint64 pid, int timeoutMs = 60000) {
    qint64 reference = residentKilobytes(pid);
    QElapsedTimer steady;
    steady.start();
    return QTest::qWaitFor(
        [&] {
            const qint64 now = residentKilobytes(pid);
            if (now < 0)
                return true;
            if (std::abs(now - reference) * 100 > reference) {
                reference = now;
                steady.restart();
            }
            return steady.elapsed() >= 1000;
        },
        timeoutMs);
}

// Says why the desktop could not be set up; true when it was.
inline bool desktopReady(const TestDesktop& desktop) {
    if (desktop.problem().isEmpty())
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(desktop.problem()));
    return false;
}

// Sorts its own copy. An even count takes the upper middle: of 10 values, index 5, the sixth
// smallest.
template <typename T> T median(QList<T> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? T() : values.at(values.size() / 2);
}
