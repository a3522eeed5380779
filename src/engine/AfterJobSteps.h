#pragma once

#include "model/Job.h"

#include <QList>

// What both runners do after a job's route has finished, in this order. Each step ignores its
// own failures: a job's result stands whether or not its tags or dates could be copied.
namespace AfterJobSteps {
// EXIF then IPTC from the input into the result; only for image jobs that succeeded.
void retainMetadata(const Job& job);
void copyTags(const Job& job);
// Puts back the user's input where a stand-in JPEG was used, and moves the input to the Trash
// when asked, but only after a successful job with a non-empty result.
void cleanUpInput(Job& job);
// Gives the result the input's creation date when "retainCreationDate" is on.
void retainCreationDate(const Job& job);
// At the end of a run: the inputs of all jobs on the clipboard and the confetti, when asked.
void wrapUpRun(const QList<JobPtr>& jobs);
} // namespace AfterJobSteps
