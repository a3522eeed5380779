/*
 * Checks that expanding a folder into inputs reports an entry whose name is not valid UTF-8 as
 * rejected, beside the good entries, instead of losing it.
 */
#include "cli/InputList.h"

#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

TEST(InputList, ANameInsideAListedFolderThatIsNotUtf8IsReportedNotDropped) {
    const QString folder = TestEnvironment::path(u"shots"_s);
    const QString good = MediaFixtures::textFile(folder + u"/b.png"_s);
    // In UTF-8, byte 0xe9 starts a three-byte sequence, and the "." after it cannot continue one.
    // The reported path shows it as the text \xe9.
    const QByteArray bad = QFile::encodeName(folder) + "/caf\xe9.png";
    const int fd = ::open(bad.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);

    const InputList list = InputList::fromArguments({QFile::encodeName(folder)});
    ::unlink(bad.constData()); // Qt's clean-up cannot name it
    EXPECT_EQ(list.urls, QList<QUrl>{QUrl::fromLocalFile(good)});
    ASSERT_EQ(list.rejected.size(), 1);
    EXPECT_EQ(list.rejected.first().path, folder + u"/caf\\xe9.png"_s);
    EXPECT_EQ(list.rejected.first().reason,
              u"the file name is not valid UTF-8 and cannot be processed"_s);
}
