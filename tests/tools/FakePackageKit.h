#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>

class FakeTransaction;

// Plays PackageKit on a private bus. It resolves the package names its sources hold, and
// "installs" a package by placing an executable stub of the same name in a folder the test
// puts on the installer's PATH; or it answers the way a test asks it to.
class FakePackageKit : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.PackageKit")

public:
    enum class Answer {
        install,             // installs what it is asked for
        refuseAuthorisation, // the user (or polkit) says no
        failWithDetails,     // the backend fails and says why
        failSilently,        // Finished with a failure and no error code
        waitForCancel,       // keeps installing until it is cancelled
    };

    FakePackageKit(const QDBusConnection& bus, QString installFolder);
    ~FakePackageKit() override;
    // Takes the service name and registers the root object; false when that fails.
    bool start();

    Answer answer = Answer::install;
    QStringList sources{QStringLiteral("ffmpeg"), QStringLiteral("pngquant")};

    // What it was asked.
    QStringList hints;
    QStringList resolved;
    QStringList installedIds;
    quint64 installFlags = 0;
    bool cancelled = false;

public slots:
    QDBusObjectPath CreateTransaction();

private:
    friend class FakeTransaction;
    QDBusConnection m_bus;
    QString m_installFolder;
    int m_transactions = 0;
};

class FakeTransaction : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.PackageKit.Transaction")

public:
    FakeTransaction(FakePackageKit& owner, QObject* parent);

public slots:
    void SetHints(const QStringList& hints);
    void Resolve(qulonglong filter, const QStringList& packages);
    void InstallPackages(qulonglong flags, const QStringList& packageIds);
    void Cancel();

signals:
    void Package(uint info, const QString& packageId, const QString& summary);
    void ItemProgress(const QString& id, uint status, uint percentage);
    void ErrorCode(uint code, const QString& details);
    void Finished(uint exit, uint runtime);

private:
    FakePackageKit& m_owner;
};
