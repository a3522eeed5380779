/*
 * Follows a thumbnail from its address to the screen: an id is parsed into a path, an optional
 * time and a box, ThumbnailMaker turns these into a picture or an error, ThumbnailCache keeps
 * pictures under keys that change with the file, and ThumbnailProvider serves them to QML images.
 * The stages are tested one by one on media generated for the test, then together in an inline QML
 * window and in the application's main window. Those two load in the background, so they poll
 * until the cells have settled before checking anything. WarningRecorder hooks the process's
 * message handler to show that an unreadable file prints nothing.
 */
#include "AllViewModels.h"
#include "app/thumbnails/ThumbnailCache.h"
#include "app/thumbnails/ThumbnailMaker.h"
#include "app/thumbnails/ThumbnailProvider.h"
#include "app/thumbnails/ThumbnailRequest.h"
#include "settings/Preferences.h"
#include "support/HeicFixture.h"
#include "support/ImageSamples.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"
#include "support/VideoFixtures.h"

#include <QDateTime>
#include <QFile>
#include <QImageReader>
#include <QMutex>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// A JPEG stored sideways whose orientation tag turns it upright (6: a quarter turn clockwise).
QString sidewaysJpeg(const QString& path, int width, int height) {
    // The pixels stay width by height and only the tag changes, so a reader that honours it sees
    // the sides swapped: 320x240 stored is 240x320 shown, which a 120x120 box reduces to 90x120.
    MediaFixtures::image(path, width, height);
    auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    image->readMetadata();
    // The cast selects Exiv2's unsigned short value, the type Exif gives this tag; a plain int
    // would be stored as another type.
    image->exifData()["Exif.Image.Orientation"] = uint16_t(6);
    image->writeMetadata();
    return path;
}

// A clip shown turned a quarter: ffmpeg 5.1 writes the turn for display only when copying.
QString turnedClip(const QString& path) {
    // Encoded level first, then copied with the tag, so the stored frames remain 160x96 and the
    // shown ones are 96x160. A 100x100 box makes that 60x100.
    const QString level = MediaFixtures::videoClip(path + u".level.mp4"_s, 160, 96, 0.3);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return one.
    EXPECT_TRUE(MediaFixtures::ffmpeg(
        {u"-i"_s, level, u"-c"_s, u"copy"_s, u"-metadata:s:v:0"_s, u"rotate=90"_s, path}));
    return path;
}

// The request takes the time before the box, unlike this helper. Without a time the choice of
// frame is left to the maker.
PictureResult make(const QString& path, QSize box, std::optional<double> seconds = {}) {
    return ThumbnailMaker::make({path, seconds, box});
}

// The one colour of an image's middle, roughly.
bool isMostlyDark(const QImage& image) {
    // Lightness runs from 0 to 255; the margin allows for black that video coding and colour
    // conversion have shifted a little. The image must not be null, so callers check ok() first.
    return image.pixelColor(image.width() / 2, image.height() / 2).lightness() < 40;
}

} // namespace

