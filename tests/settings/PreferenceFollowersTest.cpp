#include "settings/PreferenceFollowers.h"

#include "settings/PreferenceStore.h"
#include "settings/Preferences.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The application's followers in small: the history, the global keys (grabbed again when
// followed) and the views that read many keys; each counts its runs.
struct Followers {
    Followers() {
        followers.follow(historyKeys, [this] { ++history; });
        followers.follow(
            {u"globalShortcutShowMainWindow"_s, u"globalShortcutTogglePinMainWindowOnTop"_s},
            [this] { ++shortcuts; });
        followers.followAllBut(historyKeys, [this] { ++views; });
    }
    const QStringList historyKeys{prefs::compressionHistories.keyString(),
                                  prefs::videoCompressed.keyString(),
                                  prefs::sizeReduced.keyString()};
    PreferenceFollowers followers;
    int history = 0;
    int shortcuts = 0;
    int views = 0;
};

} // namespace

TEST(PreferenceFollowers, AHistoryWriteReachesTheHistoryAloneAndAnOptionNotTheGlobalKeys) {
    Followers told;
    // A result recorded during a run: its counters.
    prefs::videoCompressed.write(prefs::videoCompressed.read() + 1);
    prefs::sizeReduced.write(prefs::sizeReduced.read() + 1000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return told.history > 0; }));
    EXPECT_EQ(told.views, 0);
    EXPECT_EQ(told.shortcuts, 0);

    // An option of the compress view: the views read it again, the global keys stay grabbed.
    prefs::outputFormat.write(prefs::outputFormat.read() == VideoFormat::gif ? VideoFormat::mp4
                                                                             : VideoFormat::gif);
    ASSERT_TRUE(QTest::qWaitFor([&] { return told.views == 1; }));
    EXPECT_EQ(told.shortcuts, 0);

    // A global key recorded in the settings: grabbed again, and the screen that shows it reads.
    PreferenceStore::setValue(u"globalShortcutShowMainWindow"_s, u"Ctrl+Alt+M"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return told.shortcuts == 1; }));
    EXPECT_EQ(told.views, 2);
}

TEST(PreferenceFollowers, EachFollowerRunsOncePerTurnWhateverTheNumberOfItsKeys) {
    Followers told;
    told.followers.dispatch({prefs::videoCompressed.keyString(), prefs::sizeReduced.keyString(),
                             u"globalShortcutShowMainWindow"_s,
                             u"globalShortcutTogglePinMainWindowOnTop"_s,
                             prefs::outputFormat.keyString(), prefs::removeAudio.keyString()});
    EXPECT_EQ(told.history, 1);
    EXPECT_EQ(told.shortcuts, 1);
    EXPECT_EQ(told.views, 1);
    told.followers.dispatch({});
    EXPECT_EQ(told.history + told.shortcuts + told.views, 3);
}
