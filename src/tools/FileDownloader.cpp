/*
 * Fetches one address into a hidden temporary file beside the destination and renames it into
 * place once the reply has passed every check. Network signals drive the work: arriving data is
 * appended to the partial file, and the end of the reply, whether natural or forced by an abort,
 * leads through onFinished to finishedResult, which picks the single outcome. Code that aborts the
 * reply on purpose first records why in a member, because the abort runs onFinished before it
 * returns. Once a request has been sent, its outcome is reported through the event loop.
 */
#include "tools/FileDownloader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryFile>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

bool isLoopbackHost(const QString& host) {
    if (host.compare(u"localhost"_s, Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// HTTPS anywhere; plain HTTP only to this machine.
bool isAllowedAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == u"https" || (scheme == u"http" && isLoopbackHost(url.host()));
}

FileDownloader::Result failed(FileDownloader::Failure::Reason reason, const QString& description) {
    return {{}, FileDownloader::Failure{reason, description}};
}

} // namespace

FileDownloader::FileDownloader(QString destinationPath, QObject* parent)
    : QObject(parent), m_destinationPath(std::move(destinationPath)) {}

FileDownloader::~FileDownloader() {
    if (m_reply) {
        // abort() emits finished at once; disconnecting first keeps onFinished from running on an
        // object that is being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void FileDownloader::setSslConfiguration(const QSslConfiguration& configuration) {
    m_sslConfiguration = configuration;
}

void FileDownloader::download(const QString& urlText, ProgressCallback progress,
                              CompletionCallback completion) {
    using Reason = Failure::Reason;
    // Only the second caller hears of this failure; the callbacks and the state of the first
    // download stay as they are.
    if (m_started) {
        if (completion)
            completion(failed(Reason::file,
                              QCoreApplication::translate(
                                  "FileDownloader", "This download has already been started")));
        return;
    }
    const QUrl url(urlText.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty()) {
        if (completion)
            completion(failed(Reason::badURL,
                              QCoreApplication::translate("FileDownloader",
                                                          "\"%1\" is not a valid download address")
                                  .arg(urlText)));
        return;
    }
    if (!isAllowedAddress(url)) {
        if (completion)
            completion(failed(
                Reason::insecureURL,
                QCoreApplication::translate(
                    "FileDownloader", "Refusing to download %1: only HTTPS addresses are used")
                    .arg(url.toDisplayString())));
        return;
    }

    // Set only after the address checks, so a downloader that refused an address can still be
    // given another one.
    m_started = true;
    m_progressCallback = std::move(progress);
    m_completionCallback = std::move(completion);
    m_url = url.toDisplayString();

    // The partial file sits beside the destination so the final move is a rename on one file
    // system, and never leaves a half-written file under the destination's name.
    const QFileInfo destination(m_destinationPath);
    // For "ffmpeg.7z" the template is ".ffmpeg.7z.XXXXXX.part"; QTemporaryFile replaces the six
    // X's with a unique string.
    m_partial = std::make_unique<QTemporaryFile>(
        destination.absoluteDir().filePath(u"."_s + destination.fileName() + u".XXXXXX.part"_s));
    if (!m_partial->open()) {
        const Result result = failed(
            Reason::file,
            QCoreApplication::translate("FileDownloader", "Could not save the download in %1: %2")
                .arg(destination.absolutePath(), m_partial->errorString()));
        m_partial.reset();
        // Queued with this object as context, so the report is dropped if the downloader is
        // destroyed first. There is no reply yet, so isRunning() is already false and cancel() has
        // no effect on it.
        QMetaObject::invokeMethod(
            this, [this, result] { report(result); }, Qt::QueuedConnection);
        return;
    }

    QNetworkRequest request(url);
    // When no data moves for this long, Qt aborts the reply itself. m_cancelled stays false then,
    // so the result is a network failure, not a cancellation.
    request.setTransferTimeout(inactivityTimeoutMs);
    // Each redirect is checked like the first address, so a secure address cannot hand the
    // download on to plain HTTP elsewhere.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    if (m_sslConfiguration)
        request.setSslConfiguration(*m_sslConfiguration);
    m_network = new QNetworkAccessManager(this);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &FileDownloader::onReadyRead);
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        // Without an announced length there is no fraction to show; the completion report
        // still comes.
        if (m_cancelled || total <= 0 || !m_progressCallback)
            return;
        m_progressCallback(double(received) / double(total));
    });
    connect(m_reply, &QNetworkReply::redirected, this, [this](const QUrl& target) {
        if (!m_reply)
            return;
        if (isAllowedAddress(target)) {
            // Under the user-verified policy the redirect is not followed until this signal is
            // emitted.
            emit m_reply->redirectAllowed();
            return;
        }
        // Must be stored before the abort, during which finishedResult reads it to name the
        // refused target.
        m_refusedRedirect = target.toDisplayString();
        m_reply->abort();
    });
    connect(m_reply, &QNetworkReply::finished, this, &FileDownloader::onFinished);
}

