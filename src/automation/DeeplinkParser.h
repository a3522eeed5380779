#pragma once

#include "engine/Job.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class OpenWithHandler;

// Turns the URLs other programs send into background jobs: "ovalith://open?path=...&options"
// and plain file URLs of files opened with the application. "ovalith://import?path=..." hands
// the files to the main window through the paste handler instead.
//
// The URLs come from outside, so they are taken as untrusted: only absolute local paths (or
// file URLs of this machine) are used, devices, FIFOs and sockets are skipped, output folders
// stay inside the home folder, symbolic links included, and a file-name format cannot name
// another folder. Nothing is reported: a problem gives fewer or
// no jobs.
class DeeplinkParser {
public:
    // One query item; `value` is absent when the item was written without "=".
    struct QueryItem {
        QString name;
        std::optional<QString> value;
    };
    using QueryItems = QList<QueryItem>;

    // Receives a line saying why a file of a command gave no job.
    using NoteHandler = std::function<void(const QString& line)>;

    explicit DeeplinkParser(OpenWithHandler& openWithHandler);
    static DeeplinkParser& shared();

    // The application hears nothing; the command line sets a handler to tell the user.
    void setNoteHandler(NoteHandler handler) { m_noteHandler = std::move(handler); }
    // What making the jobs may do on disk: a preview of a command makes them with `namesOnly`.
    void setJobSetUp(JobSetUp setUp) { m_jobSetUp = setUp; }

    // The jobs one URL describes, in order. The text form keeps the command's letter case,
    // which URL parsing would fold ("ovalith://OPEN" is no command).
    QList<JobPtr> jobsForURL(const QString& urlText) const;
    QList<JobPtr> jobsForURL(const QUrl& url) const;
    // The job for one file of an "open" command; none when its output folder would lead out of
    // the home folder.
    JobPtr jobForFile(const QUrl& fileURL, const QueryItems& items) const;

    // The query as name/value items in order, values percent-decoded.
    static QueryItems queryItems(const QUrl& url);
    // The value of the first item named `name`; absent when there is none or it has no value.
    static std::optional<QString> value(const QueryItems& items, const QString& name);
    // The custom output folder a command's folder value stands for, inside the home folder:
    // a value outside it names the same path inside it, and the result is the real path (links
    // followed; for a folder that does not exist yet, its longest existing part). Nothing when
    // that real path leads out of the home folder.
    static std::optional<QString> outputFolderInHome(const QString& value);
    // The path of a file URL of this machine (no host, or "localhost"); nothing for other URLs.
    static std::optional<QString> localPath(const QUrl& url);

private:
    QList<JobPtr> openCommand(const QueryItems& items) const;
    void importCommand(const QueryItems& items) const;
    JobPtr jobForOpenedFile(const QUrl& fileURL) const;

    void note(const QString& line) const;

    OpenWithHandler& m_openWithHandler;
    NoteHandler m_noteHandler;
    JobSetUp m_jobSetUp = JobSetUp::full;
};
