/*
 * Plays the PackageKit service on the given bus. Once start has exported the root object and
 * claimed the name, a client asks for a transaction and calls methods on the path it gets back.
 * Calls are noted in the owner's fields at once, where a test can read them, while results follow
 * as signals from a zero timer. The owner's answer decides how an installation ends.
 */
#include "tools/FakePackageKit.h"

#include <QDir>
#include <QFile>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr uint infoAvailable = 2;
constexpr uint infoInstalling = 12;
constexpr uint statusInstall = 9;
constexpr uint exitSuccess = 1;
constexpr uint exitFailed = 2;
constexpr uint exitCancelled = 3;
constexpr uint errorTransactionCancelled = 17;
constexpr uint errorPackageDownloadFailed = 10;
constexpr uint errorNotAuthorized = 48;

const QString serviceName = u"org.freedesktop.PackageKit"_s;

} // namespace

FakePackageKit::FakePackageKit(const QDBusConnection& bus, QString installFolder)
    : m_bus(bus), m_installFolder(std::move(installFolder)) {}

// UnregisterTree also removes the transaction objects, whose paths lie below this one.
FakePackageKit::~FakePackageKit() {
    m_bus.unregisterObject(u"/org/freedesktop/PackageKit"_s, QDBusConnection::UnregisterTree);
    m_bus.unregisterService(serviceName);
}

bool FakePackageKit::start() {
    // The object goes first, so a client that sees the name appear already finds something to
    // call. If that fails, the name is not claimed.
    return m_bus.registerObject(u"/org/freedesktop/PackageKit"_s, this,
                                QDBusConnection::ExportAllSlots) &&
           m_bus.registerService(serviceName);
}

QDBusObjectPath FakePackageKit::CreateTransaction() {
    const QString path = u"/org/freedesktop/PackageKit/Transactions/%1"_s.arg(++m_transactions);
    // As a child of the service, the transaction can't outlive the owner it refers to.
    auto* transaction = new FakeTransaction(*this, this);
    m_bus.registerObject(path, transaction,
                         QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
    return QDBusObjectPath(path);
}

FakeTransaction::FakeTransaction(FakePackageKit& owner, QObject* parent)
    : QObject(parent), m_owner(owner) {}

void FakeTransaction::SetHints(const QStringList& hints) {
    m_owner.hints += hints;
}

// The answers come after the call returns, as PackageKit's do.
void FakeTransaction::Resolve(qulonglong, const QStringList& packages) {
    m_owner.resolved += packages;
    QTimer::singleShot(0, this, [this, packages] {
        // An unknown name gets no Package signal and the transaction still succeeds, so a client
        // learns of it only by its absence.
        for (const QString& name : packages)
            if (m_owner.sources.contains(name))
                emit Package(infoAvailable, name + u";1.0-1;amd64;debian"_s, u"a package"_s);
        emit Finished(exitSuccess, 1);
    });
}

void FakeTransaction::InstallPackages(qulonglong flags, const QStringList& packageIds) {
    m_owner.installFlags = flags;
    m_owner.installedIds += packageIds;
    QTimer::singleShot(0, this, [this, packageIds] {
        // The answer is read when the timer fires, not when the call arrives.
        switch (m_owner.answer) {
        case FakePackageKit::Answer::refuseAuthorisation:
            emit ErrorCode(errorNotAuthorized, u"Failed to obtain authentication."_s);
            emit Finished(exitFailed, 1);
            return;
        case FakePackageKit::Answer::failWithDetails:
            emit ErrorCode(errorPackageDownloadFailed, u"The mirror could not be reached"_s);
            emit Finished(exitFailed, 1);
            return;
        case FakePackageKit::Answer::failSilently:
            emit Finished(exitFailed, 1);
            return;
        // No Finished signal here: the transaction stays open at 10 percent until Cancel ends it.
        case FakePackageKit::Answer::waitForCancel:
            emit ItemProgress(packageIds.value(0), statusInstall, 10);
            return;
        case FakePackageKit::Answer::install:
            break;
        }
        for (qsizetype i = 0; i < packageIds.size(); ++i) {
            const QString& id = packageIds.at(i);
            emit Package(infoInstalling, id, u"a package"_s);
            // Whole-number division, so three packages report 33, 66 and 100.
            emit ItemProgress(id, statusInstall, uint(100 * (i + 1) / packageIds.size()));
            // The name is the part of the id before the first ';': "gifski;1.0-1;amd64;debian"
            // creates an executable stub called "gifski".
            QFile stub(QDir(m_owner.m_installFolder).filePath(id.section(u';', 0, 0)));
            if (stub.open(QIODevice::WriteOnly)) {
                stub.write("#!/bin/sh\n");
                stub.close();
                stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            }
        }
        emit Finished(exitSuccess, 1);
    });
}

void FakeTransaction::Cancel() {
    m_owner.cancelled = true;
    QTimer::singleShot(0, this, [this] {
        emit ErrorCode(errorTransactionCancelled, u"The task was stopped successfully"_s);
        emit Finished(exitCancelled, 1);
    });
}
