/*
 * Runs ArchiveExtractor::extract on archives that TestArchive writes on the spot, and judges it by
 * the returned optional (nullopt for success, otherwise a message) and by what is on disk
 * afterwards. Every test keeps its archive inside the same folder it unpacks into, so the expected
 * listings name the archive as well. makeFolder() supplies a folder of the test environment,
 * everythingIn() lists it recursively and contents() reads single files back. Full listings are
 * compared where possible, because a forgotten temporary file or a half-unpacked tree then shows
 * up as a difference.
 */
#include "tools/ArchiveExtractor.h"

#include "support/TestArchive.h"
#include "support/TestEnvironment.h"
#include "tools/QtPrinting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using TestArchive::Entry;
using Format = TestArchive::Format;

namespace {

QString makeFolder(const QString& name) {
    const QString path = TestEnvironment::path(name);
    QDir().mkpath(path);
    return path;
}

// Gives paths relative to the folder. For a folder holding a/b, the inner call yields "b" and the
// caller turns it into "a/b".
QStringList everythingIn(const QString& folder) {
    QStringList found;
    QDir dir(folder);
    // QDir leaves out dot files without Hidden and broken links without System; either could be a
    // leftover that the tests must notice.
    for (const QFileInfo& info :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        found.append(info.fileName());
        // isDir() follows links, so the second check is what keeps a link to a directory from
        // leading the listing out of the folder or round in circles. The link itself is still
        // listed.
        if (info.isDir() && !info.isSymLink())
            for (const QString& inner : everythingIn(info.absoluteFilePath()))
                found.append(info.fileName() + u'/' + inner);
    }
    // Sorting goes by character code, where '.' comes before '/': "tool", "tool.zip",
    // "tool/README". Expected lists have to be written in that order.
    found.sort();
    return found;
}

// A file that cannot be opened reads as empty, so comparing with non-empty text also fails for a
// missing file.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(ArchiveExtractor, UnpacksEachFormatKeepingFoldersLinksAndTheExecutableBit) {
    const struct {
        Format format;
        const char* name;
    } cases[] = {{Format::sevenZip, "tool.7z"},
                 {Format::tarBzip2, "tool.tar.bz2"},
                 {Format::zip, "tool.zip"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One folder for each format, such as tool.zip.out, so that files from one case can
        // neither satisfy nor block the next.
        const QString folder = makeFolder(QString::fromLatin1(c.name) + u".out"_s);
        const QString archive = QDir(folder).filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(TestArchive::write(archive, c.format,
                                       {Entry::file("tool/bin/tool", "#!/bin/sh\n", 0755),
                                        Entry::file("tool/README", "read me", 0644),
                                        Entry::symlink("tool/current", "bin/tool")}));

        EXPECT_EQ(ArchiveExtractor::extract(archive, folder), std::nullopt);

        const QFileInfo tool(QDir(folder).filePath(u"tool/bin/tool"_s));
        EXPECT_TRUE(tool.isFile());
        // The mode has to come from the entry: 0755 must give the executable bit here, and 0644
        // must not give it to README below.
        EXPECT_TRUE(tool.isExecutable());
        EXPECT_EQ(contents(QDir(folder).filePath(u"tool/README"_s)), "read me");
        EXPECT_FALSE(QFileInfo(QDir(folder).filePath(u"tool/README"_s)).isExecutable());
        // symLinkTarget() returns an absolute path, resolving the stored "bin/tool" against the
        // folder of the link, so it can be compared with the tool's own absolute path.
        EXPECT_EQ(QFileInfo(QDir(folder).filePath(u"tool/current"_s)).symLinkTarget(),
                  tool.absoluteFilePath());
        // Nothing of the unpacking is left behind.
        EXPECT_EQ(everythingIn(folder),
                  QStringList({u"tool"_s, QString::fromLatin1(c.name), u"tool/README"_s,
                               u"tool/bin"_s, u"tool/bin/tool"_s, u"tool/current"_s}));
    }
}

// The harmless entry at the front of an archive, "good" or "locked/x", is there to be missed: an
// extractor that stopped at the bad entry but kept the earlier ones would leave it in the folder.
TEST(ArchiveExtractor, RefusesEntriesThatLeaveTheFolderAndUnpacksNothingOfSuchAnArchive) {
    const struct {
        const char* what;
        Format format;
        QList<Entry> entries;
    } cases[] = {
        {"dot-dot", Format::zip, {Entry::file("good", "x"), Entry::file("../escaped", "x")}},
        {"dot-dot inside",
         Format::tarBzip2,
         {Entry::file("good", "x"), Entry::file("a/../../escaped", "x")}},
        {"absolute",
         Format::tarBzip2,
         {Entry::file("good", "x"), Entry::file("/tmp/escaped", "x")}},
        {"absolute link", Format::zip, {Entry::file("good", "x"), Entry::symlink("link", "/etc")}},
        {"climbing link",
         Format::sevenZip,
         {Entry::file("good", "x"), Entry::symlink("a/link", "../../escaped")}},
        {"hard link out",
         Format::tarBzip2,
         {Entry::file("good", "x"), Entry::hardlink("link", "../escaped")}},
        // Names that are not text could not be moved into place nor removed again.
        {"name not UTF-8",
         Format::tarBzip2,
         {Entry::file("good", "x"), Entry::file("bad\xff", "x")}},
        // libarchive gives the folder its permissions when the writer is freed, before the
        // unpacked part is removed.
        {"folder without permissions",
         Format::tarBzip2,
         {Entry{"locked", {}, {}, Entry::Type::folder, 0}, Entry::file("locked/x", "x"),
          Entry::file("/tmp/escaped", "x")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The parent of the target folder. "../escaped" and "a/../../escaped" would both land
        // here, and so would the target of the climbing link, which is why this level is listed
        // too.
        const QString outside = makeFolder(QString::fromLatin1(c.what));
        const QString folder = makeFolder(QString::fromLatin1(c.what) + u"/tools"_s);
        const QString archive = QDir(folder).filePath(u"bad.archive"_s);
        ASSERT_TRUE(TestArchive::write(archive, c.format, c.entries));

        const auto problem = ArchiveExtractor::extract(archive, folder);

        // Fatal, because the next line dereferences the optional.
        ASSERT_TRUE(problem.has_value());
        EXPECT_TRUE(problem->contains(u"bad.archive"_s)) << problem->toStdString();
        EXPECT_EQ(everythingIn(folder), QStringList{u"bad.archive"_s});
        EXPECT_EQ(everythingIn(outside), QStringList({u"tools"_s, u"tools/bad.archive"_s}));
        // This path lies outside the test's own folders, so a file of that name put there by
        // anything else fails the test as well.
        EXPECT_FALSE(QFileInfo::exists(u"/tmp/escaped"_s));
    }
}

// Qt reads a path beginning with ':' as one of its resources; an entry may be named so.
TEST(ArchiveExtractor, UnpacksAnEntryWhoseNameBeginsWithAColon) {
    const QString folder = makeFolder(u"tools"_s);
    const QString archive = QDir(folder).filePath(u"colon.tar.bz2"_s);
    ASSERT_TRUE(TestArchive::write(archive, Format::tarBzip2,
                                   {Entry::file(":tool", "x"), Entry::file("bin/:2", "y")}));

    EXPECT_EQ(ArchiveExtractor::extract(archive, folder), std::nullopt);

    // With the folder in front, these paths do not begin with ':' themselves and are read as
    // ordinary files.
    EXPECT_EQ(contents(folder + u"/:tool"_s), "x");
    EXPECT_EQ(contents(folder + u"/bin/:2"_s), "y");
    EXPECT_EQ(everythingIn(folder),
              QStringList({u":tool"_s, u"bin"_s, u"bin/:2"_s, u"colon.tar.bz2"_s}));
}

// The first entry is new and only the second one collides. That "extra" is missing afterwards
// shows that one collision gives up the whole archive, not just the entry concerned.
TEST(ArchiveExtractor, NeverReplacesAFileAndKeepsTheFolderAsItWas) {
    const QString folder = makeFolder(u"tools"_s);
    QDir().mkpath(QDir(folder).filePath(u"pngquant"_s));
    QFile existing(QDir(folder).filePath(u"pngquant/pngquant"_s));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("mine");
    // Closing writes out the buffered bytes, so "mine" is on disk before the extractor looks.
    existing.close();
    const QString archive = QDir(folder).filePath(u"pngquant.tar.bz2"_s);
    ASSERT_TRUE(TestArchive::write(
        archive, Format::tarBzip2,
        {Entry::file("pngquant/extra", "new"), Entry::file("pngquant/pngquant", "theirs")}));

    const auto problem = ArchiveExtractor::extract(archive, folder);

    ASSERT_TRUE(problem.has_value());
    EXPECT_TRUE(problem->contains(u"already exists"_s)) << problem->toStdString();
    EXPECT_EQ(contents(existing.fileName()), "mine");
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(u"pngquant/extra"_s)));
}

TEST(ArchiveExtractor, ReportsBrokenArchivesByName) {
    const QString folder = makeFolder(u"tools"_s);
    // The 7z format keeps its directory at the end of the file, so the half used for cut.7z starts
    // with a proper signature but has lost the list of its entries.
    const QByteArray whole = TestArchive::build(Format::sevenZip, {Entry::file("ffmpeg", "x")});
    // An archive without entries counts as a failure too, not as a successful unpacking of
    // nothing.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"garbage.7z", "this is not an archive"},
                 {"cut.7z", whole.left(whole.size() / 2)},
                 {"empty.zip", TestArchive::build(Format::zip, {})}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(QDir(folder).filePath(QString::fromLatin1(c.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        const auto problem = ArchiveExtractor::extract(file.fileName(), folder);
        ASSERT_TRUE(problem.has_value());
        // The message must begin with the bare file name, although extract() was given the full
        // path.
        EXPECT_TRUE(problem->startsWith(u"Could not unpack "_s + QString::fromLatin1(c.name)))
            << problem->toStdString();
        EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(u"ffmpeg"_s)));
    }
}
