/*
 * Runs the encoder as a separate process on small clips, then judges it by its exit code, what it
 * printed and the GIF it wrote. The usual path is a fixture made in the work folder,
 * EncoderRun::run, expectSucceeded, and GifFacts::read on the output. The stopping test drives
 * QProcess itself, since it has to act while the encoder is still running. Cases within a test
 * often share one output name, so a later case may find the earlier file in place.
 */
#include "EncoderProcess.h"

#include "support/GifFacts.h"
#include "support/MediaFixtures.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <limits>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString work(const QString& name) {
    return TestEnvironment::path(name);
}

// Names in the work folder that the encoder may have left behind (temporary files are hidden).
QStringList hiddenLeftovers() {
    // An entry list leaves out dot files unless Hidden is given, and System adds entries such as
    // broken links. The filter then keeps just the names that start with a dot.
    return QDir(work({}))
        .entryList(QDir::Files | QDir::Hidden | QDir::System)
        .filter(QRegularExpression(u"^\\."_s));
}

// Silence on standard error is part of success, so a mere warning fails the test. A failed ASSERT
// leaves only this helper, not the test that called it, which carries on with its next line.
void expectSucceeded(const EncoderRun& run) {
    ASSERT_TRUE(run.started) << EncoderRun::program().toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_TRUE(run.standardError.isEmpty()) << run.standardError.toStdString();
}

} // namespace

