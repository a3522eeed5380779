/*
 * Checks watch-folder records at two levels: the conversion of a record to and from JSON, and the
 * stored list that addFolder, edit and remove change. The conversion tests build their input with
 * storedRecord and listOf and never touch the stored list. The others go through
 * prefs::watchSettings, and the ones that count notices first empty the shared StoreNotices with
 * takeAll, so that they see just their own.
 */
#include "automation/WatchSetting.h"
#include "QtPrinting.h"
#include "settings/PreferenceStore.h"
#include "settings/Preferences.h"
#include "storage/StoreNotices.h"
#include "support/FileSizeLimit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A record that decodes, with optional keys such as imageFormat and targetSize left out. Tests add
// or spoil one key at a time, so a refusal can be put down to that key. Spelling counts:
// videoQuality has a capital letter, imageQuality has not.
QJsonObject storedRecord() {
    return QJsonDocument::fromJson(R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF",
        "folder":"/home/me/Downloads","fileType":"video","imageQuality":"good",
        "videoQuality":"Medium","videoFormat":"webm","removeAudio":true,
        "preserveTransparency":false,"outputFolder":"custom","customOutputFolder":"/home/me/out"})")
        .object();
}

// Gives the list as compact JSON text, the form WatchSettings::decode takes.
QString listOf(const QList<QJsonObject>& records) {
    QJsonArray array;
    for (const auto& record : records)
        array.append(record);
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace

TEST(WatchSettingTest, NewRecordEncodesEveryFieldWithItsDefault) {
    const WatchSetting record = WatchSetting::newRecord(u"/Users/me/Downloads"_s);
    // The id must be upper-case hex in groups of 8, 4, 4, 4 and 12 with no braces. QUuid::toString
    // gives lower case and braces by default, which this pattern refuses.
    EXPECT_TRUE(QRegularExpression(u"^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"_s)
                    .match(record.id)
                    .hasMatch())
        << record.id.toStdString();
    QJsonObject json = record.toJson();
    // The id has no fixed value to compare with, so it is taken out once its shape has been
    // checked.
    json.remove(u"id"_s);
    // The whole object is compared, so an extra key fails as surely as a missing one. There is no
    // targetSize here: a record without a target writes no such key, while an unset
    // outputFileNameFormat is written as empty text.
    const QJsonObject expected{{u"folder"_s, u"/Users/me/Downloads"_s},
                               {u"fileType"_s, u"all"_s},
                               {u"imageQuality"_s, u"high"_s},
                               {u"imageFormat"_s, u"same"_s},
                               {u"videoQuality"_s, u"High"_s},
                               {u"videoFormat"_s, u"same"_s},
                               {u"removeAudio"_s, false},
                               {u"preserveTransparency"_s, false},
                               {u"outputFolder"_s, u"same"_s},
                               {u"customOutputFolder"_s, u""_s},
                               {u"removeFileAfterCompression"_s, false},
                               {u"videoDimension"_s, u"same"_s},
                               {u"imageDimension"_s, u"same"_s},
                               {u"outputFileNameFormat"_s, u""_s}};
    EXPECT_EQ(json, expected);
    EXPECT_EQ(WatchSetting::fromJson(record.toJson()), record);
}

TEST(WatchSettingTest, RecordWithoutOptionalKeysDecodesAsTheirDefaults) {
    const auto list = WatchSettings::decode(listOf({storedRecord()}));
    ASSERT_EQ(list.size(), 1);
    const WatchSetting& record = list.first();
    EXPECT_EQ(record.fileType, WatchSetting::FileType::video);
    EXPECT_EQ(record.videoQuality, VideoQuality(VideoQuality::Kind::medium));
    EXPECT_EQ(record.videoFormat, VideoFormat::webm);
    EXPECT_TRUE(record.removeAudio);
    EXPECT_EQ(record.outputFolder, OutputFolder::custom);
    // No value is not the same as the default value: a new record holds "same" for the image
    // format, while this one holds nothing, which is what lets the key stay absent on writing.
    EXPECT_FALSE(record.imageFormat);
    EXPECT_FALSE(record.removeFileAfterCompression);
    EXPECT_FALSE(record.videoDimension);
    EXPECT_FALSE(record.imageDimension);
    EXPECT_FALSE(record.outputFileNameFormat);
    EXPECT_FALSE(record.targetSize);
    EXPECT_FALSE(record.options(QString()).targetSize.isSet());
    // Absent optional keys stay absent when the record is written back.
    EXPECT_FALSE(record.toJson().contains(u"imageFormat"_s));
}

TEST(WatchSettingTest, OneBadRecordMakesTheWholeListEmpty) {
    // Undefined removes the key, while Null is stored as a JSON null. The table needs both, since
    // a missing outputFileNameFormat is accepted and a null one is not.
    const auto withChange = [](const QString& key, const QJsonValue& value) {
        QJsonObject record = storedRecord();
        if (value.isUndefined())
            record.remove(key);
        else
            record.insert(key, value);
        return record;
    };
    // The first two cases put a good record before the bad one: a decoder that merely skipped bad
    // records would return one record there instead of none.
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"missing customOutputFolder",
         listOf({storedRecord(), withChange(u"customOutputFolder"_s, QJsonValue::Undefined)})},
        {"Ultra HD quality",
         listOf({storedRecord(), withChange(u"videoQuality"_s, u"Ultra HD"_s)})},
        {"custom quality", listOf({withChange(u"videoQuality"_s, u"Custom (30)"_s)})},
        {"unknown file type", listOf({withChange(u"fileType"_s, u"gif"_s)})},
        {"boolean as text", listOf({withChange(u"removeAudio"_s, u"true"_s)})},
        {"bad optional value", listOf({withChange(u"imageDimension"_s, u"tiny"_s)})},
        {"null optional value", listOf({withChange(u"outputFileNameFormat"_s, QJsonValue::Null)})},
        {"malformed target size", listOf({withChange(u"targetSize"_s, u"10 XB"_s)})},
        {"target size as a number", listOf({withChange(u"targetSize"_s, 10000000)})},
        {"not an object", u"[1]"_s},
        {"not JSON", u"[{"_s},
        {"not a list", u"{}"_s},
        {"empty text", QString()},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(WatchSettings::decode(c.text).isEmpty()) << c.name;
    // The counterpart to the cases above: the unchanged record decodes, so it was the change that
    // emptied each list. It also shows that decode accepts two records with the same id.
    EXPECT_EQ(WatchSettings::decode(listOf({storedRecord(), storedRecord()})).size(), 2);
}

