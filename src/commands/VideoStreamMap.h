#pragma once

#include "codecs/MediaProbe.h"

#include <QStringList>

// Which of an input's streams a re-encoded video keeps, and how each one gets into the
// output's container. The picture is always encoded again; sound is copied when the container
// holds its codec (for MP4, the codecs every MP4 player knows) and encoded to AAC otherwise;
// text subtitles are converted where the container only takes its own subtitle format;
// whatever the container cannot hold (timecode and other data tracks, picture subtitles in
// MP4, cover images) is left out. The container writes its own timecode track from the
// picture's timecode.
namespace VideoStreamMap {

// The codec and "-map" arguments for an untrimmed video that keeps its sound. When every
// stream can be kept this ends in "-map 0" (just "-c:a copy -map 0" when the sound can be
// copied too); an input whose streams are unknown gets "-c:a copy -map 0".
QStringList arguments(const MediaInfo& input, const QString& outputPath);

// Whether a container (named by an output path's extension) holds sound of this codec as it
// is, so that it can be copied.
bool canCopyAudio(const QString& outputPath, const QString& codec);

} // namespace VideoStreamMap
