#include "automation/FolderMonitor.h"

#include "automation/FolderListing.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

quint64 threadCpuNanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return quint64(now.tv_sec) * 1000000000ull + quint64(now.tv_nsec);
}

qint64 steadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Why a folder cannot be watched, in words.
QString watchFailure(int error) {
    switch (error) {
    case ENOENT:
        return QCoreApplication::translate("FolderMonitor", "the folder does not exist");
    case ENOTDIR:
        return QCoreApplication::translate("FolderMonitor", "it is not a folder");
    case EACCES:
        return QCoreApplication::translate("FolderMonitor", "permission denied");
    case ENOSPC:
        return QCoreApplication::translate(
            "FolderMonitor",
            "the system's limit of watched folders is reached (fs.inotify.max_user_watches)");
    case EMFILE:
        return QCoreApplication::translate("FolderMonitor",
                                           "the system's limit of folder watchers is reached "
                                           "(fs.inotify.max_user_instances)");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

// Entries added, removed or renamed; a writer writing, closing, or setting times; and the folder
// itself going away.
constexpr uint32_t watchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY |
                               IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF |
                               IN_ONLYDIR;

} // namespace

FolderMonitor::FolderMonitor(const QString& folderPath) : m_folderPath(folderPath) {}

FolderMonitor::~FolderMonitor() {
    cancel();
}

void FolderMonitor::report(const QString& line) const {
    if (m_problemHandler) {
        m_problemHandler(line);
        return;
    }
    // Diagnostic lines from several monitor threads must not interleave.
    static std::mutex outputMutex;
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    std::lock_guard lock(outputMutex);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

qint64 FolderMonitor::now() const {
    return m_clock ? m_clock() : steadyMilliseconds();
}

QString FolderMonitor::pathOf(const QByteArray& name) const {
    const QString prefix = m_folderPath.endsWith(u'/') ? m_folderPath : m_folderPath + u'/';
    return prefix + QFile::decodeName(name);
}

void FolderMonitor::fetchFileList() {
    QString error;
    if (auto listing = FolderListing::entries(QFile::encodeName(m_folderPath), &error)) {
        remember(*listing);
    } else if (QFileInfo::exists(m_folderPath)) { // a missing folder is told of when started
        report(QCoreApplication::translate("FolderMonitor", "Failed to fetch file list of %1: %2")
                   .arg(m_folderPath, error));
    }
}

void FolderMonitor::startMonitoring(Callback onNewEntry) {
    if (m_thread.joinable())
        return;
    m_callback = std::move(onNewEntry);
    m_inotifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    int error = m_inotifyFd < 0 ? errno : 0;
    if (m_inotifyFd >= 0 &&
        ::inotify_add_watch(m_inotifyFd, QFile::encodeName(m_folderPath).constData(), watchMask) <
            0)
        error = errno;
    if (error == 0) {
        m_stopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (m_stopFd < 0) // without it the thread could never be told to stop
            error = errno;
    }
    if (error != 0) {
        if (m_inotifyFd >= 0)
            ::close(m_inotifyFd);
        m_inotifyFd = -1;
        report(QCoreApplication::translate("FolderMonitor", "Cannot watch %1: %2.")
                   .arg(m_folderPath, watchFailure(error)));
        return;
    }
    m_stopped = false;
    m_ended = false;
    m_thread = std::thread([this] { loop(); });
}

void FolderMonitor::cancel() {
    if (!m_thread.joinable())
        return;
    m_stopped = true;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_stopFd, &one, sizeof one);
    if (m_thread.get_id() == std::this_thread::get_id())
        return; // called from the callback: the loop ends after it; joined by a later cancel
    m_thread.join();
    ::close(m_inotifyFd);
    ::close(m_stopFd);
    m_inotifyFd = m_stopFd = -1;
}

quint64 FolderMonitor::recheck() {
    if (!m_thread.joinable() || m_stopFd < 0)
        return 0;
    const quint64 ticket = ++m_rechecksAsked;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_stopFd, &one, sizeof one);
    return ticket;
}

