/*
 * Moves real files to the trash and reads back both the file and the record beside it, which holds
 * the original path. The helpers use raw system calls for names that are not valid text, since a
 * QString cannot carry such bytes unchanged. Other tests cover repeated and overlong names, a file
 * that changed before the move, a second file system, and the rename that refuses to overwrite.
 */
#include "platform/Trash.h"
#include "platform/DesktopServices.h"
#include "platform/FileMoves.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Writes a file under a raw (byte) name and returns its path bytes.
QByteArray writeRaw(const QByteArray& folder, const QByteArray& name, const QByteArray& content) {
    // The name may hold any byte except a slash and zero, so the path is joined as bytes and never
    // passes through QString.
    const QByteArray path = folder + '/' + name;
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    EXPECT_GE(fd, 0) << path.toStdString();
    EXPECT_EQ(::write(fd, content.constData(), size_t(content.size())), content.size());
    ::close(fd);
    return path;
}

// An unreadable file gives an empty result, the same as an empty file, so callers compare with
// content that is not empty.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray readRaw(const QByteArray& path) {
    QByteArray text;
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0)
        return text;
    char buffer[4096];
    // A read may return less than asked for, so the loop goes on until it gets 0 at the end or a
    // negative value on an error.
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, got);
    ::close(fd);
    return text;
}

bool existsRaw(const QByteArray& path) {
    struct stat info {};
    // lstat does not follow links, so a link whose target is gone still counts as existing.
    return ::lstat(path.constData(), &info) == 0;
}

} // namespace

TEST(TrashTest, RecordsThePathPercentEncodedSoEveryNameRestoresExactly) {
    const QByteArray folder = QFile::encodeName(TestEnvironment::path(u"names"_s));
    QDir().mkpath(QFile::decodeName(folder));
    struct Case {
        QByteArray name;
        QByteArray encoded; // the Path value's last component
    };
    // A percent sign in the name is encoded itself: "%20" becomes "%2520", and decoding once gives
    // "%20" back, not a space. Bytes outside ASCII are encoded one by one, so a name needs no
    // valid encoding to survive.
    const QList<Case> cases{
        {"plain.jpg", "plain.jpg"},
        {"with space.jpg", "with%20space.jpg"},
        {"literal%20percent.jpg", "literal%2520percent.jpg"},
        {"line\nbreak.mov", "line%0Abreak.mov"},
        {"caf\xc3\xa9.png", "caf%C3%A9.png"},
        {"latin1-\xe9\xff.png", "latin1-%E9%FF.png"}, // not UTF-8 at all
        {"hash#question?.gif", "hash%23question%3F.gif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QByteArray path = writeRaw(folder, c.name, "content of " + c.name);
        // Through the desktop's workspace, as the runners and the installer use it, where the
        // name can be text at all.
        if (QFile::encodeName(QFile::decodeName(path)) == path)
            ASSERT_TRUE(DesktopServices::workspace().moveToTrash(QFile::decodeName(path)));
        else
            ASSERT_TRUE(Trash::move(path).moved);
        EXPECT_FALSE(existsRaw(path));

        // The record is named after the file with ".trashinfo" added. The names in this list
        // differ, so none needs a changed name to avoid a clash.
        const QByteArray info =
            QFile::encodeName(Trash::homeTrash()) + "/info/" + c.name + ".trashinfo";
        const QList<QByteArray> lines = readRaw(info).split('\n');
        // Asserted because the three lines below are read by index.
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines.at(0), "[Trash Info]");
        // Slashes between folders stay as they are, so the folder and the last component can be
        // encoded apart and joined.
        EXPECT_EQ(lines.at(1), "Path=" + Trash::encodedPath(folder) + '/' + c.encoded);
        EXPECT_TRUE(lines.at(2).startsWith("DeletionDate="));

        // Restoring: the record names the original path byte for byte.
        const auto original = Trash::originalPath(info);
        ASSERT_TRUE(original);
        EXPECT_EQ(*original, path);
        const QByteArray trashed = QFile::encodeName(Trash::homeTrash()) + "/files/" + c.name;
        // Restores by a plain rename, which works only inside one file system. The home trash and
        // the test folder must share one.
        ASSERT_EQ(::rename(trashed.constData(), original->constData()), 0);
        EXPECT_EQ(readRaw(path), "content of " + c.name);
        ::unlink(path.constData()); // names that are not text cannot be removed by Qt
    }
}

TEST(TrashTest, SameNamesGetTheirOwnEntriesAndLongNamesFit) {
    const QString folder = TestEnvironment::path(u"again"_s);
    QDir().mkpath(folder);
    // The same path is filled and trashed three times. The number written inside tells the copies
    // apart, so an entry overwritten by a later one would show.
    for (int i = 0; i < 3; ++i) {
        QFile file(folder + u"/same.jpg"_s);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::number(i));
        file.close();
        const Trash::Outcome outcome = Trash::move(file.fileName());
        ASSERT_TRUE(outcome.moved) << outcome.error.toStdString();
        EXPECT_EQ(readAll(outcome.trashedPath), QByteArray::number(i));
        // Whatever name the entry got in the trash, its record still leads to the original path.
        EXPECT_EQ(Trash::originalPath(outcome.infoPath), QFile::encodeName(file.fileName()));
    }
    EXPECT_EQ(QDir(Trash::homeTrash() + u"/files"_s).entryList(QDir::Files).size(), 3);

    // 250 bytes of name: with ".trashinfo" the record's name would be too long unshortened.
    const QString longName = QString(123, QChar(0xe9)) + u".jpeg"_s;
    QFile file(folder + u'/' + longName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const Trash::Outcome outcome = Trash::move(file.fileName());
    ASSERT_TRUE(outcome.moved) << outcome.error.toStdString();
    // Common Linux file systems limit a name to 255 bytes, not characters, so the encoded form is
    // measured. Only the name in the trash may shrink: the path in the record stays whole, as the
    // next check shows.
    EXPECT_LE(QFile::encodeName(QFileInfo(outcome.infoPath).fileName()).size(), 255);
    EXPECT_EQ(Trash::originalPath(outcome.infoPath), QFile::encodeName(file.fileName()));
}

