#include "cli/CompressCommand.h"

#include "cli/InputList.h"
#include "cli/InterruptWatcher.h"
#include "cli/PreferenceOverrides.h"
#include "engine/JobManager.h"
#include "engine/MediaProbe.h"
#include "engine/UniqueInputs.h"
#include "history/ByteCountText.h"
#include "model/FileType.h"
#include "model/Preferences.h"
#include "tools/ToolLocator.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace CompressCommand {

QString help() {
    return uR"(Usage: ovalith compress [options] PATH...

Compresses videos, images and GIFs with the options of the main window. Folders are expanded
one level; files that are not a supported video, image or GIF are skipped and listed. Results
are written next to the inputs, or where "outputFolder" and "customOutputFolder" say, named by
"outputFileNameFormat".

Options:
  --set KEY=VALUE          Use VALUE for the preference KEY in this run only (repeatable).
                           Keys and values are those of the preference store, for example
                           --set videoQuality=Good --set outputImageFormat=webp
                           --set removeFileAfterCompress=true
  --fps N                  Frame rate of videos converted to GIF (10 to 50, default 30).
  --preserve-transparency  Keep the alpha channel of videos that have one.
  -h, --help               Show this help.

Exit status: 0 when every job succeeded, 1 when any failed, 2 for a usage error.
)"_s;
}

namespace {

struct Arguments {
    QByteArrayList paths;
    int fps = 30;
    bool preserveTransparency = false;
    bool help = false;
};

std::optional<QString> parse(const QByteArrayList& raw, Arguments& arguments) {
    bool optionsEnded = false;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QByteArray& argument = raw.at(i);
        if (optionsEnded || !argument.startsWith('-') || argument == "-") {
            arguments.paths.append(argument);
            continue;
        }
        const QString text = QString::fromUtf8(argument);
        auto value = [&](const QString& name) -> std::optional<QString> {
            if (text.startsWith(name + u'='))
                return text.mid(name.size() + 1);
            if (text == name && i + 1 < raw.size())
                return QString::fromUtf8(raw.at(++i));
            return std::nullopt;
        };
        if (text == u"--") {
            optionsEnded = true;
        } else if (text == u"-h" || text == u"--help") {
            arguments.help = true;
        } else if (text == u"--preserve-transparency") {
            arguments.preserveTransparency = true;
        } else if (text == u"--set" || text.startsWith(u"--set=")) {
            const auto assignment = value(u"--set"_s);
            if (!assignment)
                return u"--set needs KEY=VALUE"_s;
            if (auto problem = PreferenceOverrides::apply(*assignment))
                return problem;
        } else if (text == u"--fps" || text.startsWith(u"--fps=")) {
            const auto fps = value(u"--fps"_s);
            bool ok = false;
            const int number = fps ? fps->toInt(&ok) : 0;
            if (!ok || number < 10 || number > 50)
                return u"--fps needs a whole number from 10 to 50"_s;
            arguments.fps = number;
        } else {
            return u"Unknown option \"%1\""_s.arg(text);
        }
    }
    return std::nullopt;
}

QString shortName(const QUrl& url) {
    return QFileInfo(url.toLocalFile()).fileName();
}

QString seconds(double value) {
    return QString::number(value, 'f', 1) + u" s"_s;
}

class ProgressView {
public:
    ProgressView(const CliContext& context, JobManager& manager)
        : m_context(context), m_manager(manager) {}

    void update() {
        const JobPtr job = m_manager.currentJob();
        const auto index = m_manager.currentIndex();
        if (!job || !index)
            return;
        const QString head = u"[%1/%2] %3"_s.arg(*index).arg(m_manager.jobs().size())
                                 .arg(shortName(job->inputFileURL()));
        const QString status = job->status();
        if (m_context.outIsTerminal) {
            const int percent = int(m_manager.currentProgress() * 100);
            m_context.out << "\r\x1b[K" << head << u"  "_s << status;
            if (job->kind() != OutputKind::image && percent > 0)
                m_context.out << u' ' << percent << u'%';
            m_context.out.flush();
        } else if (head + status != m_lastLine) {
            m_lastLine = head + status;
            m_context.out << head << u": "_s << (status.isEmpty() ? u"Starting"_s : status)
                          << Qt::endl;
        }
    }
    void endLine() {
        if (m_context.outIsTerminal) {
            m_context.out << "\r\x1b[K";
            m_context.out.flush();
        }
    }

private:
    const CliContext& m_context;
    JobManager& m_manager;
    QString m_lastLine;
};

} // namespace

