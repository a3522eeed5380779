#pragma once

#include "engine/Job.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class JobQueue;

// The main window's rows of the jobs running now, one per job side by side: its file, status
// and own progress. Follows the main window's queue, or the one a test gives it.
class RunningJobsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { nameRole = Qt::UserRole + 1, statusRole, progressRole, showsProgressRole };

    explicit RunningJobsModel(QObject* parent = nullptr);
    explicit RunningJobsModel(JobQueue& queue, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_jobs.size()); }

signals:
    void countChanged();

private:
    void reload();
    void jobChanged(const JobPtr& job);

    JobQueue& m_queue;
    QList<JobPtr> m_jobs;
};
