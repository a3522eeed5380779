#pragma once

#include "model/Dimension.h"
#include "model/EnumTable.h"
#include "model/ImageFormat.h"
#include "model/ImageQuality.h"
#include "model/OptionSet.h"
#include "model/OutputFolder.h"
#include "model/TargetSize.h"
#include "model/VideoDimension.h"
#include "model/VideoFormat.h"
#include "model/VideoQuality.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One watched folder and the options its new files are compressed with. The whole list is
// stored as JSON text under "watchSettings"; a record is found by its `id` for its whole life.
struct WatchSetting {
    // Which new files of the folder are compressed. GIF files never are.
    enum class FileType { image, video, all };

    QString id;
    QString folder;
    FileType fileType = FileType::all;
    ImageQuality imageQuality = ImageQuality::high;
    std::optional<ImageFormat> imageFormat = ImageFormat::same;
    VideoQuality videoQuality = VideoQuality::Kind::high;
    VideoFormat videoFormat = VideoFormat::same;
    bool removeAudio = false;
    bool preserveTransparency = false;
    OutputFolder outputFolder = OutputFolder::same;
    QString customOutputFolder;
    std::optional<bool> removeFileAfterCompression = false;
    std::optional<VideoDimension> videoDimension = VideoDimension::same;
    std::optional<ImageDimension> imageDimension = ImageDimension::same;
    std::optional<QString> outputFileNameFormat = QString();
    // The size each result must fit in; absent (and off) unless the record sets one. Stored as
    // text in the size's own syntax ("10MB").
    std::optional<TargetSize> targetSize;

    // A record for a folder just chosen: a new upper-case UUID and the default options.
    static WatchSetting newRecord(const QString& folder);

    // The options the folder's new files are compressed with; a record without a name format
    // of its own takes `defaultNameFormat` (the main window's).
    OptionSet options(const QString& defaultNameFormat) const;

    QJsonObject toJson() const;
    // Nothing when a required key is missing, a value has the wrong type or an enumeration
    // value does not parse.
    static std::optional<WatchSetting> fromJson(const QJsonObject& object);

    friend bool operator==(const WatchSetting&, const WatchSetting&) = default;
};

template <> struct EnumTable<WatchSetting::FileType> {
    using F = WatchSetting::FileType;
    static constexpr std::array<EnumCase<F>, 3> cases{{
        {F::image, u"image", OVALITH_LABEL("EnumLabel", "Image")},
        {F::video, u"video", OVALITH_LABEL("EnumLabel", "Video")},
        {F::all, u"all", OVALITH_LABEL("EnumLabel", "Video and image")},
    }};
};

// The stored list and the operations of the Monitoring screen on it. Every operation reads the
// stored text afresh and writes under the store's lock, so concurrent writers lose nothing.
namespace WatchSettings {
// The decoded list; missing text, invalid JSON or one bad record give the empty list.
QList<WatchSetting> decode(const QString& text);
QString encode(const QList<WatchSetting>& list);

QList<WatchSetting> read();
// A stored list that does not decode is kept in a dated backup file beside the settings before
// it is replaced, and that is told once (StoreNotices). False when nothing could be stored.
bool write(const QList<WatchSetting>& list);

// Appends a new record for `folder` unless a record already has exactly that folder. Returns
// the new record, or nothing when the folder was already listed.
std::optional<WatchSetting> addFolder(const QString& folder);
// Replaces the stored record with the same id; false (nothing written) when there is none.
bool edit(const WatchSetting& record);
// Removes every record with this id; false when there was none.
bool remove(const QString& id);
} // namespace WatchSettings
