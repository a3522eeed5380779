/*
 * Keeps each file's start and end in two hashes under the same local-file URL, written together by
 * setTrimRange() and read back as a pair.
 */
#include "app/compress/TrimRanges.h"

TrimRanges::TrimRanges(std::function<bool(const QUrl&)> isInput, QObject* parent)
    : QObject(parent), m_isInput(std::move(isInput)) {}

QVariantList TrimRanges::trimRange(const QString& path) const {
    const QUrl url = QUrl::fromLocalFile(path);
    const auto start = m_startTimes.constFind(url);
    const auto end = m_endTimes.constFind(url);
    if (start == m_startTimes.cend() || end == m_endTimes.cend())
        return {};
    return {start->seconds(), end->seconds()};
}

void TrimRanges::setTrimRange(const QString& path, double startSeconds, double endSeconds) {
    const QUrl url = QUrl::fromLocalFile(path);
    // A refused range leaves the earlier one in place. A start of 0 is accepted, but an empty
    // range such as 5 to 5 is not.
    if (!m_isInput(url) || startSeconds < 0 || endSeconds <= startSeconds)
        return;
    m_startTimes.insert(url, MediaTime::fromSeconds(startSeconds));
    m_endTimes.insert(url, MediaTime::fromSeconds(endSeconds));
}

void TrimRanges::clear() {
    m_startTimes.clear();
    m_endTimes.clear();
}
