#pragma once

// Shared by the history benchmarks: a preference store of its own holding a history list of a
// given size, written the way Ovalith stores it.
#include "history/CompressionHistory.h"
#include "settings/PreferenceStore.h"
#include "settings/Preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUuid>

#include <cstdlib>

namespace HistorySeed {

inline CompressionHistory sampleRecord(int n) {
    using namespace Qt::Literals::StringLiterals;
    return {QUuid::createUuid().toString(QUuid::WithoutBraces),
            u"/home/someone/Videos/Holiday 2024/clip %1 compressed.mp4"_s.arg(n),
            u"48.2 MB"_s,
            u"12.6 MB"_s,
            u"35.6 MB"_s,
            u"1 minute, 12 seconds"_s,
            0.7386};
}

inline QString listPath() {
    using namespace Qt::Literals::StringLiterals;
    return QFileInfo(PreferenceStore::filePath()).absolutePath() + u"/compressionHistories.json"_s;
}

// Points XDG_CONFIG_HOME at `config` and stores `size` records and matching counters there.
inline void seed(const QString& config, int size) {
    setenv("XDG_CONFIG_HOME", QFile::encodeName(config).constData(), 1);
    QDir().mkpath(QFileInfo(listPath()).absolutePath());
    QByteArray text = "[";
    text.reserve(qsizetype(size) * 260);
    for (int i = 0; i < size; ++i) {
        if (i > 0)
            text += ',';
        text += CompressionHistory::encode(sampleRecord(i)).toUtf8();
    }
    text += ']';
    QFile file(listPath());
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        std::abort();
    file.close();
    prefs::videoCompressed.write(size);
    prefs::sizeReduced.write(qint64(size) * 35'600'000);
}

// The list sizes named on the command line, or the standard three.
inline QList<int> sizesFrom(const QStringList& arguments) {
    QList<int> sizes;
    for (const QString& argument : arguments)
        sizes.append(argument.toInt());
    if (sizes.isEmpty())
        sizes = {100, 20'000, 300'000};
    return sizes;
}

} // namespace HistorySeed
