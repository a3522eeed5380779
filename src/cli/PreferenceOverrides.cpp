#include "cli/PreferenceOverrides.h"

#include "model/Preferences.h"

using namespace Qt::Literals::StringLiterals;

namespace PreferenceOverrides {

namespace {
QString allowedValues(const QString& typeName) {
    auto join = []<typename E>(E) {
        QStringList values;
        for (E value : allCases<E>())
            values.append(rawValue(value));
        return values.join(u", "_s);
    };
    if (typeName == u"VideoQuality")
        return u"Highest, High, Good, Medium, Acceptable, ultraHD, fullHD (any letter case)"_s;
    if (typeName == u"VideoDimension")
        return join(VideoDimension{});
    if (typeName == u"VideoFormat")
        return join(VideoFormat{});
    if (typeName == u"TargetVideoFPS")
        return join(TargetVideoFPS{});
    if (typeName == u"Codec")
        return join(Codec{});
    if (typeName == u"ImageQuality")
        return join(ImageQuality{});
    if (typeName == u"ImageFormat")
        return join(ImageFormat{});
    if (typeName == u"ImageDimension" || typeName == u"GifDimension")
        return join(ImageDimension{});
    if (typeName == u"OutputFolder")
        return join(OutputFolder{});
    if (typeName == u"OnDropBehavior")
        return join(OnDropBehavior{});
    if (typeName == u"NotchStyle")
        return join(NotchStyle{});
    if (typeName == u"DropZoneCompressSettingsType")
        return join(DropZoneCompressSettingsType{});
    if (typeName == u"Bool")
        return u"true, false"_s;
    if (typeName == u"Int")
        return u"a whole number"_s;
    if (typeName == u"Folder")
        return u"an absolute local folder path (starting with \"/\"), or nothing"_s;
    if (typeName == u"NameFormat")
        return u"text without \"/\""_s;
    return u"any text"_s;
}
} // namespace

std::optional<QString> apply(const QString& assignment) {
    const qsizetype equals = assignment.indexOf(u'=');
    if (equals <= 0)
        return u"--set expects KEY=VALUE, got \"%1\""_s.arg(assignment);
    const QString key = assignment.left(equals);
    const QString value = assignment.mid(equals + 1);
    const auto& keys = prefs::allKeys();
    const auto it = std::find_if(keys.cbegin(), keys.cend(),
                                 [&](const prefs::KeyInfo& info) { return info.key == key; });
    if (it == keys.cend())
        return u"Unknown preference key \"%1\" (see 'ovalith compress --help')"_s.arg(key);
    if (!it->isValidText(value))
        return u"Invalid value \"%1\" for \"%2\"; expected %3"_s.arg(value, key,
                                                                     allowedValues(it->typeName));
    PreferenceStore::setOverride(key, value);
    return std::nullopt;
}

} // namespace PreferenceOverrides
