/*
 * Turns a byte budget into encoder bitrates and corrects them from the sizes that come back.
 * first() has to run before next(): it turns away sources without length or picture and settles
 * m_impossible, which next() reads. Both end in encodeFor(), so the picture size is chosen anew
 * for each bitrate.
 */
#include "engine/fit/VideoBitratePlan.h"

#include <algorithm>
#include <cmath>

namespace {

// The picture's size with its short side at `shortSide`, the aspect ratio kept.
double pixelsAt(int shortSide, int width, int height) {
    const double shortOwn = std::min(width, height);
    const double longOwn = std::max(width, height);
    return double(shortSide) * (double(shortSide) * longOwn / shortOwn);
}

} // namespace

VideoBitratePlan::VideoBitratePlan(const Source& source, qint64 budget)
    : m_source(source), m_budget(budget) {
    // NaN passes the first test, as comparisons with it are false, so isfinite is needed too; the
    // rate later divides.
    if (m_source.frameRate <= 0 || !std::isfinite(m_source.frameRate))
        m_source.frameRate = 30;
}

// At 800 kbps in all an eighth is 100, so 96 is chosen; below 384 the result is 32, however small
// the total.
int VideoBitratePlan::audioKbpsFor(double totalKbps) {
    for (int step : {128, 96, 64, 48})
        if (step <= totalKbps / 8)
            return step;
    return 32;
}

double VideoBitratePlan::bitsPerPixel(int videoKbps, int width, int height, double frameRate) {
    if (width <= 0 || height <= 0 || frameRate <= 0)
        return 0;
    return videoKbps * 1000.0 / (double(width) * height * frameRate);
}

// 1920x1080 at 30 frames and 1000 kbps has about 0.016 bits per pixel, 0.036 at 720 lines and
// 0.081 at 480, so 480 is chosen. A picture of 480 lines or fewer has no step below it and keeps
// its size.
std::optional<int> VideoBitratePlan::shortSideFor(int videoKbps, int width, int height,
                                                  double frameRate) {
    if (width <= 0 || height <= 0)
        return std::nullopt;
    const int own = std::min(width, height);
    auto bitsAt = [&](int side) {
        return videoKbps * 1000.0 / (pixelsAt(side, width, height) * frameRate);
    };
    if (bitsAt(own) >= lowestBitsPerPixel)
        return std::nullopt;
    std::optional<int> chosen;
    for (int side : shortSides) {
        if (side >= own)
            continue;
        chosen = side;
        if (bitsAt(side) >= lowestBitsPerPixel)
            break;
    }
    return chosen;
}

VideoBitratePlan::Encode VideoBitratePlan::encodeFor(double videoKbps, int audioKbps) const {
    Encode encode;
    encode.audioKbps = audioKbps;
    encode.videoKbps = std::max(smallestVideoKbps, int(std::floor(videoKbps)));
    encode.shortSide =
        shortSideFor(encode.videoKbps, m_source.width, m_source.height, m_source.frameRate);
    return encode;
}

std::optional<VideoBitratePlan::Encode> VideoBitratePlan::first() {
    if (m_source.seconds <= 0 || m_source.width <= 0 || m_source.height <= 0)
        return std::nullopt;
    const double overhead = std::max(double(overheadBytes), m_budget * overheadShare);
    // With 10,000,000 bytes for 60 seconds, overhead takes 200,000 and 9,400,000 remain, about
    // 1253 kbps: 128 for sound and 1125 for the picture.
    const double usable = std::max(0.0, m_budget * aimShare - overhead);
    const double totalKbps = usable * 8 / 1000 / m_source.seconds;
    const int audio = m_source.withSound ? audioKbpsFor(totalKbps) : 0;
    Encode encode = encodeFor(totalKbps - audio, audio);
    // What is left at the smallest size: below a useful picture the budget cannot be met;
    // the smallest useful encode is still made, to say how small a result can get.
    const int own = std::min(m_source.width, m_source.height);
    const int smallestSide = std::min(own, shortSides[std::size(shortSides) - 1]);
    const double pixels = pixelsAt(smallestSide, m_source.width, m_source.height);
    const int uselessBelow =
        std::max(smallestVideoKbps,
                 int(std::ceil(uselessBitsPerPixel * pixels * m_source.frameRate / 1000)));
    // For 1920x1080 at 30 frames the limit is 74 kbps. The flag also makes next() refuse retries.
    if (totalKbps - audio < uselessBelow) {
        m_impossible = true;
        encode = encodeFor(uselessBelow, audio);
    }
    return encode;
}

std::optional<VideoBitratePlan::Encode> VideoBitratePlan::next(const Encode& last, qint64 bytes) {
    if (m_impossible || m_retries >= maxRetries || bytes <= 0)
        return std::nullopt;
    const bool over = bytes > m_budget;
    const bool wasteful = bytes < m_budget * lowestGoodShare;
    if (!over && !wasteful)
        return std::nullopt;
    // The whole miss is put on the picture: the sound's bitrate is held by its encoder.
    const double videoBytes = last.videoKbps * 1000.0 / 8 * m_source.seconds;
    // If 1125 kbps over 60 seconds made 11,000,000 bytes for a budget of 10,000,000, the miss is
    // 1,400,000 and the bitrate drops to 938. A small result makes the miss negative, which raises
    // the bitrate. The clamp keeps the factor positive when the miss exceeds the picture's bytes.
    const double miss = double(bytes) - m_budget * aimShare;
    const double factor = std::clamp((videoBytes - miss) / videoBytes, 0.1, 4.0);
    const double lowered = last.videoKbps * factor;
    // At the floor encodeFor() would only return the same encode again.
    if (over && last.videoKbps <= smallestVideoKbps)
        return std::nullopt;
    ++m_retries;
    return encodeFor(lowered, last.audioKbps);
}