TEST(WatchSettingTest, TargetSizeIsStoredAsTextAndReachesTheJobsOptions) {
    QJsonObject json = storedRecord();
    json.insert(u"targetSize"_s, u"25 MB"_s);
    const auto record = WatchSetting::fromJson(json);
    ASSERT_TRUE(record);
    // MB is decimal here: 25 times 1,000,000 bytes, not 25 times 1,048,576.
    EXPECT_EQ(record->targetSize, TargetSize::ofBytes(25'000'000));
    EXPECT_EQ(record->options(QString()).targetSize, TargetSize::ofBytes(25'000'000));
    // The text is written in one normal form, so "25 MB" comes back as "25MB". The next check
    // shows that this form decodes to the same record.
    EXPECT_EQ(record->toJson().value(u"targetSize"_s), QJsonValue(u"25MB"_s));
    EXPECT_EQ(WatchSetting::fromJson(record->toJson()), record);
}

TEST(WatchSettingTest, AddEditAndRemoveWorkOnTheStoredList) {
    EXPECT_TRUE(WatchSettings::read().isEmpty()); // nothing stored yet
    const auto added = WatchSettings::addFolder(u"/data/in"_s);
    ASSERT_TRUE(added);
    EXPECT_FALSE(WatchSettings::addFolder(u"/data/in"_s)); // the same folder twice: one record
    ASSERT_TRUE(WatchSettings::addFolder(u"/data/other"_s));
    ASSERT_EQ(WatchSettings::read().size(), 2);

    // The copy keeps the id of the stored record, and the changed record is expected in its old
    // place at the front of the list, not at the end.
    WatchSetting edited = *added;
    edited.videoQuality = VideoQuality::Kind::good;
    edited.outputFileNameFormat = u"_small"_s;
    EXPECT_TRUE(WatchSettings::edit(edited));
    EXPECT_EQ(WatchSettings::read().first(), edited);
    // The stored text is the compact JSON of the list and reads back through the preference.
    EXPECT_EQ(WatchSettings::decode(prefs::watchSettings.read()).first(), edited);

    EXPECT_TRUE(WatchSettings::remove(added->id));
    EXPECT_EQ(WatchSettings::read().size(), 1);
    EXPECT_EQ(WatchSettings::read().first().folder, u"/data/other"_s);
    // An edit of a record removed meanwhile writes nothing.
    EXPECT_FALSE(WatchSettings::edit(edited));
    EXPECT_EQ(WatchSettings::read().size(), 1);
    EXPECT_FALSE(WatchSettings::remove(added->id));
}

