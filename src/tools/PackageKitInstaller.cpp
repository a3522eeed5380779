/*
 * Drives PackageKit over D-Bus as a chain of asynchronous calls, with m_step deciding which
 * replies and signals still count. install() opens a resolving transaction, whose Package signals
 * sort the names into installed and available; its Finished signal leads to resolved(), which ends
 * the run or opens a second transaction for the available ids. Both pass through
 * startTransaction(), follow() and callOnTransaction() and share the signal handlers. Apart from
 * an empty request, a run ends in installed() or fail(), which drop the subscriptions and set
 * Step::over before emitting finished.
 */
#include "tools/PackageKitInstaller.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>

#include <algorithm>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString service = u"org.freedesktop.PackageKit"_s;
const QString rootPath = u"/org/freedesktop/PackageKit"_s;
const QString rootInterface = u"org.freedesktop.PackageKit"_s;
const QString transactionInterface = u"org.freedesktop.PackageKit.Transaction"_s;
const QString propertiesInterface = u"org.freedesktop.DBus.Properties"_s;

// PackageKit's enumerations, as numbers on the bus (bit fields are 1 << value).
constexpr quint64 filterNewest = quint64(1) << 16;
constexpr quint64 filterArch = quint64(1) << 18;
constexpr quint64 flagOnlyTrusted = quint64(1) << 1;
constexpr uint infoInstalled = 1;
constexpr uint exitSuccess = 1;
constexpr uint exitCancelled = 3;
constexpr uint errorNotAuthorized = 48;
// PackageKit sends 101 when it cannot tell the percentage; reportProgress() drops this value and
// anything above it.
constexpr uint percentageUnknown = 101;

// The resolve step counts for this share of the progress, the installation for the rest.
constexpr double resolveShare = 0.1;

// A package id reads name;version;arch;data, so "ffmpeg;7.1;amd64;main" gives "ffmpeg". Text
// without a semicolon comes back whole.
QString packageName(const QString& packageId) {
    return packageId.section(u';', 0, 0);
}

QString listed(const QStringList& names) {
    return names.join(u", "_s);
}

} // namespace

PackageKitInstaller::PackageKitInstaller(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus) {
    qRegisterMetaType<PackageKitInstaller::Outcome>();
}

// Both bus queries block until the bus answers. If the first one fails, value() gives false, and
// the list of activatable names decides.
bool PackageKitInstaller::isAvailable(const QDBusConnection& bus) {
    if (!bus.isConnected() || !bus.interface())
        return false;
    QDBusConnectionInterface* daemon = bus.interface();
    // PackageKit usually sleeps until a client calls; the bus then starts it.
    if (daemon->isServiceRegistered(service).value())
        return true;
    const QDBusReply<QStringList> activatable = daemon->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(service);
}

std::optional<QString> PackageKitInstaller::packageFor(ExternalTool tool) {
    switch (tool) {
    case ExternalTool::ffmpeg:
        return u"ffmpeg"_s;
    case ExternalTool::pngquant:
        return u"pngquant"_s;
    case ExternalTool::gifski:
        break;
    }
    return std::nullopt;
}

QString PackageKitInstaller::aptGetCommand(const QStringList& packages) {
    return u"sudo apt-get install "_s + packages.join(u' ');
}

// Works from idle only: a second call, during or after a run, returns without any signal. With an
// empty list or no PackageKit, finished is emitted before this returns, so connect to it first.
void PackageKitInstaller::install(const QStringList& packages) {
    if (m_step != Step::idle)
        return;
    m_packages = packages;
    if (m_packages.isEmpty()) {
        m_step = Step::over;
        emit finished({true, {}});
        return;
    }
    if (!isAvailable(m_bus)) {
        fail(QCoreApplication::translate("PackageKitInstaller",
                                         "PackageKit is not available on this system"));
        return;
    }
    startTransaction(Step::resolving);
}

void PackageKitInstaller::cancel() {
    if (m_step == Step::over || m_step == Step::idle)
        return;
    // The path is empty until the first CreateTransaction reply has been followed. fail() sets
    // Step::over, so that reply then finds m_step changed and starts nothing.
    if (m_transaction.isEmpty()) { // between two transactions: nothing runs to be stopped
        fail(QCoreApplication::translate("PackageKitInstaller", "Installing %1 was cancelled")
                 .arg(listed(m_packages)));
        return;
    }
    // Nothing ends here yet: the outcome comes from onFinished(), or from callOnTransaction() if
    // the Cancel call itself is refused.
    callOnTransaction(u"Cancel"_s, {});
}

