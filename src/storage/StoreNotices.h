#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

// What went wrong with the files Ovalith keeps, told once each: a write that failed (the file
// kept its old contents) or a stored list that could not be read and was moved aside. The
// desktop application shows them as they come (noticePosted); the command line prints them on
// standard error and does not report success when a write failed.
//
// Posting is safe from any thread; the signal is emitted on the object's (main) thread.
class StoreNotices : public QObject {
    Q_OBJECT
public:
    enum class Kind {
        writeFailed, // nothing was changed: the file holds what it held before
        movedAside,  // a list that did not decode was kept under a backup name
    };
    struct Notice {
        Kind kind;
        QString message; // one sentence for the user, naming the file
    };

    static StoreNotices& shared();

    void post(Kind kind, const QString& message);
    // The notices not taken yet, oldest first; each is handed out once.
    QList<Notice> takeAll();
    // Whether any write failed since the process started.
    bool anyWriteFailed() const;

signals:
    void noticePosted(const StoreNotices::Notice& notice);

private:
    mutable QMutex m_mutex;
    QList<Notice> m_pending;
    bool m_writeFailed = false;
};
