#pragma once

#include "tools/ExternalTool.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// Installs distribution packages through PackageKit (org.freedesktop.PackageKit on the system
// bus): one transaction resolves the package names, a second installs what is available. The
// system asks the user for authorisation itself (polkit); a refusal arrives as an error.
//
// One object runs one installation; it lives on the main thread and reports through signals.
class PackageKitInstaller : public QObject {
    Q_OBJECT

public:
    struct Outcome {
        bool succeeded = false;
        QString error; // why it failed, for the user
    };

    explicit PackageKitInstaller(const QDBusConnection& bus, QObject* parent = nullptr);

    // PackageKit answers on the bus, or the bus can start it.
    static bool isAvailable(const QDBusConnection& bus);

    // The distribution package that provides a tool; none for the GIF encoder, which comes
    // with Ovalith itself.
    static std::optional<QString> packageFor(ExternalTool tool);
    // The command a user can run instead, e.g. "sudo apt-get install ffmpeg pngquant".
    static QString aptGetCommand(const QStringList& packages);

    // Starts installing; progress and the end arrive as signals. Call once.
    void install(const QStringList& packages);
    // Asks PackageKit to stop; the end arrives as a failure. Installed packages stay.
    void cancel();

signals:
    void progressChanged(double fraction);
    void finished(const PackageKitInstaller::Outcome& outcome);

private slots:
    void onPackage(uint info, const QString& packageId, const QString& summary);
    void onItemProgress(const QString& id, uint status, uint percentage);
    void onErrorCode(uint code, const QString& details);
    void onFinished(uint exit, uint runtime);
    void onPropertiesChanged(const QString& interface, const QVariantMap& changed,
                             const QStringList& invalidated);

private:
    enum class Step { idle, resolving, installing, over };

    void startTransaction(Step step);
    void callOnTransaction(const QString& method, const QList<QVariant>& arguments);
    void follow(const QString& path);
    void unfollow();
    void resolved();
    void installed();
    void fail(const QString& error);
    void reportProgress(uint percentage);

    QDBusConnection m_bus;
    Step m_step = Step::idle;
    QStringList m_packages;
    QString m_transaction;   // object path of the running transaction
    QStringList m_available; // package ids found by the resolve step, to install
    QStringList m_alreadyInstalled;
    std::optional<uint> m_errorCode;
    QString m_errorDetails;
};

Q_DECLARE_METATYPE(PackageKitInstaller::Outcome)
