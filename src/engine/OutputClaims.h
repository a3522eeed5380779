#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QUuid>

class Job;

// The result names a run has promised to its jobs. Jobs that run side by side could otherwise
// both find "name 1" free and race for it; here each job claims its name in list order before
// it starts, passing over names that exist or are promised to an earlier job, so the names
// follow the input order whatever finishes first. A job that ends without a result gives its
// name back. Not locked: the queue calls it under its own mutex.
class OutputClaims {
public:
    // Settles the job's output name; nothing when the job has claimed one already.
    void claim(Job& job);
    bool hasClaimed(const Job& job) const;
    // Gives back a name whose job wrote nothing there.
    void release(const Job& job);
    void clear();

private:
    QHash<QString, QUuid> m_owners; // claimed path -> the job that holds it
    QHash<QUuid, QString> m_names;  // job -> the path it holds
};
