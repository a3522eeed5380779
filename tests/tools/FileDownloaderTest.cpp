/*
 * Drives FileDownloader against a local TestHttpsServer and checks what its callbacks report and
 * which files it leaves behind. The fixture serves a 200000-byte body and makes a downloads
 * folder; start() ties both callbacks to an Outcome, and fetch() adds trust in the test
 * certificate and runs the event loop until a result arrives. Results go into a list rather than a
 * single value, so that a second report of the same download is caught. Tests that look at the
 * downloader itself, or need it without that trust, create their own and call start() directly.
 */
#include "tools/FileDownloader.h"

#include "support/TestEnvironment.h"
#include "support/TestHttpsServer.h"
#include "tools/QtPrinting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using Reason = FileDownloader::Failure::Reason;
using Delivery = TestHttpsServer::Delivery;

namespace {

struct Outcome {
    QList<double> progress;
    QList<FileDownloader::Result> results;
};

// Starts a download and records its reports.
void start(FileDownloader& downloader, const QString& url, Outcome& outcome) {
    // Both lambdas hold the outcome by reference, so it has to stay in place for as long as
    // reports can arrive.
    downloader.download(
        url, [&outcome](double fraction) { outcome.progress.append(fraction); },
        [&outcome](const FileDownloader::Result& result) { outcome.results.append(result); });
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden is included so that a partial file with a leading dot would be seen too.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

class FileDownloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test runs without
        // its server.
        ASSERT_TRUE(server.start());
        folder = TestEnvironment::path(u"downloads"_s);
        QDir().mkpath(folder);
        body = QByteArray(200000, 'x');
        server.serve(u"/file.bin"_s, body);
    }
    // Downloads, waits for the report and lets any stray second report arrive.
    Outcome fetch(const QString& url, const QString& destination) {
        FileDownloader downloader(destination);
        // Without this the connection fails on the unknown certificate, as
        // KeepsCertificateVerificationOn shows.
        downloader.setSslConfiguration(TestHttpsServer::trustingClientConfiguration());
        Outcome outcome;
        start(downloader, url, outcome);
        // EXPECT rather than ASSERT, because the fatal macros only work in functions returning
        // void. After a timeout the results are empty, and the callers' size check stops the test.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !outcome.results.isEmpty(); }));
        QTest::qWait(50);
        return outcome;
    }
    QString destination() const { return folder + u"/file.bin"_s; }

    TestHttpsServer server;
    QString folder;
    QByteArray body;
};

} // namespace

TEST_F(FileDownloaderTest, SavesTheWholeBodyAtTheDestinationAndReportsOnce) {
    const Outcome outcome = fetch(server.baseUrl() + u"/file.bin"_s, destination());

    ASSERT_EQ(outcome.results.size(), 1);
    EXPECT_TRUE(outcome.results[0].succeeded());
    EXPECT_EQ(outcome.results[0].filePath, destination());
    EXPECT_EQ(contents(destination()), body);
    ASSERT_FALSE(outcome.progress.isEmpty());
    EXPECT_EQ(outcome.progress.last(), 1.0);
    // Equal neighbours pass; only a fraction that falls back fails.
    EXPECT_TRUE(std::is_sorted(outcome.progress.begin(), outcome.progress.end()));
    EXPECT_EQ(filesIn(folder), QStringList{u"file.bin"_s}); // no partial file left
}