TEST(GifEncoder, VideoBecomesALoopingGifOfTheChosenWidthRateAndLength) {
    const QString oneSecond = MediaFixtures::videoClip(work(u"one.mp4"_s), 160, 120, 1.0, 10);
    const QString longer = MediaFixtures::videoClip(work(u"longer.mp4"_s), 160, 120, 1.5, 10);
    // Two rows need working out. Width 81 from 160x120 gives a height of 60.75, rounded to 61, and
    // 1.5 seconds at 4 frames a second give 6 frames. At 7 frames a second a slot is 14.28
    // centiseconds, so the delays cannot all be equal, yet they must still add up to 1000 ms.
    const struct {
        const char* what;
        QString input;
        QStringList options;
        int width, height, frames, totalMs;
    } cases[] = {
        {"half width, half rate",
         oneSecond,
         {u"--width"_s, u"80"_s, u"--fps"_s, u"5"_s},
         80,
         60,
         5,
         1000},
        {"no width keeps the size", oneSecond, {u"--fps"_s, u"10"_s}, 160, 120, 10, 1000},
        {"never upscaled",
         oneSecond,
         {u"--width"_s, u"400"_s, u"--fps"_s, u"10"_s},
         160,
         120,
         10,
         1000},
        {"odd width keeps the aspect ratio",
         longer,
         {u"--width"_s, u"81"_s, u"--fps"_s, u"4"_s},
         81,
         61,
         6,
         1500},
        {"a rate that does not divide a second",
         oneSecond,
         {u"--fps"_s, u"7"_s},
         160,
         120,
         7,
         1000},
        // Above the source's rate every picture shows twice; a repeat changes nothing and is
        // folded into the frame before it.
        {"repeats are folded", oneSecond, {u"--fps"_s, u"20"_s}, 160, 120, 10, 1000},
        // Low qualities need few colours: the same frames come out.
        {"one palette, half width",
         oneSecond,
         {u"--quality"_s, u"30"_s, u"--width"_s, u"80"_s, u"--fps"_s, u"5"_s},
         80,
         60,
         5,
         1000},
        {"one palette, repeats are folded",
         oneSecond,
         {u"--quality"_s, u"30"_s, u"--fps"_s, u"20"_s},
         160,
         120,
         10,
         1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString output = work(u"out.gif"_s);
        // Without this, the GIF of the case before could pass for the output of a run that wrote
        // nothing.
        QFile::remove(output);
        const EncoderRun run = EncoderRun::run(c.options + QStringList{u"-o"_s, output, c.input});
        expectSucceeded(run);
        const GifFacts gif = GifFacts::read(output);
        ASSERT_TRUE(gif.readable);
        EXPECT_EQ(gif.width, c.width);
        EXPECT_EQ(gif.height, c.height);
        EXPECT_EQ(gif.frames.size(), c.frames);
        EXPECT_EQ(gif.totalMs(), c.totalMs);
        EXPECT_EQ(gif.loopCount, -1) << "loops for ever";
        // The total could be right with one delay at zero and another too long, so each is checked
        // by itself.
        for (int delay : gif.delaysMs)
            EXPECT_GT(delay, 0);
    }
    EXPECT_TRUE(hiddenLeftovers().isEmpty()) << hiddenLeftovers().join(u' ').toStdString();
}

TEST(GifEncoder, GifInputKeepsItsOwnFrameDelays) {
    // Pictures at 0, 0.1, 0.4 and 0.9 seconds, the last one shown for 0.5 seconds.
    const QString input = work(u"uneven.gif"_s);
    // Frame N is stamped N*N*0.1 seconds. The passthrough mode keeps those stamps; a constant rate
    // would repeat or drop frames to even them out.
    ASSERT_TRUE(MediaFixtures::ffmpeg(
        {u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc2=size=64x48:rate=10"_s, u"-frames:v"_s, u"4"_s,
         u"-vf"_s, u"setpts=N*N*0.1/TB"_s, u"-fps_mode"_s, u"passthrough"_s, input}));
    const QString output = work(u"out.gif"_s);
    expectSucceeded(EncoderRun::run({u"--fps"_s, u"10"_s, u"-o"_s, output, input}));
    const GifFacts gif = GifFacts::read(output);
    // At 10 frames a second the pictures fall on slots 0, 1, 4 and 9. The slots between them only
    // repeat a picture and are folded into it, which leaves gaps of 1, 3, 5 and 5 tenths.
    EXPECT_EQ(gif.delaysMs, (QList<int>{100, 300, 500, 500}));

    // This run writes to the same output name, so the smaller size read below also shows that an
    // existing file is replaced.
    const QString even = MediaFixtures::animatedGif(work(u"even.gif"_s), 64, 48, 5);
    expectSucceeded(
        EncoderRun::run({u"--width"_s, u"32"_s, u"--fps"_s, u"10"_s, u"-o"_s, output, even}));
    const GifFacts smaller = GifFacts::read(output);
    EXPECT_EQ(smaller.width, 32);
    EXPECT_EQ(smaller.height, 24);
    EXPECT_EQ(smaller.frames.size(), 5);
    EXPECT_EQ(smaller.totalMs(), 500);
}

TEST(GifEncoder, TransparentSourcePixelsStayTransparentAsTheShapeShrinks) {
    // Opaque left of x = 48 - 8n in frame n: pixels that were painted turn transparent again.
    const QString input = work(u"shrinking.gif"_s);
    // The stream is split because palettegen must see all of it before it gives a palette, while
    // paletteuse still needs the pictures. One palette entry is reserved for transparency, and
    // alpha below 128 is mapped to it.
    ASSERT_TRUE(MediaFixtures::ffmpeg(
        {u"-f"_s, u"lavfi"_s, u"-i"_s,
         u"testsrc2=size=64x48:rate=10:duration=0.4,format=rgba,"
         "geq=r='r(X,Y)':g='g(X,Y)':b='b(X,Y)':a='if(lt(X,48-8*N),255,0)'"_s,
         u"-vf"_s,
         u"split[a][b];[a]palettegen=reserve_transparent=1[p];[b][p]paletteuse=alpha_threshold=128"_s,
         input}));
    const QString output = work(u"out.gif"_s);
    for (const char* quality : {"90", "30"}) {
        SCOPED_TRACE(quality);
        expectSucceeded(EncoderRun::run({u"--quality"_s, QString::fromLatin1(quality), u"--fps"_s,
                                         u"10"_s, u"-o"_s, output, input}));
        const GifFacts gif = GifFacts::read(output);
        // The loop below indexes four frames, so a different number has to stop the test here.
        ASSERT_EQ(gif.frames.size(), 4);
        for (int n = 0; n < 4; ++n) {
            SCOPED_TRACE(n);
            const QImage& frame = gif.frames[n];
            // In frame 2 the edge is at 32: pixel 30 must be opaque and pixel 33 clear, although
            // frames 0 and 1, with edges at 48 and 40, painted pixel 33. An encoder that only ever
            // paints over the last picture would leave it showing.
            const int edge = 48 - 8 * n;
            EXPECT_EQ(qAlpha(frame.pixel(1, 20)), 255);
            EXPECT_EQ(qAlpha(frame.pixel(edge - 2, 20)), 255);
            EXPECT_EQ(qAlpha(frame.pixel(edge + 1, 20)), 0);
            EXPECT_EQ(qAlpha(frame.pixel(62, 20)), 0);
        }
    }
}

TEST(GifEncoder, LowerQualityMakesASmallerFileThatStillLooksLikeTheSource) {
    const QString input = MediaFixtures::videoClip(work(u"clip.mp4"_s), 160, 120, 1.0, 10);
    // The source's last picture, to compare with the last picture the GIF shows: every frame
    // before it has left its mark there, so colours that drift or trail would show.
    const QString last = work(u"last.png"_s);
    // Reading starts a tenth of a second before the end, which is one picture at this rate. With
    // -update each picture read overwrites the same file, so the last one is what remains.
    ASSERT_TRUE(MediaFixtures::ffmpeg(
        {u"-sseof"_s, u"-0.1"_s, u"-i"_s, input, u"-update"_s, u"1"_s, last}));
    const QImage source = QImage(last).convertToFormat(QImage::Format_RGB32);
    const int qualities[] = {30, 50, 90};
    // Starting from zero makes the first comparison a check that the file is not empty. After that
    // each quality must give a strictly larger file than the one before.
    qint64 previousSize = 0;
    for (int quality : qualities) {
        SCOPED_TRACE(quality);
        const QString output = work(u"q%1.gif"_s.arg(quality));
        expectSucceeded(EncoderRun::run({u"--quality"_s, QString::number(quality), u"--fps"_s,
                                         u"10"_s, u"-o"_s, output, input}));
        const qint64 size = QFileInfo(output).size();
        EXPECT_GT(size, previousSize);
        previousSize = size;

        const GifFacts gif = GifFacts::read(output);
        // Ten differing pictures at the source's own rate leave nothing to fold, and last() below
        // needs a list that is not empty.
        ASSERT_EQ(gif.frames.size(), 10);
        const QImage shown = gif.frames.last().convertToFormat(QImage::Format_RGB32);
        // The loops read both images at the same coordinates, so the sizes must agree first.
        ASSERT_EQ(shown.size(), source.size());
        double difference = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb a = shown.pixel(x, y), b = source.pixel(x, y);
                difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                              std::abs(qBlue(a) - qBlue(b));
            }
        }
        // Three channels of 160x120 pixels are 57600 values, so the summed difference must stay
        // below 691200. It is a mean: a few pixels may be far off, but a tint over the whole
        // picture may not.
        EXPECT_LT(difference / (3.0 * shown.width() * shown.height()), 12.0)
            << "mean difference per channel";
    }
}

