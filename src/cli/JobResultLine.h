#pragma once

#include "engine/Job.h"

#include <QString>

// The one-line account of a finished job that the commands print: "OK input -> output (sizes,
// saving, time)" or "FAILED input: message".
namespace JobResultLine {
QString format(const Job& job);
bool succeeded(const Job& job);
} // namespace JobResultLine
