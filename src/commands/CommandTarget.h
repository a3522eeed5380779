#pragma once

#include "codecs/MediaProbe.h"
#include "model/OutputType.h"

#include <QString>

#include <optional>

// What a tool command is built from: the file the tool reads, the file it writes, and what to
// make of it.
struct CommandTarget {
    QString input;
    QString output;
    OutputType type;
    // The input's facts when they have been read already (a job probes a video once, however
    // many passes it takes); otherwise the builder reads them.
    std::optional<MediaInfo> facts;

    MediaInfo inputFacts() const { return facts ? *facts : MediaProbe::probe(input); }
};
