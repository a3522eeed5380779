#pragma once

#include "model/MediaTime.h"

#include <QHash>
#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The part of each video the run compresses, set in the detail sheet ("Trim video"). A range
// is kept only for a file that is an input now; new inputs start with none.
class TrimRanges : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The compress view-model's trim ranges")

public:
    // `isInput` says whether a URL is one of the current inputs.
    explicit TrimRanges(std::function<bool(const QUrl&)> isInput, QObject* parent = nullptr);

    // In seconds: [start, end], or an empty list when the whole file is used.
    Q_INVOKABLE QVariantList trimRange(const QString& path) const;
    Q_INVOKABLE void setTrimRange(const QString& path, double startSeconds, double endSeconds);

    const QHash<QUrl, MediaTime>& startTimes() const { return m_startTimes; }
    const QHash<QUrl, MediaTime>& endTimes() const { return m_endTimes; }
    void clear();

private:
    std::function<bool(const QUrl&)> m_isInput;
    QHash<QUrl, MediaTime> m_startTimes;
    QHash<QUrl, MediaTime> m_endTimes;
};
