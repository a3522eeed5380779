// The settings file (INI, edited by hand by some) and the codecs that turn its texts into
// preference values.
#include "settings/Preferences.h"
#include "settings/Preference.h"
#include "settings/PreferenceStore.h"
#include "support/FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// A text the codec takes reads back as the same value once stored, both as the typed value
// and as the text an INI file turns it into.
template <typename T> void checkCodec(const QString& text) {
    const auto decoded = PreferenceCodec<T>::decode(QVariant(text));
    if (!decoded)
        return;
    const QVariant stored = PreferenceCodec<T>::encode(*decoded);
    const auto typed = PreferenceCodec<T>::decode(stored);
    FUZZ_CHECK(typed && *typed == *decoded, text);
    const auto asText = PreferenceCodec<T>::decode(QVariant(stored.toString()));
    FUZZ_CHECK(asText && *asText == *decoded, text + u" stored as "_s + stored.toString());
}

// "Ultra HD" and "Full HD" are stored by their labels, which the reader does not take back; the
// main window reads them itself (CompressViewModel::currentVideoQuality). The other qualities
// round-trip.
void checkVideoQualityCodec(const QString& text) {
    const auto decoded = PreferenceCodec<VideoQuality>::decode(QVariant(text));
    if (decoded && (decoded->kind() == VideoQuality::Kind::ultraHD ||
                    decoded->kind() == VideoQuality::Kind::fullHD)) {
        FUZZ_CHECK(PreferenceCodec<VideoQuality>::encode(*decoded).toString() == decoded->label());
        return;
    }
    checkCodec<VideoQuality>(text);
}

using CodecCheck = void (*)(const QString&);
constexpr CodecCheck codecChecks[] = {
    checkCodec<bool>,           checkCodec<qint64>,
    checkCodec<QString>,        checkVideoQualityCodec,
    checkCodec<Codec>,          checkCodec<DropZoneCompressSettingsType>,
    checkCodec<ImageDimension>, checkCodec<GifDimension>,
    checkCodec<ImageFormat>,    checkCodec<ImageQuality>,
    checkCodec<NotchStyle>,     checkCodec<OnDropBehavior>,
    checkCodec<OutputFolder>,   checkCodec<TargetVideoFPS>,
    checkCodec<VideoDimension>, checkCodec<VideoFormat>,
};

using Values = QHash<QString, std::optional<QVariant>>;

Values storedValues() {
    Values values;
    for (const prefs::KeyInfo& info : prefs::allKeys())
        values.insert(info.key, PreferenceStore::value(info.key));
    return values;
}

// INI files keep no types: a value compares by its text (or its list of texts).
bool same(const std::optional<QVariant>& a, const std::optional<QVariant>& b) {
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    if (a->typeId() == QMetaType::QStringList || b->typeId() == QMetaType::QStringList)
        return a->toStringList() == b->toStringList();
    return a->toString() == b->toString();
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// The settings file as the user left it: a new file each time, as an editor saves it.
void placeSettingsFile(const QByteArray& text) {
    const QString path = PreferenceStore::filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString edited = path + u".edited"_s;
    QFile file(edited);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(text) == text.size());
    file.close();
    FUZZ_CHECK(std::rename(QFile::encodeName(edited).constData(),
                           QFile::encodeName(path).constData()) == 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzSupport::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString text = QString::fromUtf8(rest);
    for (CodecCheck check : codecChecks)
        check(text);
    for (const prefs::KeyInfo& info : prefs::allKeys())
        info.isValidText(text);

    if (data[0] % 2 != 0)
        return 0; // the codecs alone: fast, so most inputs are tried on them
    // The same bytes as the settings file: every key reads, and a counter written afterwards
    // leaves every other key as it read, or, when it cannot be written, the file as it was.
    FuzzSupport::resetStore();
    placeSettingsFile(rest);
    const Values before = storedValues();
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (it.value())
            it.value()->toString();
    if (data[0] % 8 != 0)
        return 0; // a write waits for the file clock to move on; some inputs are enough
    const QString path = PreferenceStore::filePath();
    const QByteArray bytesBefore = fileBytes(path);
    const qint64 counter = qint64(data[0]) * 1000 + qint64(size);
    const bool written = PreferenceStore::setValue(prefs::videoCompressed.keyString(),
                                                   PreferenceCodec<qint64>::encode(counter));
    if (!written) {
        FUZZ_CHECK(fileBytes(path) == bytesBefore);
        return 0;
    }
    const Values after = storedValues();
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (it.key() == u"videoCompressed")
            continue;
        FUZZ_CHECK(same(it.value(), after.value(it.key())), it.key());
    }
    FUZZ_CHECK(prefs::videoCompressed.read() == counter, QString::fromUtf8(fileBytes(path)));
    return 0;
}
