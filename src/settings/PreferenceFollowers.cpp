/*
 * Gathers the keys that PreferenceChanges reports into a pending set and, from a zero-length
 * timer, hands the whole set to dispatch(), which runs the followers it concerns in the order they
 * were added.
 */
#include "settings/PreferenceFollowers.h"

#include "settings/PreferenceChanges.h"

#include <QTimer>

PreferenceFollowers::PreferenceFollowers(QObject* parent) : QObject(parent) {
    connect(&PreferenceChanges::shared(), &PreferenceChanges::changed, this,
            &PreferenceFollowers::keyChanged);
}

void PreferenceFollowers::follow(const QStringList& keys, std::function<void()> follower) {
    m_followers.append({QSet<QString>(keys.cbegin(), keys.cend()), false, std::move(follower)});
}

void PreferenceFollowers::followAllBut(const QStringList& except, std::function<void()> follower) {
    m_followers.append({QSet<QString>(except.cbegin(), except.cend()), true, std::move(follower)});
}

void PreferenceFollowers::keyChanged(const QString& key) {
    // A burst of writes (a settings screen, another process's file) is followed once.
    if (m_pending.isEmpty())
        QTimer::singleShot(0, this, [this] { dispatch(std::exchange(m_pending, {})); });
    // Inserted after the emptiness check, because the first key of a burst is what starts the
    // timer.
    m_pending.insert(key);
}

void PreferenceFollowers::dispatch(const QSet<QString>& keys) const {
    for (const Follower& follower : m_followers) {
        // With `except` {a}, a change of {a, b} leaves {b} and runs; {a} alone leaves nothing.
        const bool concerned =
            follower.allBut ? !(keys - follower.keys).isEmpty() : follower.keys.intersects(keys);
        if (concerned)
            follower.run();
    }
}
