#include "app/settings/ChoiceOption.h"
#include "app/compress/CompressOptions.h"
#include "app/monitoring/WatchSettingEditor.h"
#include "app/settings/DropZoneSettings.h"
#include "settings/Preferences.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

DropZoneSettings::Collaborators x11() {
    return {[] { return true; },
            [] {
                return QString();
            }};
}

} // namespace

// A menu stores a pick through its setting, ignores an index outside it, and reads the stored
// value again when its owner says the store changed.
TEST(ChoiceOption, APickIsStoredAndAChangeElsewhereIsShown) {
    using K = VideoQuality::Kind;
    DropZoneSettings screen(x11());
    ChoiceOption& quality = *screen.videoQuality();
    EXPECT_EQ(quality.label(), u"Video quality"_s);
    QSignalSpy changed(&quality, &ChoiceOption::changed);
    quality.setIndex(1);
    EXPECT_EQ(prefs::dropZoneVideoQuality.read(), VideoQuality(K::high));
    EXPECT_EQ(quality.index(), 1);
    EXPECT_EQ(changed.size(), 1);

    quality.setIndex(5);
    quality.setIndex(-1);
    EXPECT_EQ(prefs::dropZoneVideoQuality.read(), VideoQuality(K::high));
    EXPECT_EQ(changed.size(), 1);

    prefs::dropZoneVideoQuality.write(K::medium); // another window, another process
    screen.refresh();
    EXPECT_EQ(changed.size(), 2);
    EXPECT_EQ(quality.index(), 3);
}

TEST(ChoiceOption, TheWatchedFolderEditorsMenusEditTheRecord) {
    WatchSettingEditor editor(WatchSetting::newRecord(u"/srv/watched"_s));
    ChoiceOption& type = *editor.fileTypeMenu();
    EXPECT_EQ(type.label(), u"File type"_s);
    EXPECT_EQ(type.choices(), WatchSettingEditor::fileTypeOptions());
    type.setIndex(2);
    EXPECT_EQ(editor.fileType(), 2);
    EXPECT_EQ(type.index(), 2);
    EXPECT_EQ(editor.record().fileType, allCases<WatchSetting::FileType>()[2]);
    editor.videoFormatMenu()->setIndex(3); // GIF is not offered
    EXPECT_EQ(editor.videoFormat(), 0);
}

// The option panel's menus: the entries the panel offers now, and a pick stored as the
// option's own rules say (the transparent export's qualities only with transparency kept).
TEST(ChoiceOption, TheOptionPanelsMenusFollowTheOfferedChoices) {
    using K = VideoQuality::Kind;
    prefs::videoQuality.write(K::good);
    CompressOptions options({[] { return false; }, {}, {}});
    ChoiceOption* quality = options.menu(u"videoQuality"_s);
    ASSERT_TRUE(quality);
    EXPECT_EQ(options.menu(u"noSuchOption"_s), nullptr);
    EXPECT_EQ(quality->label(), u"Video quality"_s);
    EXPECT_EQ(quality->choices(),
              (QStringList{u"Highest"_s, u"High"_s, u"Good"_s, u"Medium"_s, u"Acceptable"_s}));
    EXPECT_EQ(quality->index(), 2);
    QSignalSpy changed(quality, &ChoiceOption::changed);
    quality->setIndex(4);
    EXPECT_EQ(CompressOptions::currentVideoQuality(), VideoQuality(K::acceptable));
    EXPECT_EQ(quality->index(), 4);
    EXPECT_GE(changed.size(), 1);

    ChoiceOption* size = options.menu(u"targetSize"_s);
    ASSERT_TRUE(size);
    size->setIndex(2); // 10 MB
    EXPECT_EQ(prefs::targetSize.read(), TargetSize::ofBytes(10'000'000));
    EXPECT_EQ(size->choices().at(size->index()), u"10 MB"_s);
}