TEST(ThumbnailRequest, ReadsTheEncodedPathTheTimeAndTheBox) {
    struct Case {
        QString id;
        QSize requested;
        QString path;
        std::optional<double> seconds;
        QSize box;
    };
    // An encoded "?" belongs to the path, while a bare one starts the time. A negative or NaN time
    // is dropped and the path kept. ".." is resolved, and a relative or empty id gives an empty
    // path. An unset size becomes 256x256, but a single zero side is kept, as it means that side
    // is unbounded.
    const std::vector<Case> cases{
        {u"%2Fw%2Fclip.mp4"_s, {200, 150}, u"/w/clip.mp4"_s, {}, {200, 150}},
        // Qt hands some ids over partly decoded; "%25" is never decoded on the way.
        {u"/w/my photo.jpg"_s, {0, 120}, u"/w/my photo.jpg"_s, {}, {0, 120}},
        {u"%2Fw%2F100%25%20sure%3F%23.png"_s, {}, u"/w/100% sure?#.png"_s, {}, {256, 256}},
        {u"%2Fw%2F%C3%A9t%C3%A9.heic"_s, {64, 64}, u"/w/été.heic"_s, {}, {64, 64}},
        {u"%2Fw%2Fclip.mp4?t=2.500"_s, {320, 0}, u"/w/clip.mp4"_s, 2.5, {320, 0}},
        {u"%2Fw%2Fclip.mp4?t=-1"_s, {}, u"/w/clip.mp4"_s, {}, {256, 256}},
        {u"%2Fw%2Fclip.mp4?t=nan"_s, {}, u"/w/clip.mp4"_s, {}, {256, 256}},
        {u"%2Fw%2F..%2Fx.png"_s, {}, u"/x.png"_s, {}, {256, 256}},
        {u"relative.png"_s, {}, QString(), {}, {256, 256}},
        {QString(), {}, QString(), {}, {256, 256}},
    };
    for (const Case& c : cases) {
        const ThumbnailRequest request = ThumbnailRequest::fromId(c.id, c.requested);
        EXPECT_EQ(request.path, c.path) << c.id.toStdString();
        EXPECT_EQ(request.seconds, c.seconds) << c.id.toStdString();
        EXPECT_EQ(request.box, c.box) << c.id.toStdString();
    }
}

TEST(ThumbnailRequest, AddressesRoundTripThroughQtsUrlHandling) {
    // Names with characters that mean something in a URL. "%41.png" would come back as "A.png" if
    // it were decoded once too often.
    for (const QString& path : {u"/w/a b/c.jpg"_s, u"/w/100%.png"_s, u"/w/what?#.gif"_s,
                                u"/w/été 写真.heic"_s, u"/w/it's (1).mp4"_s, u"/w/%41.png"_s}) {
        // 1.25 survives being written as decimal text exactly, so the times can be compared for
        // equality.
        for (const std::optional<double> seconds : {std::optional<double>(), std::optional(1.25)}) {
            // What QQuickPixmap does with an Image's source: the id is the rest of the URL.
            const QUrl url(ThumbnailRequest::url(path, seconds));
            ASSERT_EQ(url.scheme(), u"image"_s);
            ASSERT_EQ(url.host(), u"thumbnail"_s);
            // Without scheme and host the URL is a slash followed by the id; mid(1) drops the
            // slash.
            const QString id = url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1);
            const ThumbnailRequest request = ThumbnailRequest::fromId(id, {});
            EXPECT_EQ(request.path, path) << id.toStdString();
            EXPECT_EQ(request.seconds, seconds) << id.toStdString();
        }
    }
}

TEST(ThumbnailRequest, FitsKeepingTheShapeAndNeverEnlarges) {
    struct Case {
        QSize source, box, fitted;
    };
    // The smaller of the two scales wins, and a zero side sets none: 4000x3000 in 0x120 is scaled
    // by 120/3000 to 160x120. 10000x10 in 100x100 would be 0.1 high and is raised to 1, so that no
    // picture loses a side.
    for (const Case& c : std::vector<Case>{{{4000, 3000}, {200, 200}, {200, 150}},
                                           {{3000, 4000}, {200, 200}, {150, 200}},
                                           {{4000, 3000}, {0, 120}, {160, 120}},
                                           {{4000, 3000}, {100, 0}, {100, 75}},
                                           {{64, 48}, {200, 200}, {64, 48}},
                                           {{10000, 10}, {100, 100}, {100, 1}}})
        EXPECT_EQ(ThumbnailRequest::fit(c.source, c.box), c.fitted)
            << c.source.width() << "x" << c.source.height();
}

