#pragma once

#include <QString>

#include <string>

// The reader libavformat picks for an input (see LiteralMediaFile::demuxerName), found ahead
// of time. Finding it walks every reader libavformat knows, some 0.4 ms for a small picture;
// found while the previous job's tool is still working, a run of small pictures starts each
// tool that much sooner.
//
// A name found ahead is used only for the same file unchanged (device, inode, size and
// modification time as they were around the look-ahead); otherwise the file is looked at again.
namespace DemuxerLookahead {

// Starts finding the reader for `path` in the background. Does nothing while a look-ahead for
// the same path is waiting to be used.
void lookAhead(const QString& path);

// The reader for `path`: the one found ahead if it still holds, otherwise found now. Empty
// when the file cannot be read or nothing recognises it.
std::string demuxerName(const QString& path);

// Blocks until every look-ahead started so far has finished.
void waitForLookAheads();

} // namespace DemuxerLookahead