int run(const CliContext& context) {
    Arguments arguments;
    if (auto problem = parse(context.arguments, arguments)) {
        context.err << u"ovalith compress: "_s << *problem << Qt::endl;
        return exitUsage;
    }
    if (arguments.help) {
        context.out << help();
        return exitSuccess;
    }
    if (arguments.paths.isEmpty()) {
        context.err << u"ovalith compress: no files given (see 'ovalith compress --help')"_s
                    << Qt::endl;
        return exitUsage;
    }

    const InputList inputs = InputList::fromArguments(arguments.paths);
    for (const auto& rejected : inputs.rejected)
        context.err << u"Skipped "_s << rejected.path << u": "_s << rejected.reason << Qt::endl;
    for (const QString& path : inputs.unsupported)
        context.err << u"Skipped "_s << path << u": not a supported video, image or GIF"_s
                    << Qt::endl;
    if (inputs.urls.isEmpty()) {
        context.err << u"Nothing to compress."_s << Qt::endl;
        return exitFailure;
    }

    // Usable out of the box: tools installed on this machine stand in for unset locations.
    ToolLocator().adoptInstalledTools();

    JobOptions options = JobOptions::fromMainWindowPreferences();
    options.fps = arguments.fps;
    bool anyAlpha = false;
    for (const QUrl& url : inputs.urls) {
        if (FileType::classify(url).kind() != FileType::Kind::video)
            continue;
        const MediaInfo info = MediaProbe::probe(url.toLocalFile());
        options.hasAudio = options.hasAudio || info.audioTrackCount > 0;
        anyAlpha = anyAlpha || info.hasAlpha;
    }
    options.preserveTransparency =
        anyAlpha && (arguments.preserveTransparency || options.videoFormat == VideoFormat::webm);

    JobManager& manager = JobManager::shared();
    manager.clearJobs();
    // Watching from here on: making the jobs may already write stand-in JPEGs, which an
    // interrupt must not leave behind.
    bool interrupted = false;
    InterruptWatcher interrupt([&](int) {
        interrupted = true;
        manager.terminate();
    });
    const QList<JobPtr> jobs = manager.makeJobs(inputs.urls, options);
    manager.addJobs(jobs);

    ProgressView view(context, manager);
    QEventLoop loop;
    QSet<const Job*> finished;
    QObject::connect(&manager, &JobManager::currentJobChanged, &loop, [&] { view.update(); });
    QObject::connect(&manager, &JobManager::jobStatusChanged, &loop, [&] { view.update(); });
    QObject::connect(&manager, &JobManager::currentProgressChanged, &loop, [&] { view.update(); });
    QObject::connect(&manager, &JobManager::jobFinished, &loop,
                     [&](const JobPtr& job) { finished.insert(job.get()); });
    QObject::connect(&manager, &JobManager::runFinished, &loop, &QEventLoop::quit);
    QCoreApplication::processEvents(); // an interrupt that came while the jobs were made
    if (!interrupted) {
        manager.run();
        loop.exec();
    }
    view.endLine();
    for (const JobPtr& job : jobs)
        UniqueInputs::releaseStandIn(*job); // jobs that never ran

    int succeeded = 0;
    int failed = inputs.rejected.size();
    qint64 saved = 0;
    double totalTime = 0;
    for (const JobPtr& job : jobs) {
        const QString input = job->inputFileURL().toLocalFile();
        totalTime += job->totalTime();
        if (const auto error = job->error()) {
            ++failed;
            context.out << u"FAILED "_s << input << u": "_s << *error << Qt::endl;
            continue;
        }
        if (!finished.contains(job.get())) {
            ++failed;
            context.out << u"SKIPPED "_s << input << u": compression stopped"_s << Qt::endl;
            continue;
        }
        ++succeeded;
        const QString output = job->outputFileURL().toLocalFile();
        const qint64 outputSize = QFileInfo(output).size();
        const qint64 inputSize = job->inputFileSize().value_or(0);
        context.out << u"OK "_s << input << u" -> "_s << output << u" ("_s
                    << ByteCountText::format(inputSize) << u" -> "_s
                    << ByteCountText::format(outputSize);
        if (inputSize > 0) {
            const double percent = 100.0 * double(inputSize - outputSize) / double(inputSize);
            context.out << (percent >= 0 ? u", saved "_s : u", grew "_s)
                        << QString::number(std::abs(percent), 'f', 0) << u'%';
            saved += std::max<qint64>(0, inputSize - outputSize);
        }
        context.out << u", "_s << seconds(job->totalTime()) << u')' << Qt::endl;
        for (const QString& note : job->notes())
            context.out << u"  note: "_s << note << Qt::endl;
    }
    context.out << succeeded << u" succeeded, "_s << failed << u" failed; "_s
                << ByteCountText::format(saved) << u" saved in "_s << seconds(totalTime)
                << Qt::endl;
    return failed == 0 && !interrupted ? exitSuccess : exitFailure;
}

} // namespace CompressCommand