TEST(ThumbnailMaker, EveryKindFitsTheBoxUpright) {
    const QString folder = TestEnvironment::path(u"media/"_s);
    struct Case {
        QString path;
        QSize box;
        QSize expected;
    };
    // The expected sizes follow from the upright shape, not the stored one, which only differs for
    // sideways.jpg and portrait.mp4. The small bitmap keeps its 32x24 in a larger box.
    std::vector<Case> cases{
        {MediaFixtures::image(folder + u"photo.jpg"_s, 320, 240), {80, 80}, {80, 60}},
        {MediaFixtures::image(folder + u"Screen shot.PNG"_s, 240, 320), {80, 80}, {60, 80}},
        {MediaFixtures::image(folder + u"picture.webp"_s, 200, 100), {50, 0}, {50, 25}},
        {MediaFixtures::image(folder + u"scan.tiff"_s, 100, 100), {40, 40}, {40, 40}},
        {MediaFixtures::image(folder + u"small.bmp"_s, 32, 24), {200, 200}, {32, 24}},
        {MediaFixtures::animatedGif(folder + u"moving.gif"_s, 120, 60, 3), {60, 60}, {60, 30}},
        {sidewaysJpeg(folder + u"sideways.jpg"_s, 320, 240), {120, 120}, {90, 120}},
        {MediaFixtures::videoClip(folder + u"clip.mp4"_s, 160, 120), {80, 80}, {80, 60}},
        {MediaFixtures::videoClip(folder + u"clip.webm"_s, 160, 96), {80, 80}, {80, 48}},
        {turnedClip(folder + u"portrait.mp4"_s), {100, 100}, {60, 100}},
        {VideoFixtures::alphaClip(folder + u"alpha.mov"_s, 96, 64), {48, 48}, {48, 32}},
        {ImageSamples::dng(folder + u"raw.dng"_s, 120, 80), {60, 60}, {60, 40}},
    };
    if (HeicFixture::write(folder + u"phone.heic"_s, 128, 96))
        cases.push_back({folder + u"phone.heic"_s, {64, 64}, {64, 48}});
    else
        std::fprintf(stderr, "no HEVC encoder here: the HEIC case is left out\n");

    for (const Case& c : cases) {
        const PictureResult result = make(c.path, c.box);
        EXPECT_TRUE(result.ok()) << c.path.toStdString() << ": " << result.error.toStdString();
        EXPECT_EQ(result.image.size(), c.expected) << c.path.toStdString();
    }
}

TEST(ThumbnailMaker, ALargeJpegIsDecodedScaledNotWhole) {
    // With the readers allowed 1 MB per picture, the whole 1200x900 picture (4 MB) could not be
    // decoded; only the scaled decode fits.
    const QString photo = MediaFixtures::image(TestEnvironment::path(u"large.jpg"_s), 1200, 900);
    // The limit holds for the whole process, so it is put back before the first check, and both
    // decodes happen in between.
    const int previous = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1);
    const PictureResult scaled = make(photo, {160, 160});
    // The counter-test: a plain read of the same file has to fail, or the limit would prove
    // nothing about the scaled decode.
    const QImage whole = QImageReader(photo).read();
    QImageReader::setAllocationLimit(previous);
    EXPECT_TRUE(scaled.ok()) << scaled.error.toStdString();
    EXPECT_EQ(scaled.image.size(), QSize(160, 120));
    EXPECT_TRUE(whole.isNull()); // the limit does bite a whole decode
}

TEST(ThumbnailMaker, VideoFramesAtATimeAndPastTheEnd) {
    // Black for the first half second, white after: the frame shows which time was decoded.
    const QString clip = TestEnvironment::path(u"blackwhite.mp4"_s);
    // At 10 frames per second, frames 0 to 4 are black and 5 to 9 white, the last one starting at
    // 0.9 s. So 0.8 s falls in the white half, and 30 s is far past the end.
    ASSERT_TRUE(MediaFixtures::ffmpeg(
        {u"-f"_s, u"lavfi"_s, u"-i"_s, u"color=black:size=64x48:rate=10:duration=0.5"_s, u"-f"_s,
         u"lavfi"_s, u"-i"_s, u"color=white:size=64x48:rate=10:duration=0.5"_s,
         u"-filter_complex"_s, u"[0][1]concat=n=2:v=1"_s, u"-pix_fmt"_s, u"yuv420p"_s, clip}));
    const PictureResult start = make(clip, {64, 64}, 0.0);
    const PictureResult late = make(clip, {64, 64}, 0.8);
    const PictureResult beyond = make(clip, {64, 64}, 30.0);
    ASSERT_TRUE(start.ok() && late.ok() && beyond.ok());
    EXPECT_TRUE(isMostlyDark(start.image));
    EXPECT_FALSE(isMostlyDark(late.image));
    EXPECT_FALSE(isMostlyDark(beyond.image)); // the last frame
}

