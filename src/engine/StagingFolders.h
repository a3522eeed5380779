#pragma once

#include <QHash>
#include <QMutex>
#include <QString>

// The private folders one run writes its results into: one hidden folder per output folder, made
// when the run first writes there and removed when the run ends. A folder per job would cost a
// directory removal per job, and on a disk that discards freed blocks that takes longer than
// everything else Ovalith does around a small image.
//
// Used from the runner's worker thread while the run goes and from the main thread once it is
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
    // The run's private folder beside `outputFolder`; made now when there is none yet or it went
    // away meanwhile.
    Folder folderFor(const QString& outputFolder);
    // Removes one folder and whatever is in it; the next job there gets a new one.
    void drop(const QString& folder);
    // Removes every folder of the run.
    void removeAll();

private:
    QMutex m_mutex;
    QHash<QString, QString> m_folders; // output folder -> its private folder
};
