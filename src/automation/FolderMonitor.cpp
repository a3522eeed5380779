#include "automation/FolderMonitor.h"

#include "automation/FolderListing.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

quint64 threadCpuNanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return quint64(now.tv_sec) * 1000000000ull + quint64(now.tv_nsec);
}

const QByteArray downloadSuffix = QByteArrayLiteral(".crdownload");

} // namespace

FolderMonitor::FolderMonitor(const QString& folderPath) : m_folderPath(folderPath) {}

FolderMonitor::~FolderMonitor() {
    cancel();
}

void FolderMonitor::report(const QString& line) const {
    // Diagnostic lines from several monitor threads must not interleave.
    static std::mutex outputMutex;
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    std::lock_guard lock(outputMutex);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void FolderMonitor::fetchFileList() {
    QString error;
    if (auto names = FolderListing::names(QFile::encodeName(m_folderPath), &error)) {
        m_lastFileList = std::move(*names);
        m_lastFileSet = QSet<QByteArray>(m_lastFileList.cbegin(), m_lastFileList.cend());
    } else {
        report(u"Failed to fetch file list: "_s + error);
    }
}

void FolderMonitor::startMonitoring(Callback onNewEntry) {
    if (m_thread.joinable())
        return;
    m_callback = std::move(onNewEntry);
    m_inotifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Entries added, removed or renamed: what a write to the folder itself means.
    const uint32_t mask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR;
    if (m_inotifyFd < 0 ||
        ::inotify_add_watch(m_inotifyFd, QFile::encodeName(m_folderPath).constData(), mask) < 0) {
        if (m_inotifyFd >= 0)
            ::close(m_inotifyFd);
        m_inotifyFd = -1;
        report(u"Unable to open file descriptor."_s);
        return;
    }
    m_stopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_stopFd < 0) { // without it the thread could never be told to stop
        ::close(m_inotifyFd);
        m_inotifyFd = -1;
        report(u"Unable to open file descriptor."_s);
        return;
    }
    m_stopped = false;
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

void FolderMonitor::loop() {
    ::pthread_setname_np(::pthread_self(), "FolderMonitorQ");
    const int inotifyFd = m_inotifyFd;
    const int stopFd = m_stopFd;
    alignas(inotify_event) char buffer[64 * 1024];
    while (!m_stopped) {
        pollfd fds[2] = {{inotifyFd, POLLIN, 0}, {stopFd, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (m_stopped || (fds[1].revents & POLLIN))
            break;
        if (!(fds[0].revents & POLLIN))
            continue;
        // Everything queued so far is one change: the listing shows all of it at once. A queue
        // overflow is harmless for the same reason.
        while (::read(inotifyFd, buffer, sizeof buffer) > 0) {
        }
        handleChange();
    }
}

void FolderMonitor::handleChange() {
    const quint64 start = threadCpuNanoseconds();
    QString error;
    auto listing = FolderListing::names(QFile::encodeName(m_folderPath), &error);
    if (!listing) {
        report(u"Error listing directory contents: "_s + error);
        m_cpuNanoseconds += threadCpuNanoseconds() - start;
        return;
    }
    QSet<QByteArray> listingSet(listing->cbegin(), listing->cend());
    const QList<QByteArray> added =
        newEntries(m_lastFileSet, m_lastFileList.size(), *listing, listingSet);
    m_lastFileList = std::move(*listing);
    m_lastFileSet = std::move(listingSet);
    ++m_changes;
    m_cpuNanoseconds += threadCpuNanoseconds() - start;

    const QString prefix = m_folderPath.endsWith(u'/') ? m_folderPath : m_folderPath + u'/';
    for (const QByteArray& name : added) {
        if (m_stopped)
            return;
        m_callback(prefix + QFile::decodeName(name));
    }
}

QList<QByteArray> FolderMonitor::newEntries(const QSet<QByteArray>& last, qsizetype lastCount,
                                            const QList<QByteArray>& listing,
                                            const QSet<QByteArray>& listingSet) {
    QList<QByteArray> added;
    for (const QByteArray& name : listing)
        if (!last.contains(name))
            added.append(name);
    if (added.isEmpty() && listing.size() == lastCount)
        return {};

    bool finishedDownload = false;
    if (!added.isEmpty()) {
        const QSet<QByteArray> addedSet(added.cbegin(), added.cend());
        for (const QByteArray& name : last) {
            if (name.endsWith(downloadSuffix) && !listingSet.contains(name) &&
                addedSet.contains(name.chopped(downloadSuffix.size()))) {
                finishedDownload = true;
                break;
            }
        }
    }
    if (finishedDownload || listing.size() != lastCount)
        return added;
    return {};
}