TEST(GifEncoder, ProgressBarRisesFromEmptyToFullAndIsFlushedAsItGoes) {
    const QString input = MediaFixtures::videoClip(work(u"clip.mp4"_s), 160, 120, 2.0, 10);
    // The clip is read twice, first for its shared palette: one bar covers both.
    for (const char* quality : {"90", "30"}) {
        SCOPED_TRACE(quality);
        const EncoderRun run =
            EncoderRun::run({u"--quality"_s, QString::fromLatin1(quality), u"--fps"_s, u"10"_s,
                             u"-o"_s, work(u"out.gif"_s), input});
        expectSucceeded(run);
        const QList<double> fractions = barFractions(run.standardOutput);
        // first() and last() below must not be called on an empty list.
        ASSERT_GE(fractions.size(), 3);
        EXPECT_EQ(fractions.first(), 0.0);
        EXPECT_EQ(fractions.last(), 1.0);
        // Equal neighbours count as sorted, so the bar may be drawn again without moving but may
        // never go back.
        EXPECT_TRUE(std::is_sorted(fractions.cbegin(), fractions.cend()));
        // Counts distinct values, since a bar that jumped straight from empty to full would
        // satisfy the checks above.
        EXPECT_GT(QSet<double>(fractions.cbegin(), fractions.cend()).size(), 3);
        // Output to a pipe is normally held in a buffer, and without a flush a short bar would
        // arrive in one piece at the end.
        EXPECT_GT(run.outputChunks.size(), 1) << "the bar arrives while the encoder works";
        // Every chunk a reader gets holds a whole bar: a lone newline would read as no progress.
        for (const QByteArray& chunk : run.outputChunks)
            EXPECT_GT(chunk.count('#') + chunk.count('.'), 0) << chunk.toStdString();
        // Nothing but the bar: a reader that counts the characters must not be misled.
        for (char c : run.standardOutput)
            EXPECT_TRUE(c == '#' || c == '.' || c == '\r' || c == '\n') << c;
    }
}

