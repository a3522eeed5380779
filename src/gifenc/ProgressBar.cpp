#include "ProgressBar.h"

#include <algorithm>
#include <string>

namespace gifenc {

ProgressBar::ProgressBar(std::FILE* out, int64_t expectedFrames)
    : m_out(out), m_expected(expectedFrames) {
    if (m_expected > 0)
        draw(0);
}

void ProgressBar::update(int64_t framesDone) {
    if (m_expected <= 0)
        return;
    // The length was only announced; the bar stays short of full until the file is written.
    const int64_t filled = std::min<int64_t>(width - 1, framesDone * width / m_expected);
    if (filled > m_drawn)
        draw(static_cast<int>(filled));
}

void ProgressBar::finish() {
    // The line ends in the same write: a chunk holding only the newline would read as 0.
    draw(width, "\n");
}

void ProgressBar::draw(int filled, const char* ending) {
    std::string line = "\r";
    line.append(static_cast<size_t>(filled), '#');
    line.append(static_cast<size_t>(width - filled), '.');
    line += ending;
    std::fputs(line.c_str(), m_out);
    std::fflush(m_out);
    m_drawn = filled;
}

} // namespace gifenc
