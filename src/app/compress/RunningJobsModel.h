#pragma once

#include "engine/Job.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class JobQueue;

// The jobs running now, one row per job side by side: its file, status and own progress, also
// looked up by the input's path for the input cell that shows it. Follows the main window's
// queue, or the one a test gives it.
class RunningJobsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // Moves with every change of a running job, for bindings on the lookups below.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    enum Role { nameRole = Qt::UserRole + 1, statusRole, progressRole, showsProgressRole };

    explicit RunningJobsModel(QObject* parent = nullptr);
    explicit RunningJobsModel(JobQueue& queue, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_jobs.size()); }
    int revision() const { return m_revision; }

    // The running job of the input at `path`: whether there is one, its status and progress.
    Q_INVOKABLE bool isRunning(const QString& path) const;
    Q_INVOKABLE QString statusOf(const QString& path) const;
    Q_INVOKABLE double progressOf(const QString& path) const;
    Q_INVOKABLE bool showsProgressOf(const QString& path) const;

signals:
    void countChanged();
    void revisionChanged();

private:
    void reload();
    void jobChanged(const JobPtr& job);
    JobPtr jobOf(const QString& path) const;

    JobQueue& m_queue;
    QList<JobPtr> m_jobs;
    int m_revision = 0;
};
