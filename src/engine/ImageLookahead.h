#pragma once

#include <QImageIOHandler>
#include <QString>

#include <string>

// What an image job's command is built from that takes reading the input: its ffmpeg reader
// (see LiteralMediaFile::stillImageReaderName; for anything but a JPEG or PNG, finding it walks
// every reader libavformat knows, some 0.4 ms for a small picture) and the orientation its
// metadata asks for (Qt's image reader opening the file). Found while the previous job's tool is
// still working, a run of small pictures starts each tool that much sooner.
//
// Facts found ahead are used only for the same file unchanged (device, inode, size and
// modification time as they were around the look-ahead); otherwise the file is read again.
namespace ImageLookahead {

struct Facts {
    std::string demuxer; // empty when not asked for, when unreadable or when nothing recognises it
    QImageIOHandler::Transformations orientation = QImageIOHandler::TransformationNone;
};

// Starts reading `path` in the background; `withDemuxer` also finds its ffmpeg reader. Does
// nothing while a look-ahead for the same path is waiting to be used.
void lookAhead(const QString& path, bool withDemuxer);

// The facts of `path`: those found ahead if they are ready and still hold (and include the
// reader when it is asked for), otherwise read now. A look-ahead is used once.
Facts facts(const QString& path, bool withDemuxer);

// Blocks until every look-ahead started so far has finished.
void waitForLookAheads();

} // namespace ImageLookahead