// The frame for a time is the nearest one, at the stream's own precision, as in a GIF made of
// the clip: WebM stores 15 fps frames at 0, 67, 133 ms, ... and each is found at k / 15 s.
TEST(ThumbnailMaker, VideoFrameAtATimeIsTheNearestOne) {
    const QString clip = TestEnvironment::path(u"colours.webm"_s);
    // Frame N is one flat colour, and the factors 37, 91 and 53 are odd, so within 15 frames no
    // channel value repeats. Frame 1, for example, is (37, 151, 173).
    ASSERT_TRUE(MediaFixtures::ffmpeg(
        {u"-f"_s, u"lavfi"_s, u"-i"_s,
         u"color=black:size=32x24:rate=15,format=rgb24,"
         "geq=r='mod(N*37,256)':g='mod(N*91+60,256)':b='mod(N*53+120,256)'"_s,
         u"-frames:v"_s, u"15"_s, u"-c:v"_s, u"libvpx"_s, u"-deadline"_s, u"realtime"_s,
         u"-cpu-used"_s, u"8"_s, u"-pix_fmt"_s, u"yuv420p"_s, clip}));
    // Which frame a picture is, by its colour.
    const auto frameShown = [&](double seconds) {
        const PictureResult result = make(clip, {32, 24}, seconds);
        EXPECT_TRUE(result.ok()) << seconds;
        // -1 matches no expected frame number, so the caller's comparison fails as well.
        if (!result.ok())
            return -1;
        const QColor shown = result.image.pixelColor(16, 12);
        int best = -1;
        int bestDistance = 0;
        // The codec shifts colours a little, so the frame with the smallest summed channel
        // difference is taken. The formulas repeat those of the geq filter above and must change
        // together with them.
        for (int n = 0; n < 15; ++n) {
            const int distance = std::abs(shown.red() - n * 37 % 256) +
                                 std::abs(shown.green() - (n * 91 + 60) % 256) +
                                 std::abs(shown.blue() - (n * 53 + 120) % 256);
            if (best < 0 || distance < bestDistance) {
                best = n;
                bestDistance = distance;
            }
        }
        return best;
    };
    // Frame 1 is stored at 67 ms but asked for at 66.7 ms: taking the last frame that has already
    // started would give frame 0, the nearest one is right.
    for (int k = 0; k < 15; ++k)
        EXPECT_EQ(frameShown(k / 15.0), k) << "at " << k << "/15 s";
    // 100 ms is 33 ms from both neighbours, and the tie goes to the earlier one. 110 ms is 43 ms
    // from frame 1 and 23 ms from frame 2, and 90 ms is the reverse.
    EXPECT_EQ(frameShown(0.1), 1) << "midway between 67 and 133 ms: the earlier";
    EXPECT_EQ(frameShown(0.11), 2);
    EXPECT_EQ(frameShown(0.09), 1);
}

