/*
 * Checks the typed preferences against the INI file behind them: the defaults when nothing usable
 * is stored, the text each value is stored as, and which source wins when several could answer.
 * Values go in through the typed write(), through PreferenceStore as plain text, or through a
 * separate QSettings or QFile that plays another program. They come back through read(), which
 * must reflect the file as it is at that moment unless an override is set.
 */
#include "settings/Preferences.h"
#include "settings/PreferenceStore.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// A default belongs to the reader: on the same empty store, runner's hardwareAccelerationEnabled
// gives false and advancedScreen's gives true. The last check also needs a start without a
// settings file.
TEST(Preferences, FreshStoreGivesEachReaderItsOwnDefault) {
    EXPECT_EQ(prefs::videoQuality.read(), VideoQuality(VideoQuality::Kind::high));
    EXPECT_EQ(prefs::imageQuality.read(), ImageQuality::highest);
    EXPECT_EQ(prefs::dropZoneImageQuality.read(), ImageQuality::good);
    EXPECT_EQ(prefs::dropZoneVideoQuality.read(), VideoQuality(VideoQuality::Kind::good));
    EXPECT_TRUE(prefs::dropZoneRemoveAudio.read());
    EXPECT_EQ(prefs::notchStyle.read(), NotchStyle::expanded);
    EXPECT_EQ(prefs::thumbnailPreviewLimit.read(), 50);
    EXPECT_FALSE(prefs::runner::hardwareAccelerationEnabled.read());
    EXPECT_TRUE(prefs::advancedScreen::hardwareAccelerationEnabled.read());
    EXPECT_EQ(prefs::runner::pngquantPath.read(), u"/usr/bin/pngquant"_s);
    EXPECT_EQ(prefs::installer::pngquantPath.read(), QString());
    EXPECT_EQ(prefs::runner::ffmpegPath.read(), QString());
    EXPECT_TRUE(prefs::shouldSaveCompressionHistory.read());
    EXPECT_EQ(prefs::watchSettings.read(), u"[]"_s);
    EXPECT_EQ(prefs::sizeReduced.read(), 0);
    EXPECT_FALSE(QFile::exists(PreferenceStore::filePath())); // reading writes nothing
}

TEST(Preferences, StoredInTheXdgConfigFolderAsTopLevelIniKeys) {
    prefs::videoQuality.write(VideoQuality::Kind::good);
    prefs::targetVideoFPS.write(TargetVideoFPS::thirdty);
    prefs::removeAudio.write(true);
    prefs::sizeReduced.write(1500000);
    EXPECT_EQ(PreferenceStore::filePath(),
              TestEnvironment::root() + u"/config/ovalith/ovalith.conf"_s);

    QSettings raw(PreferenceStore::filePath(), QSettings::IniFormat);
    EXPECT_EQ(raw.value(u"videoQuality"_s).toString(), u"Good"_s);
    // The stored text is the enumerator's own spelling. It has to stay "thirdty": "thirty" does
    // not parse, as the next test shows, so files already written would fall back to the default.
    EXPECT_EQ(raw.value(u"targetVideoFPS"_s).toString(), u"thirdty"_s);
    EXPECT_EQ(prefs::removeAudio.read(), true);
    EXPECT_EQ(prefs::sizeReduced.read(), 1500000);
    EXPECT_EQ(prefs::targetVideoFPS.read(), TargetVideoFPS::thirdty);
}

