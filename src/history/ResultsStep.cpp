#include "history/ResultsStep.h"

namespace ResultsStep {

void record(const JobPtr&) {}

} // namespace ResultsStep
