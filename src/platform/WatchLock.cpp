#include "platform/WatchLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QString WatchLock::defaultPath() {
    // Qt takes $XDG_RUNTIME_DIR when it is set and private to the user, and otherwise makes a
    // private folder of its own under the temporary folder.
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) // Qt could make none either: a folder of the user's own
        runtime = QDir::tempPath() + u"/ovalith-runtime-"_s + QString::number(::getuid());
    return runtime + u"/ovalith/watch.lock"_s;
}

WatchLock::WatchLock(const QString& path, QObject* parent) : QObject(parent), m_path(path) {
    m_poll.setInterval(pollMilliseconds);
    connect(&m_poll, &QTimer::timeout, this, &WatchLock::poll);
}

WatchLock::~WatchLock() {
    release();
    if (m_fd >= 0)
        ::close(m_fd);
}

bool WatchLock::open() {
    if (m_fd >= 0)
        return true;
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) {
        m_problem =
            QCoreApplication::translate("WatchLock", "cannot make the folder %1").arg(folder);
        return false;
    }
    // Only the user reaches the folder; another user's processes are no party to the turn.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray name = QFile::encodeName(m_path);
    m_fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0) {
        m_problem = QCoreApplication::translate("WatchLock", "cannot open %1: %2")
                        .arg(m_path, errorText(errno));
        return false;
    }
    m_problem.clear();
    return true;
}

bool WatchLock::tryTake() {
    if (m_held)
        return true;
    if (!open()) {
        m_held = true;
        return true;
    }
    int result;
    do {
        result = ::flock(m_fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        if (errno == EWOULDBLOCK)
            return false;
        m_problem = QCoreApplication::translate("WatchLock", "cannot lock %1: %2")
                        .arg(m_path, errorText(errno));
        m_held = true;
        return true;
    }
    m_held = true;
    m_problem.clear();
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    // The id is only told to others; a failed write leaves them naming no process.
    if (::ftruncate(m_fd, 0) == 0) {
        const ssize_t written = ::pwrite(m_fd, pid.constData(), size_t(pid.size()), 0);
        Q_UNUSED(written);
    }
    return true;
}

void WatchLock::waitForTurn() {
    if (tryTake()) {
        emit taken();
        return;
    }
    m_poll.start();
}

void WatchLock::poll() {
    if (!tryTake())
        return;
    m_poll.stop();
    emit taken();
}

void WatchLock::release() {
    m_poll.stop();
    if (!m_held)
        return;
    m_held = false;
    if (m_fd >= 0) {
        // The id goes first, so no waiting process names this one once it has let go.
        if (m_problem.isEmpty()) {
            const int truncated = ::ftruncate(m_fd, 0);
            Q_UNUSED(truncated);
        }
        ::flock(m_fd, LOCK_UN);
    }
}

qint64 WatchLock::holderPid() const {
    if (m_held && m_problem.isEmpty())
        return qint64(::getpid());
    if (m_fd < 0)
        return 0;
    char text[32] = {};
    const ssize_t count = ::pread(m_fd, text, sizeof text - 1, 0);
    if (count <= 0)
        return 0;
    bool ok = false;
    const qint64 pid = QByteArray(text, count).trimmed().toLongLong(&ok);
    return ok && pid > 0 ? pid : 0;
}