TEST(Preferences, ValuesThatDoNotParseReadAsTheReadersDefault) {
    const struct {
        const char* key;
        const char* stored;
    } cases[] = {{"videoQuality", "ultra"},        {"videoQuality", "Custom (28)"},
                 {"videoQuality", "Ultra HD"},     {"targetVideoFPS", "thirty"},
                 {"outputImageFormat", "JPG"},     {"removeAudio", "maybe"},
                 {"thumbnailPreviewLimit", "lots"}};
    // The store takes plain text without checking it against the key's type, so a bad value is
    // only noticed when the typed reader parses it.
    for (const auto& c : cases)
        PreferenceStore::setValue(QString::fromLatin1(c.key), QString::fromLatin1(c.stored));
    EXPECT_EQ(prefs::videoQuality.read(), VideoQuality(VideoQuality::Kind::high));
    EXPECT_EQ(prefs::targetVideoFPS.read(), TargetVideoFPS::same);
    EXPECT_EQ(prefs::outputImageFormat.read(), ImageFormat::same);
    EXPECT_FALSE(prefs::removeAudio.read());
    EXPECT_EQ(prefs::thumbnailPreviewLimit.read(), 50);

    // Writing gives "Good" with a capital, while reading accepts lower case too.
    PreferenceStore::setValue(u"videoQuality"_s, u"acceptable"_s); // names parse in any case
    EXPECT_EQ(prefs::videoQuality.read(), VideoQuality(VideoQuality::Kind::acceptable));
}

TEST(Preferences, OverridesShadowTheStoreWithoutWritingIt) {
    prefs::imageQuality.write(ImageQuality::good);
    // An override wins over the stored value for reads only; the file still says "good", and that
    // value shows again once the overrides are cleared.
    PreferenceStore::setOverride(u"imageQuality"_s, u"medium"_s);
    EXPECT_EQ(prefs::imageQuality.read(), ImageQuality::medium);
    QSettings raw(PreferenceStore::filePath(), QSettings::IniFormat);
    EXPECT_EQ(raw.value(u"imageQuality"_s).toString(), u"good"_s);
    PreferenceStore::clearOverrides();
    EXPECT_EQ(prefs::imageQuality.read(), ImageQuality::good);
}

TEST(Preferences, WritesFromAnotherWriterAreSeenAtTheNextRead) {
    // Reading first makes the store meet the missing file, so the next read must notice that one
    // has appeared.
    EXPECT_EQ(prefs::outputFileNameFormat.read(), QString());
    {
        QSettings other(PreferenceStore::filePath(), QSettings::IniFormat);
        other.setValue(u"outputFileNameFormat"_s, u"_small"_s);
    }
    EXPECT_EQ(prefs::outputFileNameFormat.read(), u"_small"_s);

    // An edit in place that keeps the file's size and inode.
    prefs::outputFileNameFormat.write(u"_aaaa"_s);
    EXPECT_EQ(prefs::outputFileNameFormat.read(), u"_aaaa"_s);
    {
        // The file is opened without truncating and "_bbbb" is as long as "_aaaa", so neither size
        // nor inode tells of the change.
        QFile file(PreferenceStore::filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray text = file.readAll();
        ASSERT_TRUE(text.contains("_aaaa"));
        text.replace("_aaaa", "_bbbb");
        // readAll() leaves the position at the end; without going back, the text would be appended
        // instead of replacing the old one.
        file.seek(0);
        file.write(text);
    }
    EXPECT_EQ(prefs::outputFileNameFormat.read(), u"_bbbb"_s);

    // The file removed: every setting is back to its default.
    ASSERT_TRUE(QFile::remove(PreferenceStore::filePath()));
    EXPECT_EQ(prefs::outputFileNameFormat.read(), QString());
}

TEST(Preferences, EveryKeyIsListedOnceForCommandLineOverrides) {
    QSet<QString> keys;
    for (const auto& info : prefs::allKeys()) {
        // The key is looked up before it is inserted, so a second entry with the same key is
        // caught and named.
        EXPECT_FALSE(keys.contains(info.key)) << info.key.toStdString();
        keys.insert(info.key);
    }
    // These keys are a sample, not the full list; a new preference need not be added here.
    for (const char* key : {"videoQuality", "outputFileNameFormat", "ffmpegPath", "gifskiPath",
                            "targetVideoFPS", "dropZoneRemoveFileAfterCompression"})
        EXPECT_TRUE(keys.contains(QString::fromLatin1(key))) << key;
}
