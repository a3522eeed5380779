/*
 * Checks how ChecksumList parses the output of sha256sum, looks up a digest by bare file name and
 * hashes a file, with nullopt standing for an unknown name or a missing file.
 */
#include "tools/ChecksumList.h"

#include "support/TestEnvironment.h"
#include "tools/QtPrinting.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(ChecksumList, ReadsTheLinesSha256sumWritesAndSkipsTheRest) {
    const QByteArray a(64, 'a');
    const QByteArray b(64, 'b');
    const QByteArray c(64, 'c');
    // The rejected digests miss the form narrowly: 63 digits instead of 64, and 'g', which is no
    // hex digit. gifski.zip first appears on a line without a digest, which must not hide its
    // valid line further down.
    const ChecksumList list = ChecksumList::parse(
        a + "  ffmpeg.7z\n" + QByteArray(64, 'B') + " *binaries/pngquant.tar.bz2\r\n" +
        "# comment\n\nnot a checksum  gifski.zip\n" + c.left(63) + "  short.zip\n" +
        QByteArray(64, 'g') + "  nothex.zip\n" + c + "  gifski.zip\n");

    EXPECT_EQ(list.expectedFor(u"ffmpeg.7z"_s), a);
    EXPECT_EQ(list.expectedFor(u"pngquant.tar.bz2"_s), b); // lower case, path and '*' dropped
    EXPECT_EQ(list.expectedFor(u"gifski.zip"_s), c);
    EXPECT_EQ(list.expectedFor(u"short.zip"_s), std::nullopt);
    EXPECT_EQ(list.expectedFor(u"nothex.zip"_s), std::nullopt);
    EXPECT_TRUE(ChecksumList::parse("<html>Not Found</html>").isEmpty());
}

TEST(ChecksumList, ALineNamingAFolderGivesNoEntry) {
    const ChecksumList list =
        ChecksumList::parse(QByteArray(64, 'a') + "  binaries/\n" + QByteArray(64, 'b') + " */\n");
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.expectedFor(QString()), std::nullopt);
}

TEST(ChecksumList, HashesFileContents) {
    QFile file(TestEnvironment::path(u"abc"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("abc");
    file.close();
    EXPECT_EQ(ChecksumList::sha256Of(file.fileName()),
              QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    EXPECT_EQ(ChecksumList::sha256Of(TestEnvironment::path(u"missing"_s)), std::nullopt);
}
