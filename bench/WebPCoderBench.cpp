// WebPCoder against cwebp with the same settings (default preset, quality 90, one pass,
// thread level 1) on the same 12-megapixel PNG. Prints the time ratio (goal: at most 1.0) and
// the byte sizes (goal: equal within 1%).
#include "codecs/ImageSizing.h"
#include "codecs/WebPCoder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Takes the child's input from the null device, so a program that reads it meets end of file and
// cannot wait on the terminal. The wait has no time limit. A failed start, a crash and a non-zero
// exit code each give false.
bool run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Sorts its own copy, so the caller's times stay in round order. An even count gives the upper of
// the two middle values: with 4 values, index 2 is the third smallest. It needs at least one
// value, which the minimum of one round ensures.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is no number, so "abc" and "0" both end up as 1 round.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const QString ffmpeg = QStandardPaths::findExecutable(u"ffmpeg"_s);
    const QString cwebp = QStandardPaths::findExecutable(u"cwebp"_s);
    // Exit code 2 means the benchmark could not be set up, 1 that an encoder failed.
    if (ffmpeg.isEmpty() || cwebp.isEmpty()) {
        std::fprintf(stderr, "needs ffmpeg and cwebp (Debian package webp) on the PATH\n");
        return 2;
    }
    QTemporaryDir folder;
    const QString input = folder.filePath(u"12mp.png"_s);
    // A test pattern with grain, so the encoder has photo-like detail to work on.
    if (!run(ffmpeg,
             {u"-v"_s, u"error"_s, u"-y"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
              u"testsrc2=size=4000x3000,noise=alls=12:allf=t"_s, u"-frames:v"_s, u"1"_s, input})) {
        std::fprintf(stderr, "could not make the test image\n");
        return 2;
    }
    // Each round writes over both files, so the sizes read at the end are those of the last round.
    const QString ours = folder.filePath(u"ovalith.webp"_s);
    const QString theirs = folder.filePath(u"cwebp.webp"_s);

    std::vector<double> ourTimes, theirTimes;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        // A returned value is the error text. Both encoders go from file to file here, but cwebp's
        // time also holds the start of its process.
        if (auto error =
                WebPCoder::encode(input, ours, ImageQuality::highest, ImageDimension::same)) {
            std::fprintf(stderr, "WebPCoder: %s\n", qPrintable(*error));
            return 1;
        }
        ourTimes.push_back(timer.nsecsElapsed() / 1e6);

        timer.restart();
        if (!run(cwebp, {u"-quiet"_s, u"-q"_s, u"90"_s, u"-pass"_s, u"1"_s, u"-mt"_s, input,
                         u"-o"_s, theirs})) {
            std::fprintf(stderr, "cwebp failed\n");
            return 1;
        }
        theirTimes.push_back(timer.nsecsElapsed() / 1e6);
    }

    // Where WebPCoder's time goes: decoding the PNG, and libwebp's own encoding.
    std::vector<double> decodeTimes, encodeTimes;
    // A second pass with its own timings, so the two phase medians need not add up to the total
    // above. The 90 matches the -q given to cwebp, and the result stays in memory.
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        const QImage image = ImageSizing::decode(input);
        decodeTimes.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        const QByteArray data = WebPCoder::encodeImage(image, 90, image.hasAlphaChannel());
        encodeTimes.push_back(timer.nsecsElapsed() / 1e6);
        if (data.isEmpty())
            return 1;
    }

    const double ourMs = median(ourTimes);
    const double theirMs = median(theirTimes);
    const qint64 ourBytes = QFileInfo(ours).size();
    const qint64 theirBytes = QFileInfo(theirs).size();
    std::printf("12-megapixel PNG (4000x3000) to WebP at quality 90, median of %d rounds\n",
                rounds);
    std::printf("  WebPCoder: %8.1f ms  %10lld bytes\n", ourMs, (long long)ourBytes);
    std::printf("  cwebp:     %8.1f ms  %10lld bytes\n", theirMs, (long long)theirBytes);
    std::printf("  WebPCoder phases: decode %.1f ms, encode %.1f ms\n", median(decodeTimes),
                median(encodeTimes));
    std::printf("  time ratio WebPCoder/cwebp: %.3f (goal <= 1.0)\n", ourMs / theirMs);
    // The sign shows who is larger: 1,010,000 bytes against cwebp's 1,000,000 prints +1.000%.
    std::printf("  size difference: %+.3f%% (goal within 1%%)\n",
                100.0 * double(ourBytes - theirBytes) / double(theirBytes));
    // The goals are only printed; missing them does not change the exit code.
    return 0;
}
