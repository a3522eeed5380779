/*
 * Drains the pending store notices and hands each to the post callback as a title and message
 * under a numbered request id.
 */
#include "app/notify/StoreNoticeRelay.h"

#include "storage/StoreNotices.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

StoreNoticeRelay::StoreNoticeRelay(StoreNotices& notices, Post post, QObject* parent)
    : QObject(parent), m_notices(notices), m_post(std::move(post)) {
    // Connecting before the first drain covers both notices already waiting and those posted
    // later.
    connect(&m_notices, &StoreNotices::noticePosted, this, &StoreNoticeRelay::relayPending);
    relayPending();
}

void StoreNoticeRelay::relayPending() {
    for (const StoreNotices::Notice& notice : m_notices.takeAll()) {
        const bool failed = notice.kind == StoreNotices::Kind::writeFailed;
        // One counter serves both kinds, so ids never repeat within a relay: "store.writeFailed.1"
        // may be followed by "store.movedAside.2".
        m_post(u"store.%1.%2"_s.arg(failed ? u"writeFailed"_s : u"movedAside"_s).arg(++m_count),
               QCoreApplication::translate("StoreNoticeRelay",
                                           failed ? writeFailedTitle : movedAsideTitle),
               notice.message);
    }
}
