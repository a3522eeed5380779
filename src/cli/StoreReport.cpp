/*
 * Prints the shared store notices to the error stream, as they come or at the end of a run, and
 * turns a success into a failure when a write failed.
 */
#include "cli/StoreReport.h"

#include "cli/CliCommand.h"
#include "history/CompressionHistoryStore.h"
#include "storage/StoreNotices.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace StoreReport {

namespace {

void printPending(QTextStream& err) {
    for (const StoreNotices::Notice& notice : StoreNotices::shared().takeAll())
        err << u"ovalith: "_s << notice.message << Qt::endl;
}

} // namespace

void follow(QTextStream& err) {
    StoreNotices& notices = StoreNotices::shared();
    QObject::connect(&notices, &StoreNotices::noticePosted, &notices,
                     [&err] { printPending(err); });
}

int finish(int status, QTextStream& err) {
    // Comes first, so that a notice posted while storing is still taken and printed below.
    CompressionHistoryStore::storeSharedChanges();
    printPending(err);
    if (status == exitSuccess && StoreNotices::shared().anyWriteFailed())
        return exitFailure;
    return status;
}

} // namespace StoreReport