TEST(GifEncoder, ShortAndJoinedOptionFormsMeanTheSame) {
    const QString input = MediaFixtures::videoClip(work(u"clip.mp4"_s), 160, 120, 1.0, 10);
    // Each form ends with its output option, so the path appended in the loop becomes that
    // option's value and the input follows it.
    const QStringList forms[] = {
        {u"--width"_s, u"80"_s, u"--fps"_s, u"5"_s, u"--quality"_s, u"70"_s, u"-o"_s},
        {u"-W"_s, u"80"_s, u"-r"_s, u"5"_s, u"-Q"_s, u"70"_s, u"--output"_s},
    };
    QList<QByteArray> results;
    for (const QStringList& form : forms) {
        // The number of results so far names the file, giving out0.gif and out1.gif.
        const QString output = work(u"out%1.gif"_s.arg(results.size()));
        expectSucceeded(EncoderRun::run(form + QStringList{output, input}));
        QFile file(output);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        results.append(file.readAll());
    }
    const QString joined = work(u"joined.gif"_s);
    // The third form joins name and value with an equals sign, the output path included.
    expectSucceeded(EncoderRun::run(
        {u"--width=80"_s, u"--fps=5"_s, u"--quality=70"_s, u"--output="_s + joined, input}));
    QFile file(joined);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    results.append(file.readAll());

    // Three empty files would also be equal. The comparisons below are byte for byte, so they also
    // need the encoder to give the same file each time for the same input and settings.
    EXPECT_FALSE(results[0].isEmpty());
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[0], results[2]);
}

