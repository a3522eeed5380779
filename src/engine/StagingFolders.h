#pragma once

#include <QHash>
#include <QMutex>
#include <QString>

// The private folders one run writes its results into: one hidden folder per output folder, made
// when the run first writes there and removed when the run ends. A folder per job would cost a
// directory removal per job, and on a disk that discards freed blocks that takes longer than
// everything else Ovalith does around a small image.
//
// Jobs that run side by side each have their slot's own folder, so a job that finds leftovers
// in its folder knows they are its own and never removes another job's work in progress.
//
// Used from the runner's slot threads while the run goes and from the main thread once it is
// over; the mutex makes either safe.
class StagingFolders {
public:
    StagingFolders() = default;
    StagingFolders(const StagingFolders&) = delete;
    StagingFolders& operator=(const StagingFolders&) = delete;
    ~StagingFolders();

    struct Folder {
        QString path;  // empty when none could be made
        QString error; // why, then
    };
    // The private folder of the run's slot `slot` beside `outputFolder`; made now when there is
    // none yet or it went away meanwhile.
    Folder folderFor(const QString& outputFolder, int slot = 0);
    // Removes one folder and whatever is in it; the next job there gets a new one.
    void drop(const QString& folder);
    // Removes every folder of the run.
    void removeAll();

private:
    QMutex m_mutex;
    QHash<std::pair<QString, int>, QString> m_folders; // (output folder, slot) -> private folder
};