void FileDownloader::cancel() {
    if (!m_reply)
        return;
    // Set before the abort, because onFinished runs inside it and would otherwise report a plain
    // network failure. A reply that has already finished has cleared m_reply, so a late cancel()
    // leaves its result unchanged.
    m_cancelled = true;
    QNetworkReply* reply = m_reply;
    reply->abort(); // finishes the reply, which reports the cancellation
    m_reply.clear();
}

void FileDownloader::onReadyRead() {
    if (!m_reply || !m_partial || m_writeError)
        return;
    const QByteArray chunk = m_reply->readAll();
    if (chunk.isEmpty())
        return;
    // A short write ends the download. The error text is kept first, since the abort re-enters
    // this object through onFinished, and it also stops that call from writing again.
    if (m_partial->write(chunk) != chunk.size()) {
        m_writeError = m_partial->errorString();
        m_reply->abort();
        return;
    }
    m_received += chunk.size();
}

void FileDownloader::onFinished() {
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    if (!m_cancelled)
        onReadyRead(); // whatever arrived with the last packet
    // Worked out while the partial file still exists, because success renames it.
    const Result result = finishedResult(reply);
    reply->disconnect(this);
    // The reply is still emitting its signal here, so it may only be deleted later, from the event
    // loop.
    reply->deleteLater();
    m_reply.clear();
    m_partial.reset(); // removes the partial file unless it was moved into place
    // Reported from the event loop, never from inside cancel() or a network callback, so the
    // receiver may start, cancel or drop downloads in its handler.
    QMetaObject::invokeMethod(
        this, [this, result] { report(result); }, Qt::QueuedConnection);
}

FileDownloader::Result FileDownloader::finishedResult(QNetworkReply* reply) {
    using Reason = Failure::Reason;
    // The causes this class recorded itself come first: an aborted reply also carries a network
    // error, which would hide the real reason if it were tested earlier.
    if (m_cancelled)
        return failed(Reason::cancelled, QCoreApplication::translate(
                                             "FileDownloader", "The download of %1 was cancelled")
                                             .arg(m_url));
    if (m_refusedRedirect)
        return failed(
            Reason::insecureURL,
            QCoreApplication::translate(
                "FileDownloader", "Refusing to download %1: it redirects to %2, which is not HTTPS")
                .arg(m_url, *m_refusedRedirect));
    if (m_writeError)
        return failed(Reason::file, QCoreApplication::translate(
                                        "FileDownloader", "Could not save the download of %1: %2")
                                        .arg(m_url, *m_writeError));

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Tested before reply->error(), since Qt also sets an error for answers such as 404, and the
    // status says more. The status is invalid when no HTTP answer arrived, and the network error
    // below then applies.
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        const QString phrase =
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        return failed(
            Reason::httpStatus,
            QCoreApplication::translate("FileDownloader", "The server answered HTTP %1%2 for %3")
                .arg(QString::number(status.toInt()),
                     phrase.isEmpty() ? QString() : u" "_s + phrase, m_url));
    }
    if (reply->error() != QNetworkReply::NoError)
        return failed(Reason::network,
                      QCoreApplication::translate("FileDownloader", "The download of %1 failed: %2")
                          .arg(m_url, reply->errorString()));

    // A connection closed early can look like a normal end; the announced length tells.
    // (A compressed transfer is measured after decoding, so its length cannot be compared.)
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    // With 1000 bytes announced and 600 written, the download is incomplete. Without an announced
    // length this check is skipped.
    if (length.isValid() && (encoding.isEmpty() || encoding == "identity") &&
        length.toLongLong() != m_received)
        return failed(
            Reason::incomplete,
            QCoreApplication::translate("FileDownloader",
                                        "The download of %1 ended early: %2 of %3 bytes arrived")
                .arg(m_url, QString::number(m_received), QString::number(length.toLongLong())));

    // Writes are buffered, so a full disk may show only here, after every write() has reported
    // success.
    if (!m_partial->flush()) {
        return failed(Reason::file, QCoreApplication::translate(
                                        "FileDownloader", "Could not save the download of %1: %2")
                                        .arg(m_url, m_partial->errorString()));
    }
    m_partial->close();
    const QFileInfo destination(m_destinationPath);
    // exists() follows links and is false for a dangling one, hence the separate isSymLink() test.
    if (destination.exists() || destination.isSymLink())
        return failed(
            Reason::file,
            QCoreApplication::translate(
                "FileDownloader", "Could not move the download to %1: a file already exists there")
                .arg(m_destinationPath));
    // QTemporaryFile creates its file for the owner alone; this gives the finished file the usual
    // 0644 permissions.
    m_partial->setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                              QFile::ReadOther);
    // QFile::rename refuses to replace an existing file, so a file that appeared meanwhile is
    // kept and reported, not overwritten.
    if (!m_partial->rename(m_destinationPath))
        return failed(Reason::file, QCoreApplication::translate(
                                        "FileDownloader", "Could not move the download to %1: %2")
                                        .arg(m_destinationPath, m_partial->errorString()));
    // The object now refers to the destination, so without this the reset in onFinished would
    // delete the finished download.
    m_partial->setAutoRemove(false);
    return {m_destinationPath, std::nullopt};
}

void FileDownloader::report(const Result& result) {
    if (m_completionCallback)
        m_completionCallback(result);
}