TEST(WatchSettingTest, UnreadableStoredListIsReplacedByTheNextWrite) {
    // This is valid JSON, but the id is a number and the other keys are missing, so the list reads
    // as empty. The add then starts from that empty list and ends with one record.
    prefs::watchSettings.write(u"[{\"id\":1}]"_s);
    EXPECT_TRUE(WatchSettings::read().isEmpty());
    ASSERT_TRUE(WatchSettings::addFolder(u"/data/in"_s));
    EXPECT_EQ(WatchSettings::read().size(), 1);
}

TEST(WatchSettingTest, AnUnreadableListIsKeptInADatedBackupBeforeTheNextWriteAndToldOnce) {
    // Notices are shared by the whole process, so any left from earlier are dropped before
    // counting.
    StoreNotices::shared().takeAll();
    const QString unreadable =
        uR"([{"id":"A","folder":"/home/me/Downloads","fileType":"all"}])"_s; // keys missing
    prefs::watchSettings.write(unreadable);
    EXPECT_TRUE(WatchSettings::read().isEmpty());            // reads as empty, as before
    EXPECT_TRUE(StoreNotices::shared().takeAll().isEmpty()); // reading changes nothing

    ASSERT_TRUE(WatchSettings::addFolder(u"/home/me/Pictures"_s));
    // The first add has already replaced the unreadable text with a good list, so this second one
    // has nothing to set aside. That is why one backup and one notice are expected after two
    // writes.
    ASSERT_TRUE(WatchSettings::addFolder(u"/home/me/Videos"_s));
    EXPECT_EQ(WatchSettings::read().size(), 2);

    const QFileInfo settings(PreferenceStore::filePath());
    // The end of the backup's name varies, so it is found by a pattern in the folder of the
    // settings file.
    const QStringList backups =
        settings.dir().entryList({u"watchSettings.json.broken-*"_s}, QDir::Files);
    ASSERT_EQ(backups.size(), 1);
    QFile backup(settings.dir().filePath(backups.first()));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(backup.readAll()), unreadable);
    // Delivers whatever is still posted before the notices are taken, so that a late second one
    // would be counted too.
    QCoreApplication::sendPostedEvents();
    const QList<StoreNotices::Notice> notices = StoreNotices::shared().takeAll();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.first().kind, StoreNotices::Kind::movedAside);
    EXPECT_TRUE(notices.first().message.contains(backups.first()));
}

TEST(WatchSettingTest, AListThatCannotBeStoredLeavesTheStoredOneAndIsTold) {
    StoreNotices::shared().takeAll();
    // The folder path alone is over 3000 characters, so a list that still holds this record cannot
    // fit under the limit of 2048 set below.
    ASSERT_TRUE(WatchSettings::addFolder(u"/home/me/"_s + QString(3000, u'd')));
    const QString before = prefs::watchSettings.read();
    {
        // The limit lives only in this block, so it covers the failing add and is gone before the
        // checks that follow.
        const FileSizeLimit full(2048);
        EXPECT_FALSE(WatchSettings::addFolder(u"/home/me/Videos"_s));
    }
    // A failed write must leave the earlier list whole, neither cut short nor replaced by the new
    // one, and give exactly one notice.
    EXPECT_EQ(prefs::watchSettings.read(), before);
    const QList<StoreNotices::Notice> notices = StoreNotices::shared().takeAll();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.first().kind, StoreNotices::Kind::writeFailed);
}
