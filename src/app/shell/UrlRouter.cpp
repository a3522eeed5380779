/*
 * Delays incoming targets, turns them into jobs and appends these in one call, with callbacks that
 * default to the shared parser and watcher.
 */
#include "app/shell/UrlRouter.h"

#include "automation/DeeplinkParser.h"
#include "automation/Watcher.h"

#include <QDir>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

UrlRouter::UrlRouter(Scheduler schedule, JobsForURL jobsForURL, AppendJobs append)
    : m_schedule(std::move(schedule)), m_jobsForURL(std::move(jobsForURL)),
      m_append(std::move(append)) {
    if (!m_jobsForURL)
        m_jobsForURL = [](const QString& text) {
            return DeeplinkParser::shared().jobsForURL(text);
        };
    if (!m_append)
        m_append = [](const QList<JobPtr>& jobs) {
            Watcher::shared().addJobs(jobs);
        };
}

void UrlRouter::route(const QStringList& targets) {
    if (targets.isEmpty())
        return;
    // The task copies the targets but keeps a pointer to the router, which must still exist when
    // the delay ends.
    m_schedule(routingDelayMs, [this, targets] {
        QList<JobPtr> jobs;
        for (const QString& target : targets)
            jobs += m_jobsForURL(target);
        if (!jobs.isEmpty())
            m_append(jobs);
    });
}

QString UrlRouter::urlText(const QString& argument, const QString& workingFolder) {
    if (argument.contains(u"://"_s) || argument.startsWith(u"ovalith:"_s, Qt::CaseInsensitive) ||
        argument.startsWith(u"file:"_s, Qt::CaseInsensitive))
        return argument;
    return QUrl::fromLocalFile(QDir::cleanPath(QDir(workingFolder).absoluteFilePath(argument)))
        .toString(QUrl::FullyEncoded);
}