void FolderMonitor::loop() {
    ::pthread_setname_np(::pthread_self(), "FolderMonitorQ");
    const int inotifyFd = m_inotifyFd;
    const int wakeFd = m_stopFd; // also told to look again by `recheck`
    while (!m_stopped) {
        pollfd fds[2] = {{inotifyFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        if (::poll(fds, 2, nextTimeoutMs()) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (m_stopped)
            break;
        const bool askedToLook = fds[1].revents & POLLIN;
        const quint64 asked = m_rechecksAsked.load();
        if (askedToLook) {
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t read = ::read(wakeFd, &count, sizeof count);
        }
        // Asked to look, the queue is read even if it was empty when poll returned: events
        // queued since then come from work done before the ticket just taken.
        if ((askedToLook || (fds[0].revents & POLLIN)) && !handleEvents(inotifyFd))
            break;
        reportSettled();
        ++m_wakes;
        m_rechecksAnswered = asked;
    }
    m_ended = true;
}

bool FolderMonitor::handleEvents(int inotifyFd) {
    // Everything queued so far is one change: the listing shows all of it at once. A queue
    // overflow is harmless for the same reason.
    alignas(inotify_event) char buffer[64 * 1024];
    QHash<QByteArray, Seen> seen; // what this wake-up tells of each name, in event order
    bool listingChanged = false;
    bool overflow = false;
    QString gone;
    const qint64 time = now();
    ssize_t length = 0;
    while ((length = ::read(inotifyFd, buffer, sizeof buffer)) > 0) {
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            offset += ssize_t(sizeof(inotify_event) + event->len);
            ++m_events;
            const uint32_t mask = event->mask;
            if (mask & IN_Q_OVERFLOW) {
                listingChanged = overflow = true;
                continue;
            }
            if (mask & IN_DELETE_SELF)
                gone = QCoreApplication::translate("FolderMonitor", "the folder was deleted");
            else if (mask & IN_MOVE_SELF)
                gone =
                    QCoreApplication::translate("FolderMonitor", "the folder was moved or renamed");
            else if ((mask & IN_UNMOUNT) && gone.isEmpty())
                gone =
                    QCoreApplication::translate("FolderMonitor", "its file system was unmounted");
            else if ((mask & IN_IGNORED) && gone.isEmpty())
                gone = QCoreApplication::translate("FolderMonitor",
                                                   "the folder can no longer be watched");
            if (event->len == 0)
                continue;
            const QByteArray name(event->name); // NUL-padded by the kernel
            if (mask & (IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM))
                listingChanged = true;
            if (mask & (IN_DELETE | IN_MOVED_FROM)) {
                seen.remove(name);
                continue;
            }
            Seen& news = seen[name];
            if (((mask & IN_CREATE) && !(mask & IN_ISDIR)) || (mask & IN_MODIFY))
                news.writing = true;
            if (mask & (IN_CLOSE_WRITE | IN_MOVED_TO))
                news.writing = false;
        }
    }
    if (!gone.isEmpty()) {
        report(QCoreApplication::translate("FolderMonitor", "Stopped watching %1: %2.")
                   .arg(m_folderPath, gone));
        return false;
    }
    // News of files already waiting: a writer at work, or one that has closed.
    for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
        if (auto waiting = m_waitingFiles.find(it.key()); waiting != m_waitingFiles.end()) {
            waiting->writing = it->writing.value_or(waiting->writing);
            waiting->awaitingClose = false;
            waiting->lastActivity = time;
        }
    }
    if (overflow) // writes may have gone unseen: every waiting file starts its quiet period again
        for (Waiting& waiting : m_waitingFiles)
            waiting.lastActivity = time;
    if (listingChanged)
        handleListingChange(seen);
    return true;
}

void FolderMonitor::remember(const QList<FolderListing::Entry>& listing) {
    m_lastFileList.clear();
    m_lastInodes.clear();
    m_lastFileList.reserve(listing.size());
    m_lastInodes.reserve(listing.size());
    for (const FolderListing::Entry& entry : listing) {
        m_lastFileList.append(entry.name);
        m_lastInodes.insert(entry.name, entry.inode);
    }
}

void FolderMonitor::handleListingChange(const QHash<QByteArray, Seen>& seen) {
    const quint64 start = threadCpuNanoseconds();
    QString error;
    auto listing = FolderListing::entries(QFile::encodeName(m_folderPath), &error);
    if (!listing) {
        report(QCoreApplication::translate("FolderMonitor",
                                           "Error listing directory contents of %1: %2")
                   .arg(m_folderPath, error));
        m_cpuNanoseconds += threadCpuNanoseconds() - start;
        return;
    }
    const QList<QByteArray> added = newEntries(m_lastInodes, *listing);
    remember(*listing);
    ++m_changes;

    // Files that went away before settling are forgotten.
    m_waitingOrder.removeIf([this](const QByteArray& name) {
        if (m_lastInodes.contains(name))
            return false;
        m_waitingFiles.remove(name);
        return true;
    });
    const qint64 time = now();
    for (const QByteArray& name : added) {
        if (!FolderListing::isUsableName(name)) {
            report(
                QCoreApplication::translate(
                    "FolderMonitor",
                    "Skipped %1: the file name is not valid UTF-8 and cannot be processed.")
                    .arg(FolderListing::printable(QFile::encodeName(m_folderPath) + '/' + name)));
            continue;
        }
        Waiting state;
        state.writing = seen.value(name).writing.value_or(false);
        state.lastActivity = time;
        if (!m_waitingFiles.contains(name))
            m_waitingOrder.append(name);
        m_waitingFiles.insert(name, state);
    }
    m_waiting = quint64(m_waitingOrder.size());
    m_cpuNanoseconds += threadCpuNanoseconds() - start;
}

FolderMonitor::WriterState FolderMonitor::writerState(const QByteArray& name) const {
    // A read lease is granted only while no one has the file open for writing. It is given back
    // at once; nobody is notified of it (no owner is set for the descriptor).
    const QByteArray path = QFile::encodeName(m_folderPath) + '/' + name;
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP ? WriterState::none : WriterState::unknown; // a symbolic link
    struct stat info {};
    WriterState state = WriterState::unknown;
    if (::fstat(fd, &info) == 0 && !S_ISREG(info.st_mode)) {
        state = WriterState::none; // folders and the like are never written
    } else if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
        state = WriterState::none;
    } else if (errno == EAGAIN || errno == EBUSY) {
        state = WriterState::writing;
    }
    ::close(fd);
    return state;
}