// Each step runs in a transaction of its own: create it, follow its signals, then call.
void PackageKitInstaller::startTransaction(Step step) {
    // Set before the call goes out, because the reply handler compares its captured step with
    // m_step. The error fields are cleared so that a message from resolving cannot turn up in a
    // failure of the installation.
    m_step = step;
    m_errorCode.reset();
    m_errorDetails.clear();
    const QDBusMessage create =
        QDBusMessage::createMethodCall(service, rootPath, rootInterface, u"CreateTransaction"_s);
    // The watcher is a child of this object, so destroying the installer also drops the pending
    // reply and its handler.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(create), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, step](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusPendingReply<QDBusObjectPath> reply = *call;
                if (m_step != step)
                    return;
                if (reply.isError()) {
                    fail(QCoreApplication::translate("PackageKitInstaller",
                                                     "PackageKit did not start a transaction: %1")
                             .arg(reply.error().message()));
                    return;
                }
                // Subscribing comes before the method call, since signals sent before the
                // subscription would be lost.
                follow(reply.value().path());
                if (step == Step::resolving) {
                    // The argument types must match the D-Bus signature: the filter travels as an
                    // unsigned 64-bit number, here 65536 + 262144 = 327680, and the names as a
                    // string array.
                    callOnTransaction(u"Resolve"_s, {QVariant::fromValue(filterNewest | filterArch),
                                                     QVariant::fromValue(m_packages)});
                } else {
                    // Lets PackageKit ask for the password instead of refusing outright.
                    callOnTransaction(u"SetHints"_s,
                                      {QVariant::fromValue(QStringList{u"interactive=true"_s})});
                    // Sent without waiting for the SetHints reply; messages from one connection to
                    // one receiver keep their order, so the hint arrives first.
                    callOnTransaction(u"InstallPackages"_s, {QVariant::fromValue(flagOnlyTrusted),
                                                             QVariant::fromValue(m_available)});
                }
            });
}

// Only an error reply has an effect here. A successful one leaves the step as it is, and the
// result is taken from the transaction's signals.
void PackageKitInstaller::callOnTransaction(const QString& method,
                                            const QList<QVariant>& arguments) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, m_transaction, transactionInterface, method);
    call.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    // Copied now because m_transaction may name the next transaction, or none, when the reply
    // arrives; a late error from the first must not end the second.
    const QString transaction = m_transaction;
    connect(
        watcher, &QDBusPendingCallWatcher::finished, this,
        [this, transaction, method](QDBusPendingCallWatcher* pending) {
            pending->deleteLater();
            // A refused hint does not matter; a refused step ends the installation.
            if (pending->isError() && method != u"SetHints" && m_transaction == transaction &&
                m_step != Step::over)
                fail(QCoreApplication::translate("PackageKitInstaller", "PackageKit refused %1: %2")
                         .arg(method, pending->error().message()));
        });
}

