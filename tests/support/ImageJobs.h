#pragma once

#include "engine/Job.h"
#include "support/ImageSamples.h"

#include <QList>
#include <QString>

// Image jobs on the real tools, for the tests of the job pipeline.
namespace ImageJobs {
// A job for an image made with default folder and naming options.
JobPtr imageJob(const QString& input, ImageQuality quality, ImageFormat format,
                ImageDimension dimension = ImageDimension::same);
// Points the runner's tool preferences at the real pngquant and ffmpeg.
void useRealTools();
// Runs the jobs on a fresh main-window queue and waits for the run to end.
void runToEnd(const QList<JobPtr>& jobs);
} // namespace ImageJobs
