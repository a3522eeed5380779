#pragma once

#include "model/EnumTable.h"
#include "model/TargetSize.h"
#include "model/VideoQuality.h"
#include "settings/PreferenceStore.h"

#include <QString>
#include <QVariant>

#include <type_traits>

// How a value of each preference type is stored and read back. A stored value that is not
// valid for the type reads as "nothing", and the reader's default applies.
template <typename T> struct PreferenceCodec {
    static_assert(std::is_enum_v<T>, "enumerations are stored as their raw values");
    static QVariant encode(T value) { return rawValue(value); }
    static std::optional<T> decode(const QVariant& stored) {
        if (stored.typeId() != QMetaType::QString)
            return std::nullopt;
        return parseRaw<T>(stored.toString());
    }
};

template <> struct PreferenceCodec<VideoQuality> {
    static QVariant encode(const VideoQuality& value) { return value.rawValue(); }
    static std::optional<VideoQuality> decode(const QVariant& stored) {
        return VideoQuality::parse(stored.toString());
    }
};

template <> struct PreferenceCodec<QString> {
    static QVariant encode(const QString& value) { return value; }
    static std::optional<QString> decode(const QVariant& stored) {
        if (!stored.canConvert<QString>())
            return std::nullopt;
        return stored.toString();
    }
};

// Stored as the size's shortest text ("10MB", "off"); read in any form a user may type.
template <> struct PreferenceCodec<TargetSize> {
    static QVariant encode(TargetSize value) { return value.text(); }
    static std::optional<TargetSize> decode(const QVariant& stored) {
        if (!stored.canConvert<QString>())
            return std::nullopt;
        return TargetSize::parse(stored.toString());
    }
};

// INI files keep no types: booleans and integers come back as text and are parsed here.
template <> struct PreferenceCodec<bool> {
    static QVariant encode(bool value) { return value; }
    static std::optional<bool> decode(const QVariant& stored) {
        if (stored.typeId() == QMetaType::Bool)
            return stored.toBool();
        const QString text = stored.toString().trimmed().toLower();
        if (text == u"true" || text == u"1")
            return true;
        if (text == u"false" || text == u"0")
            return false;
        return std::nullopt;
    }
};

template <> struct PreferenceCodec<qint64> {
    static QVariant encode(qint64 value) { return value; }
    static std::optional<qint64> decode(const QVariant& stored) {
        bool ok = false;
        const qint64 value = stored.toString().trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(value) : std::nullopt;
    }
};

// One key of the preference store as one reader sees it: the key and that reader's default.
// Some keys are declared by several readers with different defaults, so the default belongs to
// the declaration, not to the key.
template <typename T> struct Preference {
    const char* key;
    T defaultValue;
    // For defaults only known at run time (for example a tool installed beside the program).
    T (*defaultProvider)() = nullptr;

    T defaultFor() const { return defaultProvider ? defaultProvider() : defaultValue; }

    QString keyString() const { return QString::fromLatin1(key); }

    T read() const {
        if (auto stored = PreferenceStore::value(keyString()))
            if (auto value = PreferenceCodec<T>::decode(*stored))
                return *value;
        return defaultFor();
    }
    void write(const T& value) const {
        PreferenceStore::setValue(keyString(), PreferenceCodec<T>::encode(value));
    }
    bool isStored() const { return PreferenceStore::value(keyString()).has_value(); }
    // Checks a raw text as it would be typed on a command line or in a file.
    static bool isValidText(const QString& text) {
        return PreferenceCodec<T>::decode(QVariant(text)).has_value();
    }
};
