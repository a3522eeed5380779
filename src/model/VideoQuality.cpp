/*
 * Maps a video quality, either a named level or a custom number, to its raw text, its CRF string
 * and its translated label, and steps it down to a lower quality. The raw text also serves as
 * translation key and hash input, so changing it affects labels as well.
 */
#include "model/VideoQuality.h"

#include <QCoreApplication>
#include <QHash>

using namespace Qt::Literals::StringLiterals;

QString VideoQuality::rawValue() const {
    switch (m_kind) {
    case Kind::custom:
        return u"Custom ("_s + QString::number(m_custom) + u")"_s;
    case Kind::highest:
        return u"Highest"_s;
    case Kind::high:
        return u"High"_s;
    case Kind::good:
        return u"Good"_s;
    case Kind::medium:
        return u"Medium"_s;
    case Kind::acceptable:
        return u"Acceptable"_s;
    case Kind::ultraHD:
        return u"Ultra HD"_s;
    case Kind::fullHD:
        return u"Full HD"_s;
    }
    return {};
}

// A lower CRF means better quality and larger files. The two HD kinds share the value of `high`; a
// custom quality gives its own number unchanged.
QString VideoQuality::crfValue() const {
    switch (m_kind) {
    case Kind::custom:
        return QString::number(m_custom);
    case Kind::highest:
        return u"10"_s;
    case Kind::high:
    case Kind::ultraHD:
    case Kind::fullHD:
        return u"17"_s;
    case Kind::good:
        return u"23"_s;
    case Kind::medium:
        return u"27"_s;
    case Kind::acceptable:
        return u"30"_s;
    }
    return {};
}

// The array is not read at run time; it puts the strings where lupdate finds them, so a new named
// kind needs an entry there as well as in rawValue(). Custom has its own pattern because its raw
// text contains the number.
QString VideoQuality::label() const {
    // The raw values, as lupdate is to see them.
    [[maybe_unused]] static constexpr const char* labels[] = {
        QT_TRANSLATE_NOOP("EnumLabel", "Highest"),    QT_TRANSLATE_NOOP("EnumLabel", "High"),
        QT_TRANSLATE_NOOP("EnumLabel", "Good"),       QT_TRANSLATE_NOOP("EnumLabel", "Medium"),
        QT_TRANSLATE_NOOP("EnumLabel", "Acceptable"), QT_TRANSLATE_NOOP("EnumLabel", "Ultra HD"),
        QT_TRANSLATE_NOOP("EnumLabel", "Full HD")};
    if (m_kind == Kind::custom)
        return QCoreApplication::translate("EnumLabel", "Custom (%1)").arg(m_custom);
    return QCoreApplication::translate("EnumLabel", rawValue().toUtf8().constData());
}

// Each step raises the CRF, and the chain ends: highest (10) goes to good (23), acceptable (30),
// custom 35, custom 40, then nothing. Callers can therefore repeat it until it returns nullopt.
std::optional<VideoQuality> VideoQuality::loweredQuality() const {
    switch (m_kind) {
    case Kind::highest:
        return VideoQuality(Kind::good);
    case Kind::high:
        return VideoQuality(Kind::medium);
    case Kind::good:
    case Kind::medium:
    case Kind::ultraHD:
    case Kind::fullHD:
        return VideoQuality(Kind::acceptable);
    case Kind::acceptable:
        return custom(35);
    case Kind::custom:
        if (m_custom < 35)
            return custom(m_custom + 5);
        // Values from 35 to 39 stop at 40 instead of passing it, while 34 still takes the full
        // step to 39.
        if (m_custom < 40)
            return custom(40);
        return std::nullopt;
    }
    return std::nullopt;
}

// Letter case is ignored but spaces are not trimmed; text that matches no name, empty text
// included, gives nothing.
std::optional<VideoQuality> VideoQuality::parse(const QString& text) {
    const QString lower = text.toLower();
    if (lower == u"highest")
        return VideoQuality(Kind::highest);
    if (lower == u"high")
        return VideoQuality(Kind::high);
    if (lower == u"good")
        return VideoQuality(Kind::good);
    if (lower == u"medium")
        return VideoQuality(Kind::medium);
    if (lower == u"acceptable")
        return VideoQuality(Kind::acceptable);
    if (lower == u"ultrahd")
        return VideoQuality(Kind::ultraHD);
    if (lower == u"fullhd")
        return VideoQuality(Kind::fullHD);
    return std::nullopt;
}

// The raw text of a custom quality includes its number, so different custom values feed different
// text to the hash.
size_t qHash(const VideoQuality& quality, size_t seed) {
    return qHash(quality.rawValue(), seed);
}
