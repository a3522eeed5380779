#include "cli/HistoryCommand.h"

#include "history/ByteCountText.h"
#include "history/CompressionHistory.h"
#include "history/HistoryCounters.h"
#include "model/Preferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace HistoryCommand {

QString help() {
    return uR"(Usage: ovalith history [--json]

Shows the compression statistics and the history list, newest first, as the history window
does. The history is kept while "shouldSaveCompressionHistory" is on.

Options:
  --json      Print the counters and the records as one JSON object, for scripts. Records
              have the stored keys (id, fileName, originalSize, compressedSize, reducedSize,
              timeTaken, reducePercentage), newest first.
  -h, --help  Show this help.
)"_s;
}

namespace {

void printText(const CliContext& context, const HistoryCounters& counters,
               const QList<CompressionHistory>& records, bool keeping) {
    QTextStream& out = context.out;
    out << u"Total compressed files: "_s << counters.totalCompressed() << Qt::endl;
    out << u"Total reduced size: "_s << ByteCountText::format(counters.sizeReduced) << Qt::endl;
    out << u"Keep compression history: "_s << (keeping ? u"on"_s : u"off"_s) << Qt::endl;
    out << Qt::endl;
    if (records.isEmpty()) {
        out << u"No files has been compressed"_s << Qt::endl;
        out << u"Your compression history will appear here."_s << Qt::endl;
        return;
    }
    out << u"Latest compression: Data is stored locally on your device."_s << Qt::endl;
    for (auto it = records.crbegin(); it != records.crend(); ++it) {
        out << it->displayName() << u" • "_s << it->reducedSize << u" reduced ("_s << it->percent()
            << u"%)  "_s << it->originalSize << u" → "_s << it->compressedSize << Qt::endl;
    }
}

void printJson(const CliContext& context, const HistoryCounters& counters,
               const QList<CompressionHistory>& records, bool keeping) {
    QJsonArray newestFirst;
    for (auto it = records.crbegin(); it != records.crend(); ++it)
        newestFirst.append(it->toJson());
    const QJsonObject object{
        {u"videoCompressed"_s, counters.videoCompressed},
        {u"imageCompressed"_s, counters.imageCompressed},
        {u"gifConverted"_s, counters.gifConverted},
        {u"gifCompressed"_s, counters.gifCompressed},
        {u"sizeReduced"_s, counters.sizeReduced},
        {u"totalCompressed"_s, counters.totalCompressed()},
        {u"shouldSaveCompressionHistory"_s, keeping},
        {u"records"_s, newestFirst},
    };
    context.out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
    context.out.flush();
}

} // namespace

int run(const CliContext& context) {
    bool json = false;
    for (const QByteArray& argument : context.arguments) {
        if (argument == "--json") {
            json = true;
        } else if (argument == "-h" || argument == "--help") {
            context.out << help();
            return exitSuccess;
        } else {
            context.err
                << u"ovalith history: unknown argument \"%1\" (see 'ovalith history --help')"_s.arg(
                       QString::fromLocal8Bit(argument))
                << Qt::endl;
            return exitUsage;
        }
    }
    const HistoryCounters counters = HistoryCounters::read();
    const QList<CompressionHistory> records =
        CompressionHistory::decodeList(prefs::compressionHistories.read());
    const bool keeping = prefs::shouldSaveCompressionHistory.read();
    if (json)
        printJson(context, counters, records, keeping);
    else
        printText(context, counters, records, keeping);
    return exitSuccess;
}

} // namespace HistoryCommand
