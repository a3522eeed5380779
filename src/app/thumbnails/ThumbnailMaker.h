#pragma once

#include "app/thumbnails/PictureResult.h"
#include "app/thumbnails/ThumbnailRequest.h"

// Makes the picture a request asks for, choosing the decoder by the file's kind: videos by
// one decoded frame, HEIC and DNG through their libraries, everything else through Qt's
// image readers with scaled decoding (a GIF by its first frame). Slow; call it off the main
// thread.
namespace ThumbnailMaker {
PictureResult make(const ThumbnailRequest& request);
}
