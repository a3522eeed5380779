#pragma once

#include "engine/Job.h"
#include "settings/RunSettings.h"

#include <QList>

// What both queues do after a job's route has finished, in this order. Each step ignores its
// own failures: a job's result stands whether or not its tags or dates could be copied.
namespace AfterJobSteps {
// EXIF, IPTC and XMP from the user's own input (never a stand-in, which carries none) into the
// staged result of an image job, before the result takes its name. The job's error when the
// result could not be written whole with them: it is then not published.
std::optional<QString> retainMetadata(const Job& job);
void copyTags(const Job& job);
// Deletes the stand-in JPEG and points the job back at the user's input, and moves the input to
// the Trash when asked, but only after a successful job with a non-empty result, and only when
// the input is still the file the job read, the result is smaller than the input unless it is in
// a format the user chose, a result in a format the user did not choose kept the input's
// transparency and colour depth, and the input is not write-protected. An input kept for one
// of these reasons, or because the Trash could not take it, gets a note on the job.
void cleanUpInput(Job& job);
// Gives the result the input's creation date.
void retainCreationDate(const Job& job);
// At the end of a run: the results of the jobs that made one on the clipboard, and the
// confetti, when the run's settings ask for them.
void wrapUpRun(const QList<JobPtr>& jobs, const RunSettings& settings);
} // namespace AfterJobSteps
