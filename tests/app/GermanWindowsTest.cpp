#include "AllViewModels.h"
#include "NotifyingCompressView.h"
#include "app/compress/CompressViewModel.h"
#include "app/compress/NotificationAccess.h"
#include "app/notify/Notifier.h"
#include "app/thumbnails/ThumbnailProvider.h"
#include "i18n/UiLanguage.h"
#include "settings/Preferences.h"
#include "support/DesktopStandIns.h"
#include "support/FakeDesktop.h"
#include "support/PrivateBus.h"
#include "support/RunnerHarness.h"
#include "support/TestEnvironment.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The application as a user with LANGUAGE=de starts it: the loader reads the environment.
class UnderLanguageDe : public ::testing::Test {
protected:
    // A failed assertion here skips the test body, so no test compares German texts without the
    // German language in place. TearDown() still runs.
    void SetUp() override {
        qputenv("LANGUAGE", "de");
        ASSERT_EQ(UiLanguage::install(), u"de"_s);
    }
    // The tests share one process, so the variable, the installed language and the default locale
    // are all undone; otherwise later tests would see German.
    void TearDown() override {
        qunsetenv("LANGUAGE");
        UiLanguage::install({});
        QLocale::setDefault(m_locale);
    }

private:
    // Built with the fixture, before SetUp() runs, so it holds the default locale from before the
    // language change.
    QLocale m_locale;
};

// Every text the items under `root` show.
QStringList textsUnder(QQuickItem* root) {
    QStringList texts;
    // An item without a `text` property gives an invalid variant, which reads as an empty string
    // and is skipped.
    if (const QString text = root->property("text").toString(); !text.isEmpty())
        texts.append(text);
    for (QQuickItem* child : root->childItems())
        texts += textsUnder(child);
    return texts;
}

} // namespace

TEST_F(UnderLanguageDe, TheMainWindowAndTheSettingsWindowShowGerman) {
    prefs::shouldShowOnboardingV2.write(false);
    // Declared before the engine and the windows, so the view models outlive the QML that is bound
    // to them.
    ViewModels models;
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    // The engine takes ownership of the provider.
    engine.addImageProvider(u"thumbnail"_s, new ThumbnailProvider);
    QuickWindowDeck deck(engine, models.properties());
    models.shell->setWindows(&deck);

    QQuickWindow* main = deck.window(WindowDeck::Window::main);
    ASSERT_TRUE(main);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    const QStringList mainTexts = textsUnder(main->contentItem());
    // Matches a whole text, not a part of one, so the wording has to be exact.
    EXPECT_TRUE(mainTexts.contains(u"Klicken, um Videos / Bilder / GIFs auszuwählen"_s))
        << mainTexts.join(u" | "_s).toStdString();
    EXPECT_TRUE(mainTexts.contains(u"hier ablegen"_s)) << mainTexts.join(u" | "_s).toStdString();
    EXPECT_FALSE(mainTexts.contains(u"drop them here"_s));

    QQuickWindow* settings = deck.window(WindowDeck::Window::settings);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->title(), u"Einstellungen"_s);
    settings->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
    QStringList settingsTexts = textsUnder(settings->contentItem());
    for (const QString& shown :
         {u"Allgemein"_s, u"Dateiverwaltung"_s, u"Über"_s, u"Bei der Anmeldung starten"_s})
        EXPECT_TRUE(settingsTexts.contains(shown))
            << shown.toStdString() << " not in " << settingsTexts.join(u" | "_s).toStdString();
    models.settings.setCurrentSection(u"fileManagement"_s);
    // Lets the event loop run so that the new section is in place; the texts are then collected
    // again because the first list belongs to the section before.
    QTest::qWait(1);
    settingsTexts = textsUnder(settings->contentItem());
    EXPECT_TRUE(settingsTexts.contains(u"Eingabedateien nach dem Komprimieren entfernen"_s))
        << settingsTexts.join(u" | "_s).toStdString();
    settings->hide();
    main->hide();
    QTest::qWait(1);
}

TEST_F(UnderLanguageDe, AFinishedRunIsNotifiedInGermanWithTheSizeInGermanForm) {
    NotifyingCompressView view;
    ASSERT_EQ(view.problem(), QString());
    CompressViewModel& model = *view.model;
    QSignalSpy& posted = view.posted;
    ASSERT_TRUE(view.standIns->serveNotifications());
    const auto& notifications = view.standIns->notifications;
    model.banners()->notifyMe();
    // The preference turns true only some time after notifyMe(), and the run must not start before
    // that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return prefs::notifyWhenFinish.read(); }, 10000));

    // Two inputs of 750,040 bytes, each made 40 bytes: 1.5 MB saved, with a decimal comma.
    model.setInputs({QUrl::fromLocalFile(NotifyingCompressView::file(u"pair/a.mp4"_s, 750'040)),
                     QUrl::fromLocalFile(NotifyingCompressView::file(u"pair/b.mp4"_s, 750'040))});
    model.run()->compress();
    ASSERT_TRUE(posted.wait(30000));
    // The signal and the arrival at the service are separate events, so each is waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notifications.posted.isEmpty(); }, 10000));
    EXPECT_EQ(notifications.posted[0].summary, u"Komprimierung abgeschlossen 🎉"_s);
    EXPECT_EQ(notifications.posted[0].body, u"2 Dateien gespeichert in "_s +
                                                TestEnvironment::path(u"pair"_s) +
                                                u". Zum Öffnen im Dateimanager klicken"_s);
    // Actions come in pairs, an identifier and its label: only the label is translated.
    EXPECT_EQ(notifications.posted[0].actions, (QStringList{u"default"_s, u"Zeigen"_s}));
    // 2 x (750,040 - 40) = 1,500,000 bytes, which is 1.5 MB when a megabyte is 1,000,000 bytes.
    EXPECT_EQ(model.run()->reducedSizeString(), u"1,5 MB"_s);
}
