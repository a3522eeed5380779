/*
 * Checks a KEY=VALUE text against the preference table and, if it holds, stores the value as an
 * override. `apply` goes through `problemOf` first, so a check made in advance and the real thing
 * follow the same rules. The table's `isValidText` alone decides what is valid; `valuesOf` and
 * `allowedValues` work from the key's type name and only supply the wording of the message. A new
 * type name must therefore be added there as well, or the message will say "any text".
 */
#include "cli/PreferenceOverrides.h"

#include "model/ControlCharacters.h"

#include "settings/Preferences.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace PreferenceOverrides {

QStringList valuesOf(const QString& typeName) {
    // The argument is there only so that the compiler can deduce the enum type; its value is not
    // used. The texts come from `allCases` and `rawValue`, so these lists follow the enums by
    // themselves.
    auto list = []<typename E>(E) {
        QStringList values;
        for (E value : allCases<E>())
            values.append(rawValue(value));
        return values;
    };
    // This list is written out rather than taken from an enum, so a change to the accepted
    // qualities has to be repeated here.
    if (typeName == u"VideoQuality")
        return {u"Highest"_s,    u"High"_s,    u"Good"_s,  u"Medium"_s,
                u"Acceptable"_s, u"ultraHD"_s, u"fullHD"_s};
    if (typeName == u"VideoDimension")
        return list(VideoDimension{});
    if (typeName == u"VideoFormat")
        return list(VideoFormat{});
    if (typeName == u"TargetVideoFPS")
        return list(TargetVideoFPS{});
    if (typeName == u"Codec")
        return list(Codec{});
    if (typeName == u"ImageQuality")
        return list(ImageQuality{});
    if (typeName == u"ImageFormat")
        return list(ImageFormat{});
    // Both type names share one enum and so accept the same values.
    if (typeName == u"ImageDimension" || typeName == u"GifDimension")
        return list(ImageDimension{});
    if (typeName == u"OutputFolder")
        return list(OutputFolder{});
    if (typeName == u"OnDropBehavior")
        return list(OnDropBehavior{});
    if (typeName == u"NotchStyle")
        return list(NotchStyle{});
    if (typeName == u"DropZoneCompressSettingsType")
        return list(DropZoneCompressSettingsType{});
    if (typeName == u"Bool")
        return {u"true"_s, u"false"_s};
    // Empty means that there is no fixed list, which `allowedValues` relies on to fall back to
    // "any text".
    return {};
}

namespace {
// Types with their own wording are handled first, because `valuesOf` is empty for most of them.
// Limits named here, such as 16 jobs, are only text and must match what the table's check
// enforces.
QString allowedValues(const QString& typeName) {
    if (typeName == u"VideoQuality")
        return valuesOf(typeName).join(u", "_s) +
               QCoreApplication::translate("PreferenceOverrides", " (any letter case)");
    if (typeName == u"Int")
        return QCoreApplication::translate("PreferenceOverrides", "a whole number");
    if (typeName == u"JobCount")
        return QCoreApplication::translate("PreferenceOverrides",
                                           "a whole number from 0 (as many as the cores) to 16");
    if (typeName == u"Folder")
        return QCoreApplication::translate(
            "PreferenceOverrides",
            "an absolute local folder path (starting with \"/\"), or nothing");
    if (typeName == u"Size")
        return QCoreApplication::translate(
            "PreferenceOverrides",
            "a size in bytes, or with a unit: B, kB, MB, GB (powers of 1000) or KiB, MiB, "
            "GiB (powers of 1024), as in 10MB, \"10 MB\" or 1.5MiB; or off");
    if (typeName == u"NameFormat")
        return QCoreApplication::translate("PreferenceOverrides",
                                           "text without \"/\" or control characters");
    const QStringList values = valuesOf(typeName);
    return values.isEmpty() ? QCoreApplication::translate("PreferenceOverrides", "any text")
                            : values.join(u", "_s);
}
} // namespace

std::optional<QString> problemOf(const QString& assignment) {
    const qsizetype equals = assignment.indexOf(u'=');
    // Catches both a missing "=" (-1) and an empty key, as in "=5" (0). The first "=" splits the
    // text, so "key=a=b" has the value "a=b"; an empty value is passed on for the table to judge.
    if (equals <= 0)
        return QCoreApplication::translate("PreferenceOverrides",
                                           "--set expects KEY=VALUE, got \"%1\"")
            .arg(assignment);
    const QString key = assignment.left(equals);
    const QString value = assignment.mid(equals + 1);
    const auto& keys = prefs::allKeys();
    const auto it = std::find_if(keys.cbegin(), keys.cend(),
                                 [&](const prefs::KeyInfo& info) { return info.key == key; });
    if (it == keys.cend())
        return QCoreApplication::translate(
                   "PreferenceOverrides",
                   "Unknown preference key \"%1\" (see 'ovalith compress --help')")
            .arg(key);
    // All three texts go into one `arg()` call, which replaces the markers in a single pass, so a
    // value that itself contains "%2" is shown unchanged.
    if (!it->isValidText(value))
        return QCoreApplication::translate("PreferenceOverrides",
                                           "Invalid value \"%1\" for \"%2\"; expected %3")
            .arg(ControlCharacters::escaped(value), key, allowedValues(it->typeName));
    return std::nullopt;
}

std::optional<QString> apply(const QString& assignment) {
    if (auto problem = problemOf(assignment))
        return problem;
    // After the check the "=" is known to be there with a key before it, so both parts can be
    // taken without testing again.
    const qsizetype equals = assignment.indexOf(u'=');
    PreferenceStore::setOverride(assignment.left(equals), assignment.mid(equals + 1));
    return std::nullopt;
}

} // namespace PreferenceOverrides
