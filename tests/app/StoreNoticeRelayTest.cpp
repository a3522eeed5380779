/*
 * Checks that a relay turns store notices into titled notifications, both those posted before it
 * was made and those posted while it runs.
 */
#include "app/notify/StoreNoticeRelay.h"
#include "storage/StoreNotices.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(StoreNoticeRelay, EveryNoticeBecomesOneNotificationIncludingThoseBeforeStart) {
    StoreNotices notices;
    notices.post(StoreNotices::Kind::movedAside, u"The history could not be read."_s);
    QStringList posted;
    StoreNoticeRelay relay(notices,
                           [&](const QString& id, const QString& title, const QString& body) {
                               posted.append(id + u" | "_s + title + u" | "_s + body);
                           });
    notices.post(StoreNotices::Kind::writeFailed, u"The settings could not be saved."_s);
    // The result is compared only after events have been processed, so the relay may deliver
    // through the event loop.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // The number at the end of each id counts on across the kinds: movedAside gets 1, and
    // writeFailed gets 2.
    EXPECT_EQ(posted,
              (QStringList{u"store.movedAside.1 | Ovalith set a damaged list aside | The history "
                           "could not be read."_s,
                           u"store.writeFailed.2 | Ovalith could not save a change | The settings "
                           "could not be saved."_s}));
}
