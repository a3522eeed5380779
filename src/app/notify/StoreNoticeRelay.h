#pragma once

#include <QCoreApplication> // QT_TRANSLATE_NOOP
#include <QObject>
#include <QString>

#include <functional>

class StoreNotices;

// Tells the user when a file Ovalith keeps (settings, history, watched folders) could not be
// saved, or a damaged list was set aside: the command line prints these, and the desktop
// application would otherwise let them pass unseen. Each notice becomes one notification.
class StoreNoticeRelay : public QObject {
    Q_OBJECT
public:
    using Post =
        std::function<void(const QString& requestId, const QString& title, const QString& body)>;

    static constexpr const char* writeFailedTitle =
        QT_TRANSLATE_NOOP("StoreNoticeRelay", "Ovalith could not save a change");
    static constexpr const char* movedAsideTitle =
        QT_TRANSLATE_NOOP("StoreNoticeRelay", "Ovalith set a damaged list aside");

    // Relays what is pending now, then every notice as it comes.
    StoreNoticeRelay(StoreNotices& notices, Post post, QObject* parent = nullptr);

private:
    void relayPending();

    StoreNotices& m_notices;
    Post m_post;
    int m_count = 0;
};