TEST(GifEncoder, FailuresSayWhyOnOneLineAndLeaveNoOutput) {
    const QString clip = MediaFixtures::videoClip(work(u"clip.mp4"_s), 64, 48, 0.5, 10);
    const QString notMedia = MediaFixtures::textFile(work(u"fake.mp4"_s));
    const QString empty = MediaFixtures::emptyFile(work(u"empty.gif"_s));
    const QString audio = work(u"tone.wav"_s);
    ASSERT_TRUE(MediaFixtures::ffmpeg(
        {u"-f"_s, u"lavfi"_s, u"-i"_s, u"sine=frequency=440:duration=0.5"_s, audio}));
    const QString output = work(u"out.gif"_s);
    const QString o = u"-o"_s;

    // For a bad value the message must name the option as it was typed: the same setting is
    // expected as "--quality" in one row and "-Q" in another. In the row with a missing value,
    // --fps comes last so that nothing follows it.
    const struct {
        const char* what;
        QStringList arguments;
        const char* saying;
    } cases[] = {
        {"not media", {o, output, notMedia}, "cannot read"},
        {"empty file", {o, output, empty}, "cannot read"},
        {"missing input", {o, output, work(u"nowhere.mp4"_s)}, "cannot read"},
        {"no video stream", {o, output, audio}, "no video stream"},
        {"output folder missing", {o, work(u"missing/out.gif"_s), clip}, "cannot write"},
        {"quality too low", {u"--quality"_s, u"0"_s, o, output, clip}, "--quality"},
        {"quality too high", {u"-Q"_s, u"101"_s, o, output, clip}, "-Q"},
        {"rate of zero", {u"--fps"_s, u"0"_s, o, output, clip}, "--fps"},
        {"rate not a number", {u"--fps"_s, u"fast"_s, o, output, clip}, "--fps"},
        {"negative width", {u"--width"_s, u"-5"_s, o, output, clip}, "--width"},
        {"unknown option", {u"--colours"_s, u"8"_s, o, output, clip}, "unknown option"},
        {"value missing", {o, output, clip, u"--fps"_s}, "needs a value"},
        {"no output", {clip}, "no output"},
        {"no input", {o, output}, "no input"},
        {"two inputs", {o, output, clip, clip}, "one input"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const EncoderRun run = EncoderRun::run(c.arguments);
        ASSERT_TRUE(run.started);
        EXPECT_NE(run.exitCode, 0);
        // Exactly one newline means one line of text that is properly ended; library messages
        // printed beside it would add more.
        EXPECT_EQ(run.standardError.count('\n'), 1) << run.standardError.toStdString();
        EXPECT_TRUE(run.standardError.startsWith("ovalith-gifski: "));
        EXPECT_TRUE(run.standardError.contains(c.saying)) << run.standardError.toStdString();
        // Looked at after every case, so that the trace names the one that left a file behind. The
        // folder that was missing must not have been created either.
        EXPECT_FALSE(QFileInfo::exists(output));
        EXPECT_FALSE(QFileInfo::exists(work(u"missing"_s)));
    }
    EXPECT_TRUE(hiddenLeftovers().isEmpty()) << hiddenLeftovers().join(u' ').toStdString();
}

TEST(GifEncoder, StoppedMidwayLeavesNeitherOutputNorTemporaryFile) {
    // One hundred frames of this size give the signal time to arrive while the encoder is still at
    // work.
    const QString input = MediaFixtures::videoClip(work(u"long.mp4"_s), 320, 240, 4.0, 25);
    const QString output = work(u"out.gif"_s);
    for (const bool interrupt : {false, true}) {
        SCOPED_TRACE(interrupt ? "SIGINT" : "SIGTERM");
        QProcess process;
        // The interrupted encode is stopped while it reads the clip for its shared palette.
        const QString quality = interrupt ? u"30"_s : u"90"_s;
        // Started directly, because EncoderRun::run offers no way to reach the process while it
        // runs.
        process.start(EncoderRun::program(),
                      {u"--quality"_s, quality, u"--fps"_s, u"25"_s, u"-o"_s, output, input});
        ASSERT_TRUE(process.waitForStarted());
        // The first bar is drawn once the output is being written.
        ASSERT_TRUE(process.waitForReadyRead(60000));
        // QProcess::terminate sends SIGTERM on Unix and has no counterpart for SIGINT, so that one
        // is sent to the process id.
        if (interrupt)
            ::kill(static_cast<pid_t>(process.processId()), SIGINT);
        else
            process.terminate();
        ASSERT_TRUE(process.waitForFinished(60000));
        // Dying from the signal and catching it to exit with an error are both accepted. Only a
        // normal exit with code 0 fails, as it would claim a finished GIF.
        EXPECT_FALSE(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0);
        EXPECT_FALSE(QFileInfo::exists(output));
        EXPECT_TRUE(hiddenLeftovers().isEmpty()) << hiddenLeftovers().join(u' ').toStdString();
    }
}

TEST(GifEncoder, HelpExplainsTheCommandLine) {
    const EncoderRun run = EncoderRun::run({u"--help"_s});
    // The helper also demands an empty standard error, so the help has to go to standard output.
    expectSucceeded(run);
    EXPECT_TRUE(run.standardOutput.contains("--fps"));
    EXPECT_TRUE(run.standardOutput.contains("--quality"));
}

// A name is only ever that one file: "clip%d.gif" is not the numbered series clip1.gif,
// clip2.gif, ... and a neighbour with such a number is neither read nor written.
TEST(GifEncoder, NamesAreLiteralFiles) {
    // Fixtures are made under plain names and then renamed, so that making them does not depend on
    // how a tool reads a percent sign.
    const QString made = MediaFixtures::animatedGif(work(u"made.gif"_s), 64, 48, 4);
    const QString patterned = work(u"anim%d.gif"_s);
    ASSERT_TRUE(QFile::rename(made, patterned));
    // This is the file that anim%d.gif would stand for as a numbered series. It is 32 wide and the
    // real input 64, so the width of the result tells which one was read.
    const QString neighbour = MediaFixtures::animatedGif(work(u"anim1.gif"_s), 32, 24, 2);
    // Read before the encoder runs, to compare with the bytes found afterwards.
    const QByteArray neighbourBytes = [&] {
        QFile file(neighbour);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const QString clip = MediaFixtures::videoClip(work(u"made.mp4"_s), 80, 60, 0.5, 10);
    const QString dashed = work(u"-clip%03d.mp4"_s);
    ASSERT_TRUE(QFile::rename(clip, dashed));

    const QString fromGif = work(u"out%d.gif"_s);
    expectSucceeded(EncoderRun::run({u"--fps"_s, u"10"_s, u"-o"_s, fromGif, patterned}));
    EXPECT_EQ(GifFacts::read(fromGif).width, 64);
    const QString fromVideo = work(u"-out.gif"_s);
    expectSucceeded(EncoderRun::run({u"--fps"_s, u"10"_s, u"-o"_s, fromVideo, dashed}));
    EXPECT_EQ(GifFacts::read(fromVideo).width, 80);

    // A series would have put its first picture under this name.
    EXPECT_FALSE(QFileInfo::exists(work(u"out1.gif"_s)));
    QFile file(neighbour);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), neighbourBytes);
}