TEST_F(FileDownloaderTest, FailuresNameTheirCauseAndLeaveNothingAtTheDestination) {
    server.serve(u"/cut.bin"_s, body, Delivery::truncated);
    const struct {
        const char* what;
        QString path;
        Reason reason;
        QString mentions;
    } cases[] = {
        {"missing file", u"/nothing.bin"_s, Reason::httpStatus, u"HTTP 404 Not Found"_s},
        {"truncated body", u"/cut.bin"_s, Reason::incomplete, u"/cut.bin"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases share one destination. That works only because a failed download leaves no
        // file there, which the last check of each round confirms.
        const Outcome outcome = fetch(server.baseUrl() + c.path, destination());
        ASSERT_EQ(outcome.results.size(), 1);
        ASSERT_FALSE(outcome.results[0].succeeded());
        // A connection cut short may surface as a network error instead; both name the URL.
        if (c.reason != Reason::incomplete)
            EXPECT_EQ(outcome.results[0].failure->reason, c.reason);
        else
            EXPECT_TRUE(outcome.results[0].failure->reason == Reason::incomplete ||
                        outcome.results[0].failure->reason == Reason::network);
        EXPECT_TRUE(outcome.results[0].failure->description.contains(c.mentions))
            << outcome.results[0].failure->description.toStdString();
        EXPECT_TRUE(filesIn(folder).isEmpty()) << filesIn(folder).join(u' ').toStdString();
    }
}

// The old content must survive, and no partial file may remain beside it.
TEST_F(FileDownloaderTest, ADestinationThatAlreadyHoldsAFileIsKeptAndTheDownloadFails) {
    QFile existing(destination());
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    existing.close();

    const Outcome outcome = fetch(server.baseUrl() + u"/file.bin"_s, destination());

    ASSERT_EQ(outcome.results.size(), 1);
    ASSERT_FALSE(outcome.results[0].succeeded());
    EXPECT_EQ(outcome.results[0].failure->reason, Reason::file);
    EXPECT_TRUE(outcome.results[0].failure->description.contains(u"already exists"_s));
    EXPECT_EQ(contents(destination()), "keep me");
    EXPECT_EQ(filesIn(folder), QStringList{u"file.bin"_s});
}

TEST_F(FileDownloaderTest, RefusesBadAndInsecureAddressesAtOnce) {
    // The ftp address points at loopback on purpose: the exception for loopback covers plain http,
    // not every scheme.
    const struct {
        QString url;
        Reason reason;
    } cases[] = {
        {u"not a url at all"_s, Reason::badURL},
        {u"/binaries/ffmpeg.7z"_s, Reason::badURL},
        {u"http://example.com/file.bin"_s, Reason::insecureURL},
        {u"ftp://127.0.0.1/file.bin"_s, Reason::insecureURL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        FileDownloader downloader(destination());
        Outcome outcome;
        // The event loop is not run between this call and the checks, so a report that was merely
        // queued would be missing from the results.
        start(downloader, c.url, outcome);
        ASSERT_EQ(outcome.results.size(), 1); // reported before download() returned
        EXPECT_EQ(outcome.results[0].failure->reason, c.reason);
        EXPECT_FALSE(downloader.isRunning());
    }
}

TEST_F(FileDownloaderTest, FollowsSecureRedirectsOnly) {
    server.redirect(u"/moved.bin"_s, server.baseUrl() + u"/file.bin"_s);
    // Names under .invalid never resolve. Had the redirect been followed, the failure would be a
    // network error instead of insecureURL.
    server.redirect(u"/downgraded.bin"_s, u"http://example.invalid/file.bin"_s);

    const Outcome followed = fetch(server.baseUrl() + u"/moved.bin"_s, destination());
    ASSERT_EQ(followed.results.size(), 1);
    EXPECT_TRUE(followed.results[0].succeeded());
    EXPECT_EQ(contents(destination()), body);

    // Another destination is needed, because file.bin now exists and would make the download fail
    // with Reason::file.
    const Outcome refused = fetch(server.baseUrl() + u"/downgraded.bin"_s, folder + u"/other"_s);
    ASSERT_EQ(refused.results.size(), 1);
    ASSERT_FALSE(refused.results[0].succeeded());
    EXPECT_EQ(refused.results[0].failure->reason, Reason::insecureURL);
    EXPECT_TRUE(refused.results[0].failure->description.contains(u"example.invalid"_s));
    EXPECT_EQ(filesIn(folder), QStringList{u"file.bin"_s});
}

TEST_F(FileDownloaderTest, KeepsCertificateVerificationOn) {
    FileDownloader downloader(destination()); // no extra trust: the test certificate is unknown
    Outcome outcome;
    start(downloader, server.baseUrl() + u"/file.bin"_s, outcome);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !outcome.results.isEmpty(); }));
    ASSERT_FALSE(outcome.results[0].succeeded());
    // A rejected certificate has no reason of its own; it is reported as a network failure.
    EXPECT_EQ(outcome.results[0].failure->reason, Reason::network);
    EXPECT_FALSE(QFile::exists(destination()));
}

TEST_F(FileDownloaderTest, PlainHttpIsAllowedToLoopbackAndAnUnknownLengthStillCompletes) {
    // A separate server, since the fixture's own one is reached over https.
    TestHttpsServer plain(TestHttpsServer::Scheme::http);
    ASSERT_TRUE(plain.start());
    plain.serve(u"/file.bin"_s, body, Delivery::noLength);

    const Outcome outcome = fetch(plain.baseUrl() + u"/file.bin"_s, destination());

    ASSERT_EQ(outcome.results.size(), 1);
    EXPECT_TRUE(outcome.results[0].succeeded());
    EXPECT_EQ(contents(destination()), body);
    // An empty list passes as well, so a downloader that reports no progress without a length is
    // accepted.
    for (double fraction : outcome.progress) // no meaningless fractions without a length
        EXPECT_TRUE(fraction >= 0 && fraction <= 1) << fraction;
}

TEST_F(FileDownloaderTest, CancellingReportsOneCancellationAndRemovesThePartialFile) {
    // The stalled delivery keeps the transfer from finishing, so there is time to cancel it.
    server.serve(u"/slow.bin"_s, body, Delivery::stalled);
    FileDownloader downloader(destination());
    downloader.setSslConfiguration(TestHttpsServer::trustingClientConfiguration());
    Outcome outcome;
    start(downloader, server.baseUrl() + u"/slow.bin"_s, outcome);
    // Waiting for the first progress report makes sure the cancellation hits a transfer under way
    // and not one still connecting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !outcome.progress.isEmpty(); }));
    EXPECT_LT(outcome.progress.last(), 1.0);

    downloader.cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !outcome.results.isEmpty(); }));
    // Time for a second report, for instance a network error caused by the abort, which the size
    // check would then catch.
    QTest::qWait(50);

    ASSERT_EQ(outcome.results.size(), 1);
    EXPECT_EQ(outcome.results[0].failure->reason, Reason::cancelled);
    EXPECT_FALSE(downloader.isRunning());
    EXPECT_TRUE(filesIn(folder).isEmpty());
}
