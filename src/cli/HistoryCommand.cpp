/*
 * Prints the lifetime counters and the stored compression records as text or as one JSON document.
 * The arguments are checked first; then the counters, the list and the preference for keeping
 * history are read and handed to one of two printers. The list holds an open file plus the
 * position of each record, so both printers walk it backwards and load one record at a time. The
 * JSON printer therefore writes the document in pieces: the text before the records, the records
 * themselves, and the text after them.
 */
#include "cli/HistoryCommand.h"

#include "history/ByteCountText.h"
#include "history/CompressionHistory.h"
#include "history/HistoryCounters.h"
#include "history/HistoryFile.h"
#include "model/ControlCharacters.h"
#include "settings/PreferenceStore.h"
#include "settings/Preferences.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace HistoryCommand {

QString help() {
    return QCoreApplication::translate("HistoryCommand", R"(Usage: ovalith history [--json]

Shows the compression statistics and the history list, newest first, as the history window
does. The history is kept while "shouldSaveCompressionHistory" is on.

Options:
  --json      Print the counters and the records as one JSON object, for scripts. Records
              have the stored keys (id, fileName, originalSize, compressedSize, reducedSize,
              timeTaken, reducePercentage), newest first.
  -h, --help  Show this help.
)");
}

namespace {

// The stored list, located record by record: printed newest first without holding it whole.
struct StoredList {
    // The spans are positions in this device, so it has to stay open as long as they are used.
    // Owning it through a unique_ptr makes the list movable but not copyable.
    std::unique_ptr<QIODevice> source;
    QList<HistoryFile::Span> spans; // oldest first; empty when there are none or it is unreadable

    static StoredList read() {
        StoredList list;
        list.source = HistoryFile::open();
        // Without a source the spans stay empty, so newestFirst() has nothing to iterate and does
        // not touch the null pointer.
        if (!list.source)
            return list;
        const HistoryFile::Scan found = HistoryFile::scan(*list.source);
        if (found.state == HistoryFile::Scan::State::broken) {
            // Reads as empty, as always; kept under a backup name so that the next record
            // written starts a new list instead of joining one nobody can read.
            PreferenceStore::update([] { HistoryFile::setAsideIfBroken(); });
            // The source is set here but the spans are empty; the printers therefore test the
            // spans, not the source, to tell whether there is anything to show.
            return list;
        }
        list.spans = found.spans;
        return list;
    }