TEST(ThumbnailMaker, UnreadableFilesGiveAnErrorNotAPicture) {
    const QString folder = TestEnvironment::path(u"bad/"_s);
    const QString goodClip = MediaFixtures::videoClip(folder + u"good.mp4"_s);
    const QString goodPhoto = MediaFixtures::image(folder + u"good.jpg"_s, 64, 48);
    // A valid container with no video stream: it opens, but there is no frame to take.
    const QString sound = folder + u"sound only.mp4"_s;
    ASSERT_TRUE(
        MediaFixtures::ffmpeg({u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine=duration=0.2"_s, sound}));
    // A path that exists and has a picture's suffix, yet is no file.
    QDir().mkpath(folder + u"folder.jpg"_s);
    for (const QString& path : {
             // Plain text appears under several suffixes, so that the ways of reading photos,
             // video, HEIC and raw files each meet content they cannot read.
             MediaFixtures::emptyFile(folder + u"empty.jpg"_s),
             MediaFixtures::textFile(folder + u"text.png"_s),
             MediaFixtures::textFile(folder + u"text.mp4"_s),
             MediaFixtures::textFile(folder + u"text.heic"_s),
             MediaFixtures::textFile(folder + u"text.dng"_s),
             MediaFixtures::truncatedCopy(goodClip, folder + u"cut.mp4"_s),
             sound,
             folder + u"missing.jpg"_s,
             folder + u"folder.jpg"_s,
             QString(),
         }) {
        const PictureResult result = make(path, {64, 64});
        EXPECT_FALSE(result.ok()) << path.toStdString();
        // The text is the same whatever the cause, and it is the one the main window's cell shows
        // in the last test.
        EXPECT_EQ(result.error, u"Unable to load file"_s) << path.toStdString();
    }
    // A good file still works after all the failures, so the errors came from the files.
    EXPECT_TRUE(make(goodPhoto, {64, 64}).ok());
}

TEST(ThumbnailCache, KeepsWithinItsBytesAndForgetsEditedFiles) {
    const QString photo = MediaFixtures::image(TestEnvironment::path(u"a.png"_s), 64, 48);
    ThumbnailCache cache(100 * 1000);
    // 100 x 100 pixels of 4 bytes. Two pictures take 80,000 bytes and a third would make 120,000,
    // so after five inserts only keys 3 and 4 remain. The pixels are left unset because only their
    // size counts.
    const QImage picture(100, 100, QImage::Format_RGBA8888); // 40,000 bytes
    for (int i = 0; i < 5; ++i)
        cache.insert(u"key %1"_s.arg(i), picture);
    EXPECT_LE(cache.bytes(), 100 * 1000);
    EXPECT_EQ(cache.count(), 2);
    EXPECT_TRUE(cache.find(u"key 4"_s));
    EXPECT_FALSE(cache.find(u"key 0"_s)); // the least recently used went first
    // 640,000 bytes, more than the whole limit, so evicting others could never make room for it.
    cache.insert(u"huge"_s, QImage(400, 400, QImage::Format_RGBA8888));
    EXPECT_FALSE(cache.find(u"huge"_s));
    EXPECT_LE(cache.bytes(), 100 * 1000);

    const ThumbnailRequest request{photo, {}, {64, 64}};
    const std::optional<QString> before = ThumbnailCache::key(request);
    ASSERT_TRUE(before);
    // Box and time are part of the key; otherwise a small picture or another frame would be served
    // for this request.
    EXPECT_NE(ThumbnailCache::key({photo, {}, {32, 32}}), before);
    EXPECT_NE(ThumbnailCache::key({photo, 1.0, {64, 64}}), before);
    QFile file(photo);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The content stays the same and the time goes back an hour: a different modification time is
    // enough for a new key, even an older one.
    file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                     QFileDevice::FileModificationTime);
    file.close();
    EXPECT_NE(ThumbnailCache::key(request), before);
    // A file that does not exist has no key, so nothing can be stored for it.
    EXPECT_FALSE(ThumbnailCache::key({TestEnvironment::path(u"none.png"_s), {}, {64, 64}}));
}

TEST(ThumbnailProvider, QmlImagesLoadOddNamesAndAreEmptyForBadFiles) {
    const QString folder = TestEnvironment::path(u"odd names/"_s);
    const QStringList good{
        MediaFixtures::image(folder + u"100% sure?#1.jpg"_s, 320, 240),
        MediaFixtures::image(folder + u"été 写真 (it's).png"_s, 320, 240),
        MediaFixtures::videoClip(folder + u"clip & more.mp4"_s, 160, 120),
        MediaFixtures::animatedGif(folder + u"%41.gif"_s, 120, 90),
    };
    const QStringList bad{MediaFixtures::textFile(folder + u"broken.jpg"_s),
                          folder + u"missing.png"_s};

    QQmlEngine engine;
    // The engine takes ownership in addImageProvider. The bare pointer is kept to look at the
    // cache below and is good only while the engine lives.
    auto* provider = new ThumbnailProvider;
    engine.addImageProvider(u"thumbnail"_s, provider);
    QQmlComponent component(&engine);
    // encodeURIComponent also escapes "/", "?", "#" and "%", which gives the ids in the form the
    // request parser expects. The two functions report the state of the cells the Repeater has
    // made so far.
    component.setData(R"(
        import QtQuick
        Window {
            property var paths: []
            width: 400; height: 400
            Repeater {
                id: cells
                model: paths
                Image {
                    required property string modelData
                    asynchronous: true
                    sourceSize: Qt.size(80, 80)
                    source: "image://thumbnail/" + encodeURIComponent(modelData)
                }
            }
            function statuses() {
                let list = []
                for (let i = 0; i < cells.count; ++i)
                    list.push(cells.itemAt(i).status)
                return list
            }
            function sizes() {
                let list = []
                for (let i = 0; i < cells.count; ++i)
                    list.push(cells.itemAt(i).implicitWidth + "x" + cells.itemAt(i).implicitHeight)
                return list
            }
        })",
                      QUrl(u"inline.qml"_s));
    // Declared after the engine and so destroyed before it, which lets the cells go while their
    // provider still exists.
    std::unique_ptr<QObject> window(component.create());
    ASSERT_TRUE(window) << component.errorString().toStdString();
    window->setProperty("paths", good + bad);

    const auto statuses = [&] {
        QVariant list;
        QMetaObject::invokeMethod(window.get(), "statuses", Q_RETURN_ARG(QVariant, list));
        return list.toList();
    };
    const auto settled = [&] {
        // The count is checked first because none_of is true for an empty list, which would end
        // the wait before there are cells. An image in error also counts as settled, so it fails
        // the checks below at once and not by timeout.
        const QVariantList list = statuses();
        return list.size() == good.size() + bad.size() &&
               std::none_of(list.begin(), list.end(),
                            [](const QVariant& s) { return s.toInt() == 2; }); // Loading
    };
    ASSERT_TRUE(QTest::qWaitFor(settled, 60000));
    const QVariantList list = statuses();
    for (qsizetype i = 0; i < good.size(); ++i)
        EXPECT_EQ(list[i].toInt(), 1) << good[i].toStdString(); // Ready
    // A file with no picture gets an empty one, not an error Qt Quick would print a warning for.
    for (qsizetype i = 0; i < bad.size(); ++i)
        EXPECT_EQ(list[good.size() + i].toInt(), 1) << bad[i].toStdString(); // Ready
    QVariant sizes;
    QMetaObject::invokeMethod(window.get(), "sizes", Q_RETURN_ARG(QVariant, sizes));
    // The four good sources are all 4:3, so each becomes 80x60 in the 80x80 box. The empty
    // pictures show up as 0x0.
    EXPECT_EQ(sizes.toStringList(),
              (QStringList{u"80x60"_s, u"80x60"_s, u"80x60"_s, u"80x60"_s, u"0x0"_s, u"0x0"_s}));
    // Only real pictures are cached; the two bad files leave no entry.
    EXPECT_EQ(provider->cache().count(), good.size());

    // Cells that go away before their pictures are made cancel them; nothing is left behind.
    const QString clip = good[2];
    QStringList many;
    for (int i = 0; i < 40; ++i)
        many.append(clip);
    // No events are handled between the two writes, so requests may still be waiting or running
    // when their cells go. This part has no check of its own: it passes if the teardown neither
    // crashes nor hangs.
    window->setProperty("paths", many);
    window->setProperty("paths", QStringList());
    // The cells go with their deferred deletes; the engine and its provider, which waits for
    // its pool, after them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {

// Every warning the process prints while it lives, from any thread.
class WarningRecorder {
public:
    WarningRecorder() {
        // Qt takes a plain function as handler, which cannot carry an object, so the handler finds
        // the recorder through a static pointer. That allows one recorder at a time, and the
        // pointer is set before the handler can run.
        recorder() = this;
        m_previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
                WarningRecorder* self = recorder();
                // Warnings, critical and fatal messages are recorded. The lock covers only the
                // append, so the previous handler runs outside it and still prints every message.
                if (type != QtDebugMsg && type != QtInfoMsg) {
                    const QMutexLocker lock(&self->m_mutex);
                    self->m_warnings.append(message);
                }
                self->m_previous(type, context, message);
            });
    }
    ~WarningRecorder() {
        // The handler goes before the pointer is cleared, since it follows that pointer without a
        // check.
        qInstallMessageHandler(m_previous);
        recorder() = nullptr;
    }
    WarningRecorder(const WarningRecorder&) = delete;
    WarningRecorder& operator=(const WarningRecorder&) = delete;

    QStringList warnings() {
        // Other threads may be appending, so the list is copied under the lock.
        const QMutexLocker lock(&m_mutex);
        return m_warnings;
    }

private:
    static WarningRecorder*& recorder() {
        static WarningRecorder* current = nullptr;
        return current;
    }
    QtMessageHandler m_previous = nullptr;
    QMutex m_mutex;
    QStringList m_warnings;
};

} // namespace

