#pragma once

#include "model/OutputType.h"

#include <QString>

// What a tool command is built from: the file the tool reads, the file it writes, and what to
// make of it.
struct CommandTarget {
    QString input;
    QString output;
    OutputType type;
};
