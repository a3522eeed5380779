#pragma once

#include "automation/BackgroundRunner.h"
#include "automation/NotchPanel.h"
#include "automation/Watcher.h"

#include <QMutex>
#include <QStringList>

// A background runner that runs nothing and records how batches reach it.
class RecordingRunner : public BackgroundRunner {
public:
    struct HandOver {
        bool appended;
        QList<JobPtr> jobs;
    };
    bool running = false;
    QList<HandOver> handOvers;
    bool startsRunning = true; // a replace starts a run that lasts until `finish`

    bool isRunning() const override { return running; }
    void appendJobs(const QList<JobPtr>& jobs) override {
        handOvers.append({true, jobs});
        QMutexLocker lock(&m_mutex);
        m_jobs += jobs;
    }
    void replaceJobsAndRun(const QList<JobPtr>& jobs) override {
        handOvers.append({false, jobs});
        running = startsRunning;
        QMutexLocker lock(&m_mutex);
        m_jobs = jobs;
    }
    void terminate() override { running = false; }
    QList<JobPtr> jobs() const override {
        QMutexLocker lock(&m_mutex);
        return m_jobs;
    }
    void setListed(const QList<JobPtr>& jobs) {
        QMutexLocker lock(&m_mutex);
        m_jobs = jobs;
    }

private:
    mutable QMutex m_mutex;
    QList<JobPtr> m_jobs;
};

struct RecordingPanel : NotchPanel {
    QStringList shown; // "folder style"
    void show(const QString& folderPath, NotchStyle style, std::optional<double>) override {
        shown.append(folderPath + u' ' + rawValue(style));
    }
};

// A watcher that also remembers the order in which its monitors reported files.
class ObservedWatcher : public Watcher {
public:
    ~ObservedWatcher() override { stopWatching(); } // no report may reach a half-gone object
    void handleNewFile(const QString& path, const WatchSetting& record) override {
        {
            QMutexLocker lock(&m_reportMutex);
            m_reported.append(path);
        }
        Watcher::handleNewFile(path, record);
    }
    QStringList reported() const {
        QMutexLocker lock(&m_reportMutex);
        return QStringList(m_reported.cbegin(), m_reported.cend()); // no shared buffer
    }

private:
    mutable QMutex m_reportMutex;
    QStringList m_reported;
};
