/*
 * Pins the stored and shown text of the option enums, and how a file's name decides its type and
 * the names shown for it. Two helpers walk an enum's cases and collect raw values or labels, so
 * one list comparison checks the members, their order and their spelling together. The parsing
 * test goes the other way, from text back to a value. The tests on names and URLs create no files,
 * so a result can come from the name alone.
 */
#include "model/Codec.h"
#include "model/Dimension.h"
#include "model/FileType.h"
#include "model/ImageFormat.h"
#include "model/ImageQuality.h"
#include "model/InputFile.h"
#include "model/OutputFolder.h"
#include "model/TargetVideoFPS.h"
#include "model/VideoDimension.h"
#include "model/VideoFormat.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {
// Collects the raw values in the order allCases yields them, so a reordered, added or dropped case
// fails the comparison as surely as a changed string. The caller must name E, because no argument
// lets it be deduced.
template <typename E> QStringList raws() {
    QStringList values;
    for (E value : allCases<E>())
        values.append(rawValue(value));
    return values;
}
// The same walk as raws, but over the text shown to people. Raw value and label can then change
// apart from each other.
template <typename E> QStringList labels() {
    QStringList values;
    for (E value : allCases<E>())
        values.append(label(value));
    return values;
}
} // namespace

TEST(OptionEnums, CasesInPickerOrderWithRawValuesAndLabels) {
    EXPECT_EQ(raws<VideoDimension>(), (QStringList{u"same"_s, u"ultraHD"_s, u"fullHD"_s, u"HD"_s}));
    EXPECT_EQ(labels<VideoDimension>(), (QStringList{u"Same as input"_s, u"4K (2160p)"_s,
                                                     u"Full HD (1080p)"_s, u"HD (720p)"_s}));
    EXPECT_EQ(raws<VideoFormat>(), (QStringList{u"same"_s, u"mp4"_s, u"webm"_s, u"gif"_s}));
    EXPECT_EQ(labels<VideoFormat>(), (QStringList{u"Same as input"_s, u"MP4"_s, u"WebM"_s, u"GIF"_s}));
    // The raw value is spelled thirdty while its label is 30, so correcting the spelling in one
    // place breaks this list and the parsing test below.
    EXPECT_EQ(raws<TargetVideoFPS>(), (QStringList{u"same"_s, u"sixty"_s, u"thirdty"_s,
                                                   u"twentyFour"_s, u"fifteen"_s}));
    EXPECT_EQ(labels<TargetVideoFPS>(),
              (QStringList{u"Same as input"_s, u"60"_s, u"30"_s, u"24"_s, u"15"_s}));
    EXPECT_EQ(raws<Codec>(), (QStringList{u"libx264"_s, u"libx265"_s}));
    EXPECT_EQ(labels<Codec>(), (QStringList{u"H.264 (Recommended)"_s, u"H.265/HEVC"_s}));
    EXPECT_EQ(raws<ImageQuality>(), (QStringList{u"highest"_s, u"high"_s, u"good"_s, u"medium"_s}));
    EXPECT_EQ(raws<ImageFormat>(), (QStringList{u"same"_s, u"jpg"_s, u"png"_s, u"webp"_s}));
    EXPECT_EQ(labels<ImageFormat>(), (QStringList{u"Same as input"_s, u"JPG"_s, u"PNG"_s, u"WebP"_s}));
    EXPECT_EQ(raws<ImageDimension>(),
              (QStringList{u"same"_s, u"threeQuarters"_s, u"half"_s, u"oneQuarter"_s}));
    EXPECT_EQ(labels<GifDimension>(), (QStringList{u"Same as input"_s, u"75%"_s, u"50%"_s, u"25%"_s}));
    EXPECT_EQ(raws<OutputFolder>(), (QStringList{u"same"_s, u"custom"_s}));
}