namespace {

// A clip stored as PNG pictures, so that what the encoder gets is exactly what ffmpeg made.
QString pngClip(const QString& name, const QString& source) {
    const QString path = work(name);
    // ASSERT cannot be used in a function that returns a value, so a failure is recorded and the
    // path is returned all the same. PNG is lossless and rgb24 keeps a colour for every pixel,
    // where yuv420p would share one among four.
    EXPECT_TRUE(MediaFixtures::ffmpeg({u"-f"_s, u"lavfi"_s, u"-i"_s, source, u"-c:v"_s, u"png"_s,
                                       u"-pix_fmt"_s, u"rgb24"_s, path}));
    return path;
}

} // namespace

TEST(GifEncoder, EveryStepOfQualityGivesASmallerFileOnGrainyVideo) {
    // Grain that changes every frame, as a camera's does: once, every quality from 50 up gave
    // the same file.
    const QString input =
        pngClip(u"grain.mkv"_s, u"testsrc2=size=96x64:rate=10:duration=1,noise=alls=14:allf=t+u"_s);
    // The largest possible value lets the first size pass. From there each of the ten files, from
    // quality 100 down to 10, must be strictly smaller; two equal sizes fail.
    qint64 larger = std::numeric_limits<qint64>::max();
    for (int quality = 100; quality >= 10; quality -= 10) {
        SCOPED_TRACE(quality);
        const QString output = work(u"q%1.gif"_s.arg(quality));
        expectSucceeded(EncoderRun::run({u"--quality"_s, QString::number(quality), u"--fps"_s,
                                         u"10"_s, u"-o"_s, output, input}));
        const qint64 size = QFileInfo(output).size();
        EXPECT_LT(size, larger);
        larger = size;
    }
}

