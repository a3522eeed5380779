/*
 * Connects the shared jobEnded signal to ResultsStep::record; the static's initializer runs once,
 * so repeated calls never add a second connection.
 */
#include "history/HistoryRecording.h"

#include "engine/JobOutcomes.h"
#include "history/ResultsStep.h"

namespace HistoryRecording {

void follow() {
    static const bool following = [] {
        JobOutcomes& outcomes = JobOutcomes::shared();
        QObject::connect(&outcomes, &JobOutcomes::jobEnded, &outcomes, &ResultsStep::record);
        return true;
    }();
    (void)following;
}

} // namespace HistoryRecording
