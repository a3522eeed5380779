#include "engine/DemuxerLookahead.h"
#include "engine/LiteralMediaFile.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

std::string probedNow(const QString& path) {
    return LiteralMediaFile::demuxerName(QFile::encodeName(path).toStdString());
}

} // namespace

TEST(DemuxerLookahead, ANameFoundAheadIsTheOneFoundNowAndIsUsedOnce) {
    const QString jpeg = MediaFixtures::image(TestEnvironment::path(u"ahead.jpg"_s));
    const std::string expected = probedNow(jpeg);
    ASSERT_FALSE(expected.empty());

    DemuxerLookahead::lookAhead(jpeg);
    DemuxerLookahead::lookAhead(jpeg); // asked twice while waiting: one look-ahead
    EXPECT_EQ(DemuxerLookahead::demuxerName(jpeg), expected);
    EXPECT_EQ(DemuxerLookahead::demuxerName(jpeg), expected); // without one, found now

    // Nothing readable: nothing found, ahead or not.
    const QString missing = TestEnvironment::path(u"missing.jpg"_s);
    DemuxerLookahead::lookAhead(missing);
    EXPECT_EQ(DemuxerLookahead::demuxerName(missing), "");
}

TEST(DemuxerLookahead, AFileReplacedOrRewrittenAfterTheLookAheadIsLookedAtAgain) {
    // The same name holds a GIF by the time its job builds the command: the reader found for
    // the JPEG that was there would misread it.
    const QString path = TestEnvironment::path(u"changing.jpg"_s);
    const QString gif = MediaFixtures::animatedGif(TestEnvironment::path(u"other.gif"_s));

    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"replaced by another file",
         [&] {
             QFile::remove(path);
             ASSERT_TRUE(QFile::copy(gif, path));
         }},
        {"rewritten in place",
         [&] {
             QFile target(path);
             QFile source(gif);
             ASSERT_TRUE(target.open(QIODevice::WriteOnly | QIODevice::Truncate));
             ASSERT_TRUE(source.open(QIODevice::ReadOnly));
             target.write(source.readAll());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        MediaFixtures::image(path);
        const std::string before = probedNow(path);
        DemuxerLookahead::lookAhead(path);
        DemuxerLookahead::waitForLookAheads(); // found for the file as it was
        c.change();
        const std::string after = probedNow(path);
        ASSERT_NE(before, after);
        EXPECT_EQ(DemuxerLookahead::demuxerName(path), after);
    }
}
