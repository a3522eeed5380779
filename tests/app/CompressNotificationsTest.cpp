#include "AppTestSupport.h"
#include "NotifyingCompressView.h"
#include "app/compress/CompressViewModel.h"
#include "app/compress/NotificationAccess.h"
#include "app/notify/Notifier.h"
#include "settings/Preferences.h"
#include "support/DesktopStandIns.h"
#include "support/FakeDesktop.h"
#include "support/PrivateBus.h"
#include "support/RunnerHarness.h"
#include "support/TestEnvironment.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString file(const QString& name, qint64 size) {
    return NotifyingCompressView::file(name, size);
}

} // namespace

TEST(CompressNotifications, RunsPostExactTextsThatRevealTheResults) {
    NotifyingCompressView view;
    ASSERT_EQ(view.problem(), QString());
    CompressViewModel& model = *view.model;
    FakeToolQueue& runner = view.runner;
    ManualScheduler& clock = view.clock;
    QSignalSpy& posted = view.posted;
    DesktopStandIns& standIns = *view.standIns;
    ASSERT_TRUE(standIns.serveNotifications());
    ASSERT_TRUE(standIns.serveFileManager());
    const auto& notifications = standIns.notifications;
    const auto& fileManager = standIns.fileManager;
    // The answer comes back later through the event loop, so the stored preference is polled. It
    // has to be on before the first run, as notifications are posted only with it.
    model.banners()->notifyMe(); // a server answers now
    ASSERT_TRUE(QTest::qWaitFor([&] { return prefs::notifyWhenFinish.read(); }, 10000));
    EXPECT_EQ(model.banners()->notificationErrorMessage(), QString());

    // One file, then two.
    const QString one = file(u"single/clip.mp4"_s, 100);
    model.setInputs({QUrl::fromLocalFile(one)});
    model.run()->compress();
    EXPECT_TRUE(clock.pending.empty()); // notifications are on: no reminder
    ASSERT_TRUE(posted.wait(30000));
    ASSERT_TRUE(model.run()->hasResults());
    // Kept now because after the next compress() the queue lists the jobs of that run, not this
    // one.
    const QString output = runner.jobs().first()->outputFileURL().toLocalFile();

    model.setInputs({QUrl::fromLocalFile(file(u"pair/a.mp4"_s, 100)),
                     QUrl::fromLocalFile(file(u"pair/b.mp4"_s, 100))});
    model.run()->compress();
    // The spy has been counting since the view was made, so two means one notification for each
    // run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return posted.count() == 2; }, 30000));
    QStringList outputs;
    // In job order and fully encoded, the form in which the file manager is handed the files.
    for (const JobPtr& job : runner.jobs())
        outputs.append(job->outputFileURL().toString(QUrl::FullyEncoded));
    ASSERT_EQ(notifications.posted.size(), 2);
    EXPECT_EQ(notifications.posted[0].summary, u"Compression finished 🎉"_s);
    EXPECT_EQ(notifications.posted[0].body,
              u"File saved to "_s + output + u". Click to open in file manager"_s);
    EXPECT_EQ(notifications.posted[1].summary, u"Compression finished 🎉"_s);
    EXPECT_EQ(notifications.posted[1].body, u"2 files saved to "_s +
                                                TestEnvironment::path(u"pair"_s) +
                                                u". Click to open them in file manager"_s);
    // The two inputs hold 200 bytes together, so 120 bytes saved means that the outputs come to
    // 80.
    EXPECT_EQ(model.run()->reducedSizeString(), u"120 bytes"_s);
    for (int i = 0; i < 2; ++i) {
        const QString id = posted.at(i).at(0).toString();
        // The prefix is 16 characters long, so mid(16) below leaves just the UUID; a malformed one
        // would parse to a null UUID.
        ASSERT_TRUE(id.startsWith(u"compress.finish."_s)) << id.toStdString();
        EXPECT_FALSE(QUuid::fromString(id.mid(16)).isNull()) << id.toStdString();
    }
    EXPECT_NE(posted.at(0).at(0), posted.at(1).at(0));

    // A click on the second reveals both results.
    standIns.invokeAction(posted.at(1).at(1).toUInt(), u"default"_s);
    // One call carries both files, so the first entry is compared with the whole list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fileManager.shown.isEmpty(); }, 10000));
    EXPECT_EQ(fileManager.shown.first(), outputs);
}

TEST(CompressNotifications, NotifyMeExplainsWhyWhenNoServerAnswers) {
    PrivateBus bus; // a bus, but nobody serves notifications on it
    ASSERT_EQ(bus.problem, QString());
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address.toUtf8());
    CompressViewModel::Collaborators with;
    // Only the probe is replaced. With requestNotifications left unset, notifyMe() asks on the bus
    // itself.
    with.probe = [](const QString&) {
        return MediaChecks::Facts{};
    };
    CompressViewModel model(with);
    // Nobody serves notifications yet.
    model.banners()->notifyMe();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !model.banners()->notificationErrorMessage().isEmpty(); }, 10000));
    // Only the ending is compared, as the reason before it depends on how the bus answers.
    EXPECT_TRUE(model.banners()->notificationErrorMessage().endsWith(
        u". Please check your notification settings"_s))
        << model.banners()->notificationErrorMessage().toStdString();
    EXPECT_FALSE(prefs::notifyWhenFinish.read());
}