void FolderMonitor::reportSettled() {
    if (m_waitingOrder.isEmpty())
        return;
    const qint64 time = now();
    QList<QByteArray> settled;
    for (const QByteArray& name : std::as_const(m_waitingOrder)) {
        Waiting& waiting = m_waitingFiles[name];
        if (waiting.awaitingClose || time - waiting.lastActivity < m_quietMs)
            continue;
        switch (writerState(name)) {
        case WriterState::none:
            settled.append(name);
            break;
        case WriterState::writing: // a writer that paused: its quiet period starts again
            waiting.writing = true;
            waiting.lastActivity = time;
            break;
        case WriterState::unknown: // only inotify can tell: wait for close-after-write
            if (waiting.writing)
                waiting.awaitingClose = true;
            else
                settled.append(name);
            break;
        }
    }
    for (const QByteArray& name : std::as_const(settled)) {
        m_waitingFiles.remove(name);
        m_waitingOrder.removeOne(name);
    }
    m_waiting = quint64(m_waitingOrder.size());
    for (const QByteArray& name : std::as_const(settled)) {
        if (m_stopped)
            return;
        m_callback(pathOf(name));
    }
}

int FolderMonitor::nextTimeoutMs() const {
    // Until the first waiting file's quiet period ends; files waiting for a writer to close
    // wait for inotify unless the kernel can be asked (then they are looked at again).
    if (m_waitingOrder.isEmpty())
        return -1;
    const qint64 time = now();
    qint64 earliest = LLONG_MAX;
    for (const Waiting& waiting : m_waitingFiles)
        if (!waiting.awaitingClose)
            earliest = std::min(earliest, waiting.lastActivity + m_quietMs);
    if (earliest == LLONG_MAX)
        return -1;
    return int(std::clamp<qint64>(earliest - time, 0, INT_MAX));
}

QList<QByteArray> FolderMonitor::newEntries(const QHash<QByteArray, quint64>& last,
                                            const QList<FolderListing::Entry>& listing) {
    QList<QByteArray> added;
    for (const FolderListing::Entry& entry : listing)
        if (const auto known = last.constFind(entry.name);
            known == last.cend() || *known != entry.inode)
            added.append(entry.name);
    return added;
}
