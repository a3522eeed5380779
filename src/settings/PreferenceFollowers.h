#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// Who follows which preference keys: each follower names the keys it reads and runs once for
// each turn of the event loop in which one of them changed (in this process or another), so a
// write that concerns one part (a history record, an option of the compress view) does not
// make every other part read the store again. The views that read many keys follow every key
// but those they never read.
class PreferenceFollowers : public QObject {
    Q_OBJECT
public:
    // Follows PreferenceChanges::shared().
    explicit PreferenceFollowers(QObject* parent = nullptr);

    void follow(const QStringList& keys, std::function<void()> follower);
    // Runs for any changed key but `except`.
    void followAllBut(const QStringList& except, std::function<void()> follower);

    // The keys that changed in one turn, told to their followers (each runs at most once).
    void dispatch(const QSet<QString>& keys) const;

private:
    void keyChanged(const QString& key);

    struct Follower {
        QSet<QString> keys;
        bool allBut = false; // `keys` are the ones it does not follow
        std::function<void()> run;
    };
    QList<Follower> m_followers;
    QSet<QString> m_pending;
};
