#pragma once

#include <QString>

#include <optional>

// Quality of a video encode; also the quality of GIF conversion and compression. Unlike the
// other options its raw value is its label, and `custom` carries a CRF of its own.
class VideoQuality {
public:
    enum class Kind { custom, highest, high, good, medium, acceptable, ultraHD, fullHD };

    constexpr VideoQuality() = default;
    constexpr VideoQuality(Kind kind) : m_kind(kind) {} // NOLINT: cases convert implicitly
    static constexpr VideoQuality custom(int crf) { return VideoQuality(Kind::custom, crf); }

    constexpr Kind kind() const { return m_kind; }
    constexpr int customValue() const { return m_custom; }

    QString rawValue() const;
    // The text a picker shows, in the user's language; rawValue() is the English one.
    QString label() const;
    QString crfValue() const;
    // The next weaker quality tried when a result came out no smaller than its input.
    std::optional<VideoQuality> loweredQuality() const;

    // Case-insensitive on the plain names; "Ultra HD", "Full HD" and custom values do not parse.
    static std::optional<VideoQuality> parse(const QString& text);

    friend bool operator==(const VideoQuality& a, const VideoQuality& b) {
        return a.m_kind == b.m_kind && (a.m_kind != Kind::custom || a.m_custom == b.m_custom);
    }

private:
    constexpr VideoQuality(Kind kind, int crf) : m_kind(kind), m_custom(crf) {}

    Kind m_kind = Kind::high;
    int m_custom = 0;
};

size_t qHash(const VideoQuality& quality, size_t seed = 0);