TEST(GifEncoder, AStillPictureCostsNoMoreThanItsFirstFrame) {
    // A still held for two seconds through a lossy video codec, whose pictures differ by a hair:
    // every frame after the first is left as it is on screen, and folded into the first.
    const QString picture = MediaFixtures::image(work(u"still.png"_s), 96, 64);
    // A looped picture never ends by itself, so -t sets the length. At 10 frames a second, 0.1
    // seconds hold one frame and 2 seconds hold 20.
    auto heldFor = [&](const QString& name, const QString& seconds) {
        const QString path = work(name);
        EXPECT_TRUE(MediaFixtures::ffmpeg({u"-loop"_s, u"1"_s, u"-i"_s, picture, u"-t"_s, seconds,
                                           u"-r"_s, u"10"_s, u"-c:v"_s, u"libx264"_s, u"-pix_fmt"_s,
                                           u"yuv420p"_s, path}));
        return path;
    };
    const QString oneFrame = heldFor(u"one.mp4"_s, u"0.1"_s);
    const QString twoSeconds = heldFor(u"held.mp4"_s, u"2"_s);
    for (const char* quality : {"100", "50"}) {
        SCOPED_TRACE(quality);
        qint64 sizes[2] = {};
        // The single frame is encoded first and gives the size that the held clip is measured
        // against.
        for (int i = 0; i < 2; ++i) {
            const QString output = work(u"still%1.gif"_s.arg(i));
            expectSucceeded(
                EncoderRun::run({u"--quality"_s, QString::fromLatin1(quality), u"--fps"_s, u"10"_s,
                                 u"-o"_s, output, i == 0 ? oneFrame : twoSeconds}));
            sizes[i] = QFileInfo(output).size();
            if (i == 1) {
                const GifFacts gif = GifFacts::read(output);
                // All 20 pictures must end up as one frame that carries the whole 2000 ms; losing
                // the repeats without adding their time would shorten the GIF.
                EXPECT_EQ(gif.frames.size(), 1);
                EXPECT_EQ(gif.totalMs(), 2000);
            }
        }
        // A tenth more is allowed, since the two clips were compressed separately and their first
        // pictures need not match exactly. A first file of 5000 bytes allows the second 5500.
        EXPECT_LE(sizes[1], sizes[0] * 11 / 10);
    }
}

TEST(GifEncoder, ResultsDecodeCleanlyWithFfmpeg) {
    // Our own LZW stage writes every picture's data, lossy below quality 100: ffmpeg's decoder,
    // strict about errors, must read each frame of it. Heavy colour noise is more than one
    // palette can serve, so from quality 50 up it takes the way with a palette for each frame.
    const QString grain =
        pngClip(u"grain.mkv"_s, u"testsrc2=size=96x64:rate=10:duration=1,noise=alls=14:allf=t+u"_s);
    const QString loud =
        pngClip(u"loud.mkv"_s, u"testsrc2=size=96x64:rate=10:duration=1,noise=alls=90:allf=t+u"_s);
    // Each clip has its own qualities, because the loud one is meant for the way with a palette
    // per frame, which begins at 50.
    const struct {
        const char* what;
        QString input;
        QStringList qualities;
    } clips[] = {{"one palette", grain, {u"100"_s, u"60"_s, u"10"_s}},
                 {"a palette per frame", loud, {u"100"_s, u"50"_s}}};
    for (const auto& clip : clips) {
        for (const QString& quality : clip.qualities) {
            SCOPED_TRACE(std::string(clip.what) + ", quality " + quality.toStdString());
            const QString output = work(u"out.gif"_s);
            expectSucceeded(EncoderRun::run(
                {u"--quality"_s, quality, u"--fps"_s, u"10"_s, u"-o"_s, output, clip.input}));
            QProcess ffmpeg;
            // Only errors are printed, and -xerror with explode turns a decoding error into a
            // failed exit instead of a patched picture. The framecrc output makes ffmpeg decode
            // every frame and print one line for each.
            ffmpeg.start(u"ffmpeg"_s,
                         {u"-nostdin"_s, u"-v"_s, u"error"_s, u"-xerror"_s, u"-err_detect"_s,
                          u"explode"_s, u"-i"_s, output, u"-f"_s, u"framecrc"_s, u"-"_s});
            ASSERT_TRUE(ffmpeg.waitForFinished(60000));
            EXPECT_EQ(ffmpeg.exitCode(), 0);
            EXPECT_TRUE(ffmpeg.readAllStandardError().isEmpty());
            const QByteArray frames = ffmpeg.readAllStandardOutput();
            // Lines for frames begin with the stream number, "0, ", and header lines with a hash
            // sign. Counting after newlines would miss a frame line at the very start, so
            // startsWith adds that one.
            EXPECT_EQ(frames.count("\n0, ") + frames.startsWith("0, "), 10) << frames.toStdString();
            // The grain changes with every picture, so none of the ten may be folded away, and
            // this second reader must agree with ffmpeg's count.
            EXPECT_EQ(GifFacts::read(output).frames.size(), 10);
        }
    }
}
