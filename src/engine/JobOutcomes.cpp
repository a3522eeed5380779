/*
 * Builds the one jobEnded emitter on the first shared() call.
 */
#include "engine/JobOutcomes.h"

JobOutcomes& JobOutcomes::shared() {
    static JobOutcomes outcomes;
    return outcomes;
}