TEST(TrashTest, AFileThatChangedBeforeItReachedTheTrashStaysWhereItWas) {
    const QString path = TestEnvironment::path(u"changing.mov"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("first");
    file.close();
    // Taken while the file holds 5 bytes. The append below makes it 14, so the stamp no longer
    // fits when the file is to be trashed.
    const auto identity = FileStamp::of(path);
    ASSERT_TRUE(identity);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(" and more");
    file.close();

    const auto why = DesktopServices::workspace().trash(path, identity);
    // A returned value is the reason for refusing, and an empty one would mean success.
    ASSERT_TRUE(why);
    EXPECT_EQ(*why, u"its size and its modification time changed"_s);
    EXPECT_EQ(readAll(path), "first and more");
    // The refusal must leave no trace: neither a record without a file nor a file without a
    // record.
    EXPECT_TRUE(QDir(Trash::homeTrash() + u"/info"_s).isEmpty());
    EXPECT_TRUE(QDir(Trash::homeTrash() + u"/files"_s).isEmpty());
}

TEST(TrashTest, AFileOnAnotherFileSystemGoesToThatFileSystemsOwnTrash) {
    // /dev/shm is a memory file system of its own on most Linux machines.
    struct stat shm {
    }, data{};
    // The folder has to exist before stat can tell which device it is on.
    QDir().mkpath(Trash::homeTrash());
    if (::stat("/dev/shm", &shm) != 0 || ::access("/dev/shm", W_OK) != 0 ||
        ::stat(QFile::encodeName(Trash::homeTrash()).constData(), &data) != 0 ||
        shm.st_dev == data.st_dev)
        GTEST_SKIP() << "no writable file system other than the home folder's";
    // The process id keeps runs that happen at the same time out of each other's folder.
    const QString folder = u"/dev/shm/ovalith-trash-test-%1"_s.arg(::getpid());
    QDir().mkpath(folder);
    const QString path = folder + u"/far away.png"_s;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("far");
    file.close();

    const Trash::Outcome outcome = Trash::move(path);
    ASSERT_TRUE(outcome.moved) << outcome.error.toStdString();
    const QString own = u"/dev/shm/.Trash-%1"_s.arg(::getuid());
    // Two places are valid: a folder per user at the top, or a shared .Trash with one folder per
    // user inside, if the machine has one.
    EXPECT_TRUE(outcome.trashedPath.startsWith(own + u"/files/"_s) ||
                outcome.trashedPath.startsWith(u"/dev/shm/.Trash/%1/files/"_s.arg(::getuid())))
        << outcome.trashedPath.toStdString();
    EXPECT_EQ(readAll(outcome.trashedPath), "far");
    // The record holds the path below the file system's top folder, and reads back whole.
    QFile record(outcome.infoPath);
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    // The prefix is cut off, so the record says "ovalith-trash-test-" with the process id, then
    // "/far%20away.png". originalPath has to put the top folder back to give the full path below.
    EXPECT_TRUE(record.readAll().contains(
        "Path=" + Trash::encodedPath(QFile::encodeName(path.mid(u"/dev/shm/"_s.size())))));
    EXPECT_EQ(Trash::originalPath(outcome.infoPath), QFile::encodeName(path));

    // The test leaves the home folder's file system, so it clears up after itself. Files go first
    // because rmdir removes only empty folders, and the inner folders go before the one that holds
    // them.
    QFile::remove(outcome.trashedPath);
    QFile::remove(outcome.infoPath);
    QDir().rmdir(folder);
    for (const QString& left : {own + u"/files"_s, own + u"/info"_s, own})
        QDir().rmdir(left); // only when empty: another run may be using it
}

TEST(FileMovesTest, ARenameNeverReplacesAFileThatHasTheName) {
    const QString from = TestEnvironment::path(u"from.txt"_s);
    const QString to = TestEnvironment::path(u"to.txt"_s);
    for (const auto& [path, text] : {std::pair{from, "new"}, std::pair{to, "old"}}) {
        // The file is closed at the end of each round, so both texts are on disk before the
        // rename.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // A taken name is reported as its own result, and both files keep their content, so the caller
    // can try another name.
    EXPECT_EQ(FileMoves::renameNoReplace(from, to).result, FileMoves::Result::nameTaken);
    EXPECT_EQ(readAll(to), "old");
    EXPECT_EQ(readAll(from), "new");
    const QString free = TestEnvironment::path(u"free.txt"_s);
    EXPECT_EQ(FileMoves::renameNoReplace(from, free).result, FileMoves::Result::moved);
    EXPECT_EQ(readAll(free), "new");
    // The source name is gone, so this was a move and not a copy.
    EXPECT_FALSE(QFileInfo::exists(from));
}
