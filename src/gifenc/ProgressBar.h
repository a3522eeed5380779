#pragma once

#include <cstdint>
#include <cstdio>

namespace gifenc {

// The bar Ovalith reads while the encoder works: "#" for done, "." for still to do, redrawn
// on one line and flushed each time it moves, so every chunk a reader gets holds a whole bar.
class ProgressBar {
public:
    // `expectedFrames` 0 means the length is unknown: the bar is only drawn when done.
    ProgressBar(std::FILE* out, int64_t expectedFrames);

    void update(int64_t framesDone);
    void finish();

private:
    void draw(int filled, const char* ending = "");

    static constexpr int width = 50;
    std::FILE* m_out;
    int64_t m_expected;
    int m_drawn = -1;
};

} // namespace gifenc
