#include "app/notify/Notifier.h"
#include "app/shell/FileRevealer.h"
#include "platform/ApplicationId.h"
#include "support/DesktopStandIns.h"
#include "support/FakeDesktop.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>
#include <QTest>
#include <QVariantMap>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(Notifier, WithoutANotificationServerPostingQuietlyDoesNothing) {
    Notifier notifier; // no session bus at all in tests
    QSignalSpy posted(&notifier, &Notifier::posted);
    notifier.post(u"compress.finish.1"_s, u"Done"_s, u"2 files"_s); // returns at once
    EXPECT_EQ(posted.count(), 0);

    PrivateBus bus; // a bus, but nobody serves notifications on it
    ASSERT_EQ(bus.problem, QString());
}

TEST(Notifier, PostsWithActionSoundAndIdAndAClickRevealsTheFiles) {
    PrivateBus bus;
    ASSERT_EQ(bus.problem, QString());
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address.toUtf8());
    DesktopStandIns standIns(bus.address);
    ASSERT_TRUE(standIns.serveNotifications());
    ASSERT_TRUE(standIns.serveFileManager());
    const auto& notifications = standIns.notifications;
    const auto& fileManager = standIns.fileManager;

    Notifier notifier;
    QSignalSpy posted(&notifier, &Notifier::posted);
    // The middle entry is no URL. The reveal expected at the end holds only the first and third,
    // in this order, so an unusable entry is dropped without losing its neighbours.
    notifier.post(u"compress.finish.abc"_s, u"Compression finished"_s, u"2 files"_s,
                  {u"file:///w/a%20b.mp4"_s, u"::not a url::"_s, u"file:///w/c.png"_s});
    // This one carries a file as well, so a click on it that reveals nothing can only be down to
    // its identifier.
    notifier.post(u"tools.ready"_s, u"Tools installed"_s, QString(), {u"file:///w/x.png"_s});
    ASSERT_TRUE(QTest::qWaitFor([&] { return posted.count() == 2; }, 5000));

    ASSERT_EQ(notifications.posted.size(), 2);
    const auto& first = notifications.posted.first();
    EXPECT_EQ(first.summary, u"Compression finished"_s);
    EXPECT_EQ(first.icon, applicationId());
    // Actions travel as a flat list of key, label, key, label, so index 0 is the first key.
    // value() yields an empty string for an empty list, which fails the check instead of asserting
    // inside Qt.
    EXPECT_EQ(first.actions.value(0), u"default"_s);
    EXPECT_EQ(first.hints.value(u"desktop-entry"_s).toString(), applicationId());
    EXPECT_FALSE(first.hints.value(u"sound-name"_s).toString().isEmpty());

    // The spy keeps one argument list per emission: at(0).at(1) is the second argument of the
    // first emission, the id that a click has to name.
    const uint finishId = posted.at(0).at(1).toUInt();
    const uint otherId = posted.at(1).at(1).toUInt();
    standIns.invokeAction(otherId, u"default"_s);    // not a compress.finish notification
    standIns.invokeAction(finishId, u"dismissed"_s); // not the default action
    standIns.invokeAction(finishId, u"default"_s);
    // The clicks arrive in order and each is answered in turn, so a reveal for either of the
    // first two would have come before the third's.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fileManager.shown.isEmpty(); }, 5000));
    // Exactly one reveal: the two clicks sent earlier must not have added their own.
    ASSERT_EQ(fileManager.shown.size(), 1);
    EXPECT_EQ(fileManager.shown.first(),
              (QStringList{u"file:///w/a%20b.mp4"_s, u"file:///w/c.png"_s}));
}

TEST(Notifier, WithoutAFileManagerServiceTheFolderIsOpened) {
    PrivateBus bus;
    ASSERT_EQ(bus.problem, QString());
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address.toUtf8());
    FakeDesktop desktop;
    desktop.install();
    FileRevealer::reveal({QUrl::fromLocalFile(u"/w/folder/clip.mp4"_s)});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The lock lives only for one poll, so whoever fills the log can take the mutex
            // between polls.
            QMutexLocker lock(&desktop.log->mutex);
            return !desktop.log->openedURLs.isEmpty();
        },
        10000));
    // Taken only once the wait is over. QMutex is not recursive, so holding it during the wait
    // would deadlock the poll above.
    QMutexLocker lock(&desktop.log->mutex);
    EXPECT_EQ(desktop.log->openedURLs.first(), QUrl::fromLocalFile(u"/w/folder"_s));
}

// Neither a file manager service nor a handler for folders: a notification says where it is.
TEST(Notifier, WithNothingToOpenTheFolderANotificationSaysWhereTheFileIs) {
    PrivateBus bus;
    ASSERT_EQ(bus.problem, QString());
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address.toUtf8());
    DesktopStandIns standIns(bus.address);
    ASSERT_TRUE(standIns.serveNotifications());
    const auto& notifications = standIns.notifications;
    struct NoHandler : Workspace {
        bool openUrl(const QUrl&) override { return false; }
    };
    FakeDesktop desktop;
    desktop.install();
    // Comes after desktop.install(), so that the workspace whose openUrl fails is the one in place
    // when the reveal runs.
    DesktopServices::install(nullptr, nullptr, nullptr, std::make_shared<NoHandler>());
    FileRevealer::reveal({QUrl::fromLocalFile(u"/w/folder/clip.mp4"_s)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notifications.posted.isEmpty(); }, 10000));
    EXPECT_EQ(notifications.posted.first().summary, u"No file manager to show the file"_s);
    EXPECT_EQ(notifications.posted.first().body, u"The file is in /w/folder"_s);
}