    // Calls `each` with the records newest first; false if the file changed under us.
    template <typename Each> bool newestFirst(Each each) const {
        // The spans are in file order, oldest first, so walking them in reverse gives newest first
        // without sorting. Records passed on before a failed read have already been handled by the
        // callback and are not taken back.
        for (auto it = spans.crbegin(); it != spans.crend(); ++it) {
            const auto record = HistoryFile::recordAt(*source, *it);
            if (!record)
                return false;
            each(*record);
        }
        return true;
    }
};

void printText(const CliContext& context, const HistoryCounters& counters, const StoredList& list,
               bool keeping) {
    QTextStream& out = context.out;
    out << QCoreApplication::translate("HistoryCommand", "Total compressed files: ")
        << counters.totalCompressed() << Qt::endl;
    out << QCoreApplication::translate("HistoryCommand", "Total reduced size: ")
        << ByteCountText::format(counters.sizeReduced) << Qt::endl;
    out << QCoreApplication::translate("HistoryCommand", "Keep compression history: ")
        << (keeping ? QCoreApplication::translate("HistoryCommand", "on")
                    : QCoreApplication::translate("HistoryCommand", "off"))
        << Qt::endl;
    out << Qt::endl;
    if (list.spans.isEmpty()) {
        out << QCoreApplication::translate("HistoryCommand", "No files has been compressed")
            << Qt::endl;
        out << QCoreApplication::translate("HistoryCommand",
                                           "Your compression history will appear here.")
            << Qt::endl;
        return;
    }
    out << QCoreApplication::translate("HistoryCommand",
                                       "Latest compression: Data is stored locally on your device.")
        << Qt::endl;
    // The two-argument arg() fills %1 and %2 in a single pass, so a percent sign in the inserted
    // text is not taken for a placeholder. The last % of the pattern has no digit after it and is
    // printed as it stands.
    list.newestFirst([&](const CompressionHistory& r) {
        out << ControlCharacters::escaped(r.displayName()) << u" • "_s
            << QCoreApplication::translate("HistoryCommand", "%1 reduced (%2%)")
                   .arg(ByteCountText::shown(r.reducedSize), QString::number(r.percent()))
            << u"  "_s << ByteCountText::shown(r.originalSize) << u" → "_s
            << ByteCountText::shown(r.compressedSize) << u'\n';
    });
    // The record lines end in a plain newline, which does not flush, unlike the Qt::endl used
    // above.
    out.flush();
}

// One record as an element of the printed "records" array: Qt's indented form, two levels in.
QByteArray indentedRecord(const CompressionHistory& record) {
    const QByteArray text = QJsonDocument(record.toJson()).toJson(QJsonDocument::Indented);
    QByteArray indented;
    // Each line grows by eight spaces, so 160 extra bytes cover twenty lines before the buffer has
    // to grow again.
    indented.reserve(text.size() + 160);
    // The indented form ends in a newline; chopping it avoids a last, empty element that would
    // become a line of spaces.
    for (const QByteArray& line : text.chopped(1).split('\n')) {
        if (!indented.isEmpty())
            indented += '\n';
        // Qt indents by four spaces a level, and an array element inside the top object is two
        // levels deep, hence eight.
        indented += "        ";
        indented += line;
    }
    return indented;
}

void printJson(const CliContext& context, const HistoryCounters& counters, const StoredList& list,
               bool keeping) {
    QJsonObject object{
        {u"videoCompressed"_s, counters.videoCompressed},
        {u"imageCompressed"_s, counters.imageCompressed},
        {u"gifConverted"_s, counters.gifConverted},
        {u"gifCompressed"_s, counters.gifCompressed},
        {u"sizeReduced"_s, counters.sizeReduced},
        {u"totalCompressed"_s, counters.totalCompressed()},
        {u"shouldSaveCompressionHistory"_s, keeping},
        {u"records"_s, QJsonArray()},
    };
    // The object already has an empty "records" array, so it can be printed whole. Past this point
    // there is at least one span.
    if (list.spans.isEmpty()) {
        context.out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
        context.out.flush();
        return;
    }
    // The document around the records, with one stand-in record that marks where they go.
    const QByteArray marker = "\"\\u0001records\\u0001\"";
    object.insert(u"records"_s, QJsonArray{u"\u0001records\u0001"_s});
    const QByteArray frame = QJsonDocument(object).toJson(QJsonDocument::Indented);
    const qsizetype at = frame.indexOf(marker);
    // Cuts at the start of the marker's line, leaving out its indentation, because
    // indentedRecord() brings its own eight spaces for the first line too.
    const qsizetype lineStart = frame.lastIndexOf('\n', at) + 1;
    context.out << QString::fromUtf8(frame.left(lineStart));
    bool first = true;
    list.newestFirst([&](const CompressionHistory& r) {
        // The comma is written before every record but the first, so none is left dangling after
        // the last one.
        if (!first)
            context.out << ",\n";
        first = false;
        context.out << QString::fromUtf8(indentedRecord(r));
    });
    // QJsonObject keeps its keys sorted, so this rest holds more than the closing brackets:
    // "shouldSaveCompressionHistory", "sizeReduced" and the other keys that sort after "records"
    // follow here.
    context.out << QString::fromUtf8(frame.sliced(at + marker.size()));
    context.out.flush();
}

} // namespace

int run(const CliContext& context) {
    bool json = false;
    // Arguments take effect in the order given: "--json --help" prints the help, while an unknown
    // argument before --help ends with the usage status.
    for (const QByteArray& argument : context.arguments) {
        if (argument == "--json") {
            json = true;
        } else if (argument == "-h" || argument == "--help") {
            context.out << help();
            return exitSuccess;
        } else {
            context.err
                << QCoreApplication::translate(
                       "HistoryCommand",
                       "ovalith history: unknown argument \"%1\" (see 'ovalith history --help')")
                       .arg(QString::fromLocal8Bit(argument))
                << Qt::endl;
            return exitUsage;
        }
    }
    // Reading starts after all arguments were accepted, since StoredList::read() can move a broken
    // history file aside and a mistyped command should not cause that.
    const HistoryCounters counters = HistoryCounters::read();
    const StoredList list = StoredList::read();
    const bool keeping = prefs::shouldSaveCompressionHistory.read();
    if (json)
        printJson(context, counters, list, keeping);
    else
        printText(context, counters, list, keeping);
    return exitSuccess;
}

} // namespace HistoryCommand
