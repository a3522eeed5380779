#pragma once

#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QTemporaryFile;

// Downloads one file to a fixed destination. The body is streamed into a temporary file in
// the destination's folder and moved into place only when the whole body has arrived with a
// success status, so the destination never holds a partial or error-page file.
//
// Only HTTPS is fetched; plain HTTP is allowed to loopback addresses alone (local test
// servers). Reports arrive on the thread that owns the downloader, each download ending in
// exactly one completion report, after all its progress reports.
class FileDownloader : public QObject {
    Q_OBJECT

public:
    struct Failure {
        enum class Reason { badURL, insecureURL, network, httpStatus, incomplete, cancelled, file };
        Reason reason;
        QString description; // what the user is shown
    };
    // A file path on success, a failure otherwise.
    struct Result {
        QString filePath;
        std::optional<Failure> failure;
        bool succeeded() const { return !failure.has_value(); }
    };
    using ProgressCallback = std::function<void(double fraction)>;
    using CompletionCallback = std::function<void(const Result& result)>;

    explicit FileDownloader(QString destinationPath, QObject* parent = nullptr);
    ~FileDownloader() override; // a running download is dropped without a report

    // The TLS settings used for the connection, for example with an extra trusted
    // certificate. Verification of the server stays on.
    void setSslConfiguration(const QSslConfiguration& configuration);

    // Starts the download. A URL that does not parse, or is not HTTPS (nor HTTP to a loopback
    // address), is reported at once, before this returns. One downloader serves one download.
    void download(const QString& urlText, ProgressCallback progress, CompletionCallback completion);

    // Stops a running download; it then reports one cancellation failure.
    void cancel();
    bool isRunning() const { return !m_reply.isNull(); }

    QString destinationPath() const { return m_destinationPath; }

    // How long the connection may stay silent before the download fails.
    static constexpr int inactivityTimeoutMs = 60000;

private:
    void onReadyRead();
    void onFinished();
    Result finishedResult(QNetworkReply* reply);
    void report(const Result& result);

    QString m_destinationPath;
    std::optional<QSslConfiguration> m_sslConfiguration;
    ProgressCallback m_progressCallback;
    CompletionCallback m_completionCallback;
    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<QTemporaryFile> m_partial;
    QString m_url;
    qint64 m_received = 0;
    bool m_cancelled = false;
    bool m_started = false;
    std::optional<QString> m_writeError;
    std::optional<QString> m_refusedRedirect;
};
