/*
 * Keeps a snapshot of the queue's running jobs and offers it to views as rows. When the queue's
 * list changes, reload() swaps the snapshot and resets the model; when one job changes its status
 * or progress, jobChanged() updates just that job's row. The lookups by path all go through
 * jobOf() and search the same snapshot. They are plain calls with no change signal of their own,
 * so both ways of updating also move the revision, which a binding reads to be evaluated again.
 */
#include "app/compress/RunningJobsModel.h"

#include "engine/JobQueue.h"

#include <QFileInfo>

RunningJobsModel::RunningJobsModel(QObject* parent)
    : RunningJobsModel(JobQueue::mainWindow(), parent) {}

RunningJobsModel::RunningJobsModel(JobQueue& queue, QObject* parent)
    : QAbstractListModel(parent), m_queue(queue) {
    connect(&m_queue, &JobQueue::runningJobsChanged, this, &RunningJobsModel::reload);
    connect(&m_queue, &JobQueue::jobStatusChanged, this, &RunningJobsModel::jobChanged);
    connect(&m_queue, &JobQueue::jobProgressChanged, this, &RunningJobsModel::jobChanged);
    // Jobs may already be running when the model is made, and no signal would tell of those.
    reload();
}

int RunningJobsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_jobs.size());
}

QVariant RunningJobsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_jobs.size())
        return {};
    const JobPtr& job = m_jobs.at(index.row());
    switch (role) {
    case nameRole:
        return QFileInfo(job->userInputURL().toLocalFile()).fileName();
    case statusRole:
        return job->status();
    case progressRole:
        return job->progress();
    case showsProgressRole: // pictures report no progress of their own
        return job->kind() != OutputKind::image;
    default:
        return {};
    }
}

QHash<int, QByteArray> RunningJobsModel::roleNames() const {
    return {{nameRole, "name"},
            {statusRole, "status"},
            {progressRole, "progress"},
            {showsProgressRole, "showsProgress"}};
}

void RunningJobsModel::reload() {
    const QList<JobPtr> running = m_queue.runningJobs();
    // Lists compare element by element in order, so the same jobs in another order still reset the
    // rows.
    if (running == m_jobs)
        return;
    // Compared before m_jobs is replaced. When one job ends and another takes its place, the rows
    // reset but countChanged stays silent.
    const bool countMoves = running.size() != m_jobs.size();
    beginResetModel();
    m_jobs = running;
    endResetModel();
    if (countMoves)
        emit countChanged();
    // Moved after the new list is in place, so a binding woken by the signal looks up the new
    // jobs.
    ++m_revision;
    emit revisionChanged();
}

JobPtr RunningJobsModel::jobOf(const QString& path) const {
    // If two jobs share an input path, the first in the queue's order answers.
    for (const JobPtr& job : m_jobs)
        if (job->userInputURL().toLocalFile() == path)
            return job;
    return {};
}

bool RunningJobsModel::isRunning(const QString& path) const {
    return bool(jobOf(path));
}

QString RunningJobsModel::statusOf(const QString& path) const {
    const JobPtr job = jobOf(path);
    return job ? job->status() : QString();
}

double RunningJobsModel::progressOf(const QString& path) const {
    const JobPtr job = jobOf(path);
    return job ? job->progress() : 0.0;
}

bool RunningJobsModel::showsProgressOf(const QString& path) const {
    const JobPtr job = jobOf(path);
    return job && job->kind() != OutputKind::image;
}

void RunningJobsModel::jobChanged(const JobPtr& job) {
    // A job that is not in the snapshot has no row to update and leaves the revision alone.
    const qsizetype row = m_jobs.indexOf(job);
    if (row < 0)
        return;
    const QModelIndex changed = index(int(row));
    emit dataChanged(changed, changed, {statusRole, progressRole});
    ++m_revision;
    emit revisionChanged();
}
