/*
 * Checks how settings reach the disk: a failed write changes no file and is reported, while a
 * successful one keeps the other keys, the permissions and a symbolic link standing in the file's
 * place. The tests write through PreferenceStore or prefs and then look at the files themselves
 * with QSettings, QFile or POSIX calls, so the store's own reading is not the only evidence. They
 * share the path given by PreferenceStore::filePath() and the process-wide StoreNotices, which the
 * fixture empties around each of its tests. SafeFile's dated backups are tested directly on a
 * separate file.
 */
#include "settings/PreferenceStore.h"
#include "settings/Preferences.h"
#include "storage/SafeFile.h"
#include "storage/StoreNotices.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A file that cannot be opened reads as empty, so comparing two results does not tell a missing
// file from an empty one. The size check ahead of the failing writes rules that out for the
// settings file.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden files are listed because a temporary file's name may start with a dot. The order by name
// lets two listings be compared directly.
QStringList filesBesideTheStore() {
    return QDir(QFileInfo(PreferenceStore::filePath()).absolutePath())
        .entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Taking the notices also clears them, so a count made in a test covers its own writes alone and
// nothing is passed on to the next test.
class PreferenceStoreWrites : public ::testing::Test {
protected:
    void SetUp() override { StoreNotices::shared().takeAll(); }
    void TearDown() override { StoreNotices::shared().takeAll(); }
};

} // namespace

// Qt's own writers count a short write as success, which emptied the settings on a full disk.
TEST_F(PreferenceStoreWrites, AFailedWriteLeavesEveryFileWholeAndIsReported) {
    // This value alone makes the settings file larger than the 2048 bytes allowed later, so any
    // rewrite of the whole file must fail, whichever key it is for.
    prefs::outputFileNameFormat.write(QString(3000, u'k'));
    prefs::compressionHistories.write(u"["_s + QString(3000, u' ') + u"]"_s);
    const QByteArray settingsBefore = contentsOf(PreferenceStore::filePath());
    // The history list is a document with a file of its own, so it has to be compared separately
    // from the settings file.
    const QString listPath = PreferenceStore::documentPath(u"compressionHistories"_s);
    const QByteArray listBefore = contentsOf(listPath);
    const QStringList filesBefore = filesBesideTheStore();
    ASSERT_GT(settingsBefore.size(), 3000);

    const struct {
        const char* what;
        std::function<bool()> write;
    } writes[] = {
        {"a settings key",
         [] {
             return PreferenceStore::setValue(u"customOutputFolder"_s, QString(6000, u'x'));
         }},
        {"a removal",
         [] {
             // A removal needs room too: the settings are written anew without the key, and the
             // 3000 characters of the name format are still among them.
             return PreferenceStore::remove(u"customOutputFolder"_s);
         }},
        {"a document",
         [] {
             return PreferenceStore::setValue(u"compressionHistories"_s,
                                              u"["_s + QString(9000, u' ') + u"]"_s);
         }},
    };
    for (const auto& write : writes) {
        SCOPED_TRACE(write.what);
        bool stored = true;
        {
            // The limit is in force only within this inner scope, so the checks below run without
            // it.
            const FileSizeLimit full(2048);
            stored = write.write();
        }
        EXPECT_FALSE(stored);
        EXPECT_EQ(contentsOf(PreferenceStore::filePath()), settingsBefore);
        EXPECT_EQ(contentsOf(listPath), listBefore);
        EXPECT_EQ(filesBesideTheStore(), filesBefore); // no temporary file left behind
        const QList<StoreNotices::Notice> notices = StoreNotices::shared().takeAll();
        // One failed write gives exactly one notice. The check is fatal because first() needs a
        // list that is not empty.
        ASSERT_EQ(notices.size(), 1);
        EXPECT_EQ(notices.first().kind, StoreNotices::Kind::writeFailed);
        EXPECT_TRUE(notices.first().message.startsWith(u"Could not save "_s));
    }
    // Taking the notices does not reset this flag: it is still set although the loop has taken
    // every notice.
    EXPECT_TRUE(StoreNotices::shared().anyWriteFailed());
    // A reader of this process does not see a value that was never stored, nor write it later.
    EXPECT_EQ(prefs::customOutputFolder.read(), QString());
    EXPECT_EQ(prefs::outputFileNameFormat.read(), QString(3000, u'k'));

    // With room again, the same write is stored.
    EXPECT_TRUE(PreferenceStore::setValue(u"customOutputFolder"_s, QString(6000, u'x')));
    EXPECT_EQ(prefs::customOutputFolder.read(), QString(6000, u'x'));
    EXPECT_TRUE(StoreNotices::shared().takeAll().isEmpty());
}

