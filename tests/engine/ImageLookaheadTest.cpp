#include "engine/ImageLookahead.h"
#include "engine/ImageSamples.h"
#include "engine/ImageSizing.h"
#include "engine/LiteralMediaFile.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

std::string probedNow(const QString& path) {
    return LiteralMediaFile::stillImageReaderName(QFile::encodeName(path).toStdString());
}

} // namespace

TEST(ImageLookahead, FactsFoundAheadAreThoseFoundNowAndAreUsedOnce) {
    const QString jpeg = MediaFixtures::image(TestEnvironment::path(u"ahead.jpg"_s));
    ImageSamples::setOrientation(jpeg, 6); // turned a quarter to the right
    const std::string expected = probedNow(jpeg);
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(ImageSizing::orientation(jpeg), QImageIOHandler::TransformationRotate90);

    ImageLookahead::lookAhead(jpeg, true);
    ImageLookahead::lookAhead(jpeg, true); // asked twice while waiting: one look-ahead
    ImageLookahead::waitForLookAheads();
    for (int i = 0; i < 2; ++i) { // the second time without one: read now
        const ImageLookahead::Facts facts = ImageLookahead::facts(jpeg, true);
        EXPECT_EQ(facts.demuxer, expected);
        EXPECT_EQ(facts.orientation, QImageIOHandler::TransformationRotate90);
    }

    // Ahead without the reader, for pngquant: a job that turns out to want it reads it now.
    ImageLookahead::lookAhead(jpeg, false);
    ImageLookahead::waitForLookAheads();
    EXPECT_EQ(ImageLookahead::facts(jpeg, true).demuxer, expected);

    // Nothing readable: nothing found, ahead or not.
    const QString missing = TestEnvironment::path(u"missing.jpg"_s);
    ImageLookahead::lookAhead(missing, true);
    ImageLookahead::waitForLookAheads();
    const ImageLookahead::Facts none = ImageLookahead::facts(missing, true);
    EXPECT_EQ(none.demuxer, "");
    EXPECT_EQ(none.orientation, QImageIOHandler::TransformationNone);
}

TEST(ImageLookahead, AFileReplacedOrRewrittenAfterTheLookAheadIsReadAgain) {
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
        ImageLookahead::lookAhead(path, true);
        ImageLookahead::waitForLookAheads(); // found for the file as it was
        c.change();
        const std::string after = probedNow(path);
        ASSERT_NE(before, after);
        EXPECT_EQ(ImageLookahead::facts(path, true).demuxer, after);
    }
}