TEST(OptionEnums, ParsingIsExactAndKeepsTheThirdtySpelling) {
    EXPECT_EQ(parseRaw<TargetVideoFPS>(u"thirdty"_s), TargetVideoFPS::thirdty);
    // An unknown text gives an empty result instead of a default. Case counts too: "hd" fails
    // because the raw value is "HD", and "JPG" fails because it is "jpg".
    EXPECT_FALSE(parseRaw<TargetVideoFPS>(u"thirty"_s));
    EXPECT_FALSE(parseRaw<VideoDimension>(u"hd"_s));
    EXPECT_FALSE(parseRaw<ImageFormat>(u"JPG"_s));
    EXPECT_EQ(parseRaw<GifDimension>(u"oneQuarter"_s), GifDimension::oneQuarter);
    EXPECT_EQ(fpsCap(TargetVideoFPS::twentyFour), 24);
    // Same means that no cap applies, so the result tests as false and is not a rate to use.
    EXPECT_FALSE(fpsCap(TargetVideoFPS::same));
    EXPECT_EQ(targetHeight(VideoDimension::HD), 720);
    // Both factors are exact in binary, so plain equality is enough here.
    EXPECT_EQ(sizeFactor(ImageDimension::threeQuarters), 0.75);
    EXPECT_EQ(sizeFactor(GifDimension::oneQuarter), 0.25);
}

TEST(FileTypeClassification, ByNameOnly) {
    const struct {
        QString name;
        FileType expected;
    } cases[] = {
        {u"PHOTO.PNG"_s, FileType::image(ImageType::png)},
        {u"photo.jpeg"_s, FileType::image(ImageType::jpg)},
        {u"scan.tiff"_s, FileType::image(ImageType::jpg)},
        {u"a.heic"_s, FileType::image(ImageType::jpg)},
        {u"a.DNG"_s, FileType::image(ImageType::jpg)},
        {u"a.svg"_s, FileType::image(ImageType::jpg)},
        {u"a.webp"_s, FileType::image(ImageType::jpg)},
        {u"a.bmp"_s, FileType::image(ImageType::jpg)},
        {u"Anim.GIF"_s, FileType::gif()},
        {u"clip.MOV"_s, FileType::video()},
        {u"clip.mkv"_s, FileType::video()},
        {u"clip.mp4"_s, FileType::video()},
        {u"clip.webm"_s, FileType::video()},
        {u"clip.avi"_s, FileType::video()},
        {u"notes.txt"_s, FileType::notSupported()},
        {u"README"_s, FileType::notSupported()},
        {u"archive.zip"_s, FileType::notSupported()},
        {u".png"_s, FileType::notSupported()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileType::classify(c.name), c.expected)
            << c.name.toStdString() << " gave " << describe(FileType::classify(c.name)).toStdString();
    // The file itself is never opened: a folder path classifies by its name too.
    EXPECT_EQ(FileType::classify(QUrl::fromLocalFile(u"/no/such/dir/x.png"_s)),
              FileType::image(ImageType::png));
}

TEST(InputFile, IdentityIsTheUrlAndNamesComeFromTheLastComponent) {
    const QUrl url = QUrl::fromLocalFile(u"/x/holiday.clip.mov"_s);
    const InputFile a{FileType::video(), url};
    const InputFile b{FileType::notSupported(), url};
    // The two differ in type but share a URL, and still compare equal. Their hashes must then
    // agree, or a hashed container could hold the same file twice.
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // The name ends at the first dot but the label starts after the last one: holiday.clip.mov
    // gives "holiday" and "MOV", and "clip" appears in neither.
    EXPECT_EQ(a.displayName(), u"holiday"_s);
    EXPECT_EQ(a.extensionLabel(), u"MOV"_s);
    const InputFile readme{FileType::notSupported(), QUrl::fromLocalFile(u"/x/readme"_s)};
    EXPECT_EQ(readme.displayName(), u"readme"_s);
    // Without a dot the whole name serves for both, in capitals for the label.
    EXPECT_EQ(readme.extensionLabel(), u"README"_s);
    const InputFile dots{FileType::notSupported(), QUrl::fromLocalFile(u"/x/..."_s)};
    // A name made of dots alone leaves nothing on either side, so both texts are empty.
    EXPECT_EQ(dots.displayName(), QString());
    EXPECT_EQ(dots.extensionLabel(), QString());
}