// Replaces the subscriptions of the previous transaction, so the handlers hear one transaction at
// a time. The slots are named by text: changing a handler's parameter types without changing its
// SLOT string breaks the connection at run time, not at compile time.
void PackageKitInstaller::follow(const QString& path) {
    unfollow();
    m_transaction = path;
    m_bus.connect(service, path, transactionInterface, u"Package"_s, this,
                  SLOT(onPackage(uint, QString, QString)));
    m_bus.connect(service, path, transactionInterface, u"ItemProgress"_s, this,
                  SLOT(onItemProgress(QString, uint, uint)));
    m_bus.connect(service, path, transactionInterface, u"ErrorCode"_s, this,
                  SLOT(onErrorCode(uint, QString)));
    m_bus.connect(service, path, transactionInterface, u"Finished"_s, this,
                  SLOT(onFinished(uint, uint)));
    m_bus.connect(service, path, propertiesInterface, u"PropertiesChanged"_s, this,
                  SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
}

void PackageKitInstaller::unfollow() {
    if (m_transaction.isEmpty())
        return;
    // Clearing the path first makes a repeated call return early and stops late replies from
    // matching in callOnTransaction(). The disconnects must repeat the arguments used in follow(),
    // or the subscription stays.
    const QString path = std::exchange(m_transaction, QString());
    m_bus.disconnect(service, path, transactionInterface, u"Package"_s, this,
                     SLOT(onPackage(uint, QString, QString)));
    m_bus.disconnect(service, path, transactionInterface, u"ItemProgress"_s, this,
                     SLOT(onItemProgress(QString, uint, uint)));
    m_bus.disconnect(service, path, transactionInterface, u"ErrorCode"_s, this,
                     SLOT(onErrorCode(uint, QString)));
    m_bus.disconnect(service, path, transactionInterface, u"Finished"_s, this,
                     SLOT(onFinished(uint, uint)));
    m_bus.disconnect(service, path, propertiesInterface, u"PropertiesChanged"_s, this,
                     SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
}

// Ignores packages reported during the installation step and names that were not asked for, so
// m_available holds only ids to be passed to InstallPackages.
void PackageKitInstaller::onPackage(uint info, const QString& packageId, const QString&) {
    const QString name = packageName(packageId);
    if (m_step != Step::resolving || !m_packages.contains(name))
        return;
    // One package per name: an installed one needs nothing, an available one is installed.
    const auto sameName = [&](const QString& id) {
        return packageName(id) == name;
    };
    // The result does not depend on the order of arrival: an installed report removes an available
    // id noted earlier and blocks later ones. Among available ids the first wins, so after
    // "ffmpeg;7.1;amd64;main" a "ffmpeg;7.0;amd64;main" is dropped.
    if (info == infoInstalled) {
        m_alreadyInstalled.append(name);
        m_available.removeIf(sameName);
    } else if (!m_alreadyInstalled.contains(name) &&
               std::none_of(m_available.cbegin(), m_available.cend(), sameName)) {
        m_available.append(packageId);
    }
}

void PackageKitInstaller::onItemProgress(const QString&, uint, uint percentage) {
    reportProgress(percentage);
}

void PackageKitInstaller::onPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                              const QStringList&) {
    // The signal lists only the properties that changed, so without this test a missing Percentage
    // would read as 0.
    if (interface == transactionInterface && changed.contains(u"Percentage"_s))
        reportProgress(changed.value(u"Percentage"_s).toUInt());
}

void PackageKitInstaller::reportProgress(uint percentage) {
    if (percentage >= percentageUnknown || m_step == Step::over)
        return;
    // Maps the step's percentage onto the whole run: 50 gives 0.05 while resolving and 0.1 + 0.5 *
    // 0.9 = 0.55 while installing. Resolving ends at 0.1, where installing begins.
    const double share = percentage / 100.0;
    emit progressChanged(m_step == Step::resolving ? share * resolveShare
                                                   : resolveShare + share * (1 - resolveShare));
}

// Only records the error; the run goes on until onFinished() picks the message from it.
void PackageKitInstaller::onErrorCode(uint code, const QString& details) {
    if (m_step == Step::over)
        return;
    m_errorCode = code;
    m_errorDetails = details;
}

void PackageKitInstaller::onFinished(uint exit, uint) {
    if (m_step == Step::over || m_step == Step::idle)
        return;
    if (exit != exitSuccess) {
        const QString what = m_step == Step::resolving
                                 ? QCoreApplication::translate("PackageKitInstaller", "look up")
                                 : QCoreApplication::translate("PackageKitInstaller", "install");
        // The most specific cause is tested first: refused authorisation, then cancellation, then
        // PackageKit's own details. Without an ErrorCode signal m_errorCode is empty and equals no
        // code.
        if (m_errorCode == errorNotAuthorized)
            fail(QCoreApplication::translate("PackageKitInstaller",
                                             "The system did not authorise installing %1")
                     .arg(listed(m_packages)));
        else if (exit == exitCancelled)
            fail(QCoreApplication::translate("PackageKitInstaller", "Installing %1 was cancelled")
                     .arg(listed(m_packages)));
        else if (!m_errorDetails.isEmpty())
            fail(
                QCoreApplication::translate("PackageKitInstaller", "PackageKit could not %1 %2: %3")
                    .arg(what, listed(m_packages), m_errorDetails.trimmed()));
        else
            fail(QCoreApplication::translate("PackageKitInstaller", "PackageKit could not %1 %2")
                     .arg(what, listed(m_packages)));
        return;
    }
    if (m_step == Step::resolving)
        resolved();
    else
        installed();
}

// All or nothing: if ffmpeg is found and pngquant is not, the run fails naming pngquant, before
// anything is installed.
void PackageKitInstaller::resolved() {
    QStringList unknown;
    for (const QString& name : std::as_const(m_packages)) {
        const bool found = m_alreadyInstalled.contains(name) ||
                           std::any_of(m_available.cbegin(), m_available.cend(),
                                       [&](const QString& id) { return packageName(id) == name; });
        if (!found)
            unknown.append(name);
    }
    if (!unknown.isEmpty()) {
        fail(QCoreApplication::translate("PackageKitInstaller",
                                         "The system's package sources have no package named %1")
                 .arg(listed(unknown)));
        return;
    }
    // Brings the progress to 0.1 even if PackageKit reported no percentage while resolving.
    reportProgress(100);
    if (m_available.isEmpty()) { // everything asked for is installed already
        installed();
        return;
    }
    startTransaction(Step::installing);
}

// Also reached straight from resolved() when there is nothing to install. The step is over before
// the signals go out, so a cancel() from a connected slot does nothing.
void PackageKitInstaller::installed() {
    unfollow();
    m_step = Step::over;
    emit progressChanged(1.0);
    emit finished({true, {}});
}

// Does not test m_step itself: callers do so first, which keeps finished to one emission per run.
// A full stop is added only where the text lacks one, as PackageKit's own details may bring
// theirs.
void PackageKitInstaller::fail(const QString& error) {
    unfollow();
    m_step = Step::over;
    emit finished({false, error.endsWith(u'.') ? error : error + u'.'});
}
