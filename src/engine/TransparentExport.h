#pragma once

#include "engine/BuiltCommand.h"
#include "model/Job.h"

#include <variant>

// Videos that keep their transparency in an MPEG-4 file: HEVC with alpha. Either a command to
// run, or the reason it cannot be done here.
namespace TransparentExport {
std::variant<BuiltCommand, QString> prepare(const Job& job);
}
