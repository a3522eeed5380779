#pragma once

#include "model/InputFile.h"

#include <QList>
#include <QUrl>

// What the compress view knows about a set of inputs right after they arrive, before any file
// is opened: the supported files in order, and which kinds are present.
struct InputSet {
    QList<QUrl> urls;
    QList<InputFile> files;
    bool hasImageInput = false;
    bool hasVideoInput = false;
    bool hasGifInput = false;
    bool isInputWebM = false; // any extension "webm", in any case
};

namespace InputSetting {
// Every way files come in ends here. Non-folders keep their order; then each folder adds the
// entries directly inside it (subfolders are skipped, an unreadable folder adds nothing).
// Anything that is not a local file of a supported kind is dropped. Reads only folder
// listings and names, never the files, so it stays cheap on the main thread.
InputSet form(const QList<QUrl>& urls);

// `current` followed by those of `added` that it does not list yet (URL equality).
QList<QUrl> appended(const QList<QUrl>& current, const QList<QUrl>& added);
} // namespace InputSetting