TEST_F(PreferenceStoreWrites, AWriteKeepsEveryOtherKeyAndTheFilesPermissions) {
    {
        // The scope matters: QSettings writes its pending values when it is destroyed, so they are
        // in the file before the store touches it.
        QSettings other(PreferenceStore::filePath(), QSettings::IniFormat);
        // These values need escaping in an INI file: control bytes, list entries holding a comma
        // or a semicolon, and a text with a leading space, quotes and a line break. The store must
        // carry them over unchanged though it has no use for them.
        other.setValue(u"window/geometry"_s, QByteArray("\x01\x02 binary", 9));
        other.setValue(u"recentFolders"_s, QStringList{u"/a, b"_s, u"/c;d"_s});
        other.setValue(u"odd"_s, u" spaced = \"quoted\" ; text\n"_s);
    }
    QFile::setPermissions(PreferenceStore::filePath(), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_TRUE(PreferenceStore::setValue(u"removeAudio"_s, true));
    const QSettings raw(PreferenceStore::filePath(), QSettings::IniFormat);
    EXPECT_EQ(raw.value(u"window/geometry"_s).toByteArray(), QByteArray("\x01\x02 binary", 9));
    EXPECT_EQ(raw.value(u"recentFolders"_s).toStringList(), (QStringList{u"/a, b"_s, u"/c;d"_s}));
    EXPECT_EQ(raw.value(u"odd"_s).toString(), u" spaced = \"quoted\" ; text\n"_s);
    EXPECT_TRUE(prefs::removeAudio.read());
    // Qt reports the current user's rights beside the owner's, hence the two User flags. Any right
    // for the group or others would make the comparison fail.
    EXPECT_EQ(QFile::permissions(PreferenceStore::filePath()),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

// QSettings takes a file of the same size and modification time for the one it read before.
TEST_F(PreferenceStoreWrites, AWriteRightAfterAnEditByHandIsReadBack) {
    QDir().mkpath(QFileInfo(PreferenceStore::filePath()).absolutePath());
    // With i = 3 the edit by hand stores 13 and the store then writes 23, both two digits long.
    // Ten rounds make it likelier that the two writes share a modification time.
    for (int i = 0; i < 10; ++i) {
        QFile edited(PreferenceStore::filePath());
        ASSERT_TRUE(edited.open(QIODevice::WriteOnly | QIODevice::Truncate));
        edited.write("[General]\nvideoCompressed=1" + QByteArray::number(i) + "\n");
        edited.close();
        // This read makes the store take in the edited file first, so the read after the write
        // would show a stale value if one were kept.
        ASSERT_EQ(prefs::videoCompressed.read(), 10 + i);
        // The written file has the edited one's size.
        ASSERT_TRUE(PreferenceStore::setValue(u"videoCompressed"_s, 20 + i));
        EXPECT_EQ(prefs::videoCompressed.read(), 20 + i) << i;
    }
}

TEST(SafeFile, BackupsAreDatedAndNeverReplaceEachOther) {
    const QString path = TestEnvironment::path(u"list.json"_s);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString first;
    QString second;
    // Both rounds use the same path, and moveAside() has taken the first file away before the
    // second is made. The two moves can fall within one second, the finest step in the name's
    // date, so the pattern below allows a number at the end.
    for (QString* backup : {&first, &second}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(backup == &first ? "one" : "two");
        file.close();
        QString error;
        const auto moved = SafeFile::moveAside(path, error);
        ASSERT_TRUE(moved) << error.toStdString();
        *backup = *moved;
    }
    EXPECT_NE(first, second);
    EXPECT_TRUE(QFileInfo(first).fileName().contains(
        QRegularExpression(u"^list\\.json\\.broken-\\d{8}-\\d{6}(-\\d+)?$"_s)))
        << first.toStdString();
    EXPECT_EQ(contentsOf(first), "one");
    EXPECT_EQ(contentsOf(second), "two");
    EXPECT_FALSE(QFile::exists(path));
}

// Settings kept with the dotfiles elsewhere: a write replaces the link's target, never the link.
TEST_F(PreferenceStoreWrites, ALinkedSettingsFileIsWrittenThroughToItsTarget) {
    const QString store = PreferenceStore::filePath();
    const QString dotfiles = TestEnvironment::path(u"dotfiles"_s);
    QDir().mkpath(dotfiles + u"/ovalith"_s);
    QDir().mkpath(QFileInfo(store).absolutePath());
    // A relative link value counts from the folder that holds the link, so it is computed from the
    // store's folder. With two links the chain is store, hop, target.
    const struct {
        const char* what;
        QString target;    // the file the settings end up in
        QString linkValue; // what the store's link points at
        QString hop;       // a link in between, when there is one
    } cases[] = {
        {"absolute link", dotfiles + u"/ovalith/a.conf"_s, dotfiles + u"/ovalith/a.conf"_s, {}},
        {"relative link",
         dotfiles + u"/ovalith/b.conf"_s,
         QDir(QFileInfo(store).absolutePath()).relativeFilePath(dotfiles + u"/ovalith/b.conf"_s),
         {}},
        {"two links", dotfiles + u"/ovalith/c.conf"_s, dotfiles + u"/hop.conf"_s,
         dotfiles + u"/hop.conf"_s},
        {"link to a file not made yet",
         dotfiles + u"/ovalith/d.conf"_s,
         dotfiles + u"/ovalith/d.conf"_s,
         {}},
    };
    // Each case writes a number of its own, 11 to 14, so a value from an earlier case cannot pass
    // for the new one.
    int value = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing a link leaves its target alone; this only clears the place for the next case's
        // link.
        QFile::remove(store);
        if (!c.hop.isEmpty()) {
            ASSERT_TRUE(QFile::link(c.target, c.hop));
        }
        // In the last case the link dangles, and the write itself has to create the target.
        if (QByteArray(c.what) != "link to a file not made yet") {
            QSettings target(c.target, QSettings::IniFormat);
            target.setValue(u"kept"_s, u"yes"_s);
            target.sync();
            QFile::setPermissions(c.target, QFile::ReadOwner | QFile::WriteOwner);
        }
        // symlink() stores the given text as it is, which the readlink() check below relies on.
        ASSERT_EQ(::symlink(QFile::encodeName(c.linkValue).constData(),
                            QFile::encodeName(store).constData()),
                  0);
        ++value;
        EXPECT_TRUE(PreferenceStore::setValue(u"gifFps"_s, value));
        EXPECT_TRUE(QFileInfo(store).isSymLink());
        char link[4096] = {};
        // readlink() adds no terminator and gives -1 on failure; the length is therefore passed on
        // explicitly, and a failure compares as an empty value.
        const ssize_t length =
            ::readlink(QFile::encodeName(store).constData(), link, sizeof link - 1);
        EXPECT_EQ(QFile::decodeName(QByteArray(link, length > 0 ? length : 0)), c.linkValue);
        // The target is opened by its own path, so the value is found only if the write went
        // through the link.
        const QSettings written(c.target, QSettings::IniFormat);
        EXPECT_EQ(written.value(u"gifFps"_s).toInt(), value);
        if (QByteArray(c.what) != "link to a file not made yet") {
            EXPECT_EQ(written.value(u"kept"_s).toString(), u"yes"_s);
            EXPECT_EQ(QFile::permissions(c.target),
                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        }
        if (!c.hop.isEmpty()) {
            EXPECT_TRUE(QFileInfo(c.hop).isSymLink());
        }
        // No temporary file is left beside the link or the target.
        for (const QString& folder : {QFileInfo(store).absolutePath(), dotfiles + u"/ovalith"_s})
            for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                EXPECT_FALSE(name.startsWith(u'.')) << name.toStdString();
    }
}
