// The stored list of watched folders ("watchSettings", JSON text in the settings file, which
// users edit by hand).
#include "automation/WatchSetting.h"
#include "support/FuzzSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzSupport::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<WatchSetting> list = WatchSettings::decode(text);

    // The list is all or nothing: every element a record that reads, or the empty list.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    qsizetype readable = 0;
    if (error.error == QJsonParseError::NoError && document.isArray()) {
        const QJsonArray array = document.array();
        for (const QJsonValue& value : array)
            if (value.isObject() && WatchSetting::fromJson(value.toObject()))
                ++readable;
        if (readable != array.size())
            readable = 0;
    }
    FUZZ_CHECK(list.size() == readable);

    // Each record stores and reads back as itself, and so does the list.
    for (const WatchSetting& record : list) {
        const auto again = WatchSetting::fromJson(record.toJson());
        FUZZ_CHECK(again && *again == record, record.id);
    }
    const QString encoded = WatchSettings::encode(list);
    FUZZ_CHECK(WatchSettings::decode(encoded) == list, encoded);
    FUZZ_CHECK(WatchSettings::encode(WatchSettings::decode(encoded)) == encoded, encoded);
    if (list.isEmpty())
        FUZZ_CHECK(encoded == u"[]");
    return 0;
}