// The main window with a file that has no picture beside one that has: its cell says "Unable
// to load file", and nothing is printed (once, Qt Quick warned once per unreadable input).
TEST(ThumbnailProvider, TheMainWindowShowsAnUnreadableInputWithoutAWarning) {
    // Written before the models exist, because the shell would otherwise show the onboarding
    // instead of the view with the inputs.
    prefs::shouldShowOnboardingV2.write(false);
    const QString folder = TestEnvironment::path(u"unreadable/"_s);
    // The order of declaration matters: deck and engine are destroyed before the models their QML
    // is bound to.
    ViewModels models;
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    engine.addImageProvider(u"thumbnail"_s, new ThumbnailProvider);
    QuickWindowDeck deck(engine, models.properties());
    models.shell->setWindows(&deck);
    QQuickWindow* main = deck.window(WindowDeck::Window::main);
    ASSERT_TRUE(main);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));

    // Starts once the window is up, so messages from loading it do not count, only those from the
    // inputs onwards.
    WarningRecorder recorder;
    models.compress.setInputs(
        {QUrl::fromLocalFile(MediaFixtures::textFile(folder + u"broken.jpg"_s)),
         QUrl::fromLocalFile(MediaFixtures::image(folder + u"photo.png"_s, 64, 48))});
    // The items drawn now (a view's cells are its items' children, not its objects').
    const auto drawn = [&] {
        QList<QQuickItem*> items;
        // A std::function, because the lambda has to call itself by name. A hidden item ends the
        // descent, as its children are not visible either.
        std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
            if (!item->isVisible())
                return;
            items.append(item);
            for (QQuickItem* child : item->childItems())
                visit(child);
        };
        visit(main->contentItem());
        return items;
    };
    const auto shown = [&](const QString& text) {
        const QList<QQuickItem*> items = drawn();
        return std::any_of(items.begin(), items.end(), [&](QQuickItem* item) {
            // An item without a "text" property yields an empty string, so every item can be asked
            // whatever its type.
            return item->property("text").toString() == text;
        });
    };
    const auto pictures = [&] {
        int ready = 0;
        // The unreadable file's image is Ready as well, only empty, so the width tells a real
        // picture from it. The type is tested by class name because QQuickImage is not in Qt's
        // public headers.
        for (QQuickItem* item : drawn())
            if (item->inherits("QQuickImage") &&
                item->property("source").toString().startsWith(u"image://thumbnail/"_s) &&
                item->property("status").toInt() == 1 &&
                item->property("implicitWidth").toInt() > 0)
                ++ready;
        return ready;
    };
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return shown(u"Unable to load file"_s) && pictures() == 1; }, 60000))
        << "shown " << shown(u"Unable to load file"_s) << ", pictures " << pictures() << "\n"
        << recorder.warnings().join(u"\n"_s).toStdString();
    // Checked once both cells have settled, when a warning about the broken file would already
    // have been recorded. Comparing the joined text makes a failure print the warnings themselves.
    EXPECT_EQ(recorder.warnings().join(u"\n"_s).toStdString(), "");
}
