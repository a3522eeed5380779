/*
 * Works out where a job's result would go, by which route and with which command line, and renders
 * that as JSON or as text. `of` tries the routes in order and returns at the first that settles
 * the plan: transparent export, a refused image, an in-process encoder, and last a tool command.
 * The route travels as a string, so `routeName`, `routeText` and the comparisons in `of` must use
 * the same spellings. Problems do not end the planning by themselves; they are collected as notes
 * beside whatever else is known.
 */
#include "cli/JobPlan.h"

#include "engine/ImageRoutes.h"
#include "engine/JobQueue.h"
#include "engine/OutputGuard.h"
#include "engine/TransparentExport.h"
#include "model/ControlCharacters.h"
#include "model/PathNames.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

// These names appear as "route" in the JSON, so renaming one is visible to programs that read it.
// The tool route and any value without its own case end at "tool" below the switch.
QString routeName(ImageRoute route) {
    switch (route) {
    case ImageRoute::jpegEncoder:
        return u"jpegEncoder"_s;
    case ImageRoute::webpEncoder:
        return u"webpEncoder"_s;
    case ImageRoute::svgProcessor:
        return u"svgProcessor"_s;
    case ImageRoute::tiffProcessor:
        return u"tiffProcessor"_s;
    case ImageRoute::refused:
        return u"refused"_s;
    case ImageRoute::tool:
        break;
    }
    return u"tool"_s;
}

// "tool" and "refused" have no wording and give an empty string, which makes `text` leave out the
// parentheses; a refusal is explained by its note instead.
QString routeText(const QString& route) {
    if (route == u"jpegEncoder")
        return QCoreApplication::translate("JobPlan", "JPEG encoder, in process");
    if (route == u"webpEncoder")
        return QCoreApplication::translate("JobPlan", "WebP encoder, in process");
    if (route == u"svgProcessor")
        return QCoreApplication::translate("JobPlan", "SVG renderer, in process");
    if (route == u"tiffProcessor")
        return QCoreApplication::translate("JobPlan", "TIFF encoder, in process");
    if (route == u"transparentExport")
        return QCoreApplication::translate("JobPlan", "HEVC with alpha through ffmpeg");
    return {};
}

} // namespace

JobPlan JobPlan::of(const Job& job, const JobQueue& builder, const RunSettings& settings) {
    JobPlan plan;
    // A temporary input, when the job has one, takes precedence; the path shown, the transparent
    // export's arguments and the extension test all follow from this choice.
    const QUrl userInput = job.tmpInputFileURL().value_or(job.inputFileURL());
    plan.input = userInput.toLocalFile();
    plan.output = job.outputFileURL().toLocalFile();
    if (auto problem = OutputGuard::inputProblem(job))
        plan.notes.append(QCoreApplication::translate("JobPlan", "would fail: ") + *problem);

    // This case comes before the target size and the route, so such a job gets neither the
    // trial-encode note nor a call to `ImageRoutes`. A WebM job that preserves transparency goes
    // on to the ordinary tool route.
    const OutputType type = job.outputType();
    const auto* video = std::get_if<VideoOutput>(&type);
    if (video && video->preserveTransparency && video->videoFormat != VideoFormat::webm) {
        // Whether this ffmpeg can encode HEVC with alpha is found out by running it, which a
        // preview must not do; the run checks it first.
        plan.route = u"transparentExport"_s;
        plan.command = QStringList{settings.tools.ffmpeg} +
                       TransparentExport::arguments(plan.input, plan.output, video->videoQuality);
        plan.notes.append(QCoreApplication::translate(
            "JobPlan", "the run first checks that ffmpeg can encode HEVC with alpha"));
        return plan;
    }
    if (const TargetSize target = targetSizeOf(type); target.isSet())
        plan.notes.append(QCoreApplication::translate(
                              "JobPlan",
                              "the run searches for the best result that fits in %1 with trial "
                              "encodes; the command shown runs when the input fits already")
                              .arg(target.label()));
    // `ImageRoutes` is asked about image jobs only; every other kind runs a tool.
    plan.route = job.kind() == OutputKind::image ? routeName(ImageRoutes::choose(job)) : u"tool"_s;
    if (plan.route == u"refused") {
        // For a refused image, `run` is called for the message it returns.
        plan.notes.append(QCoreApplication::translate("JobPlan", "would fail: ") +
                          ImageRoutes::run(ImageRoute::refused, job).value_or(QString()));
        return plan;
    }
    // In-process routes leave with an empty command, which `json` writes as null.
    if (plan.route != u"tool")
        return plan;
    const BuiltCommand command = builder.buildProcess(job, settings);
    plan.command = QStringList{command.program} + command.arguments;
    if (command.message)
        plan.notes.append(QCoreApplication::translate("JobPlan", "would fail: ") +
                          *command.message);
    const QString ext = PathNames::lowerExtension(userInput);
    if (ext == u"heic" || ext == u"dng")
        plan.notes.append(QCoreApplication::translate(
            "JobPlan", "the tool reads a temporary JPEG copy of the input"));
    return plan;
}

// The words `-i` and `my clip.mov` become `-i 'my clip.mov'`. A single quote closes the quoting,
// is written escaped and opens it again, so `it's` becomes `'it'\''s'`. An empty argument does not
// match the pattern and is kept as `''`.
QString JobPlan::shellLine(const QStringList& command) {
    static const QRegularExpression plain(u"^[A-Za-z0-9_@%+=:,./-]+$"_s);
    QStringList words;
    for (const QString& word : command) {
        if (plain.match(word).hasMatch())
            words.append(word);
        else
            words.append(u'\'' + QString(word).replace(u"'"_s, u"'\\''"_s) + u'\'');
    }
    return words.join(u' ');
}

QJsonObject JobPlan::json() const {
    return {{u"type"_s, u"plan"_s},
            {u"input"_s, input},
            {u"output"_s, output},
            {u"route"_s, route},
            {u"command"_s, command.isEmpty() ? QJsonValue(QJsonValue::Null)
                                             : QJsonValue(QJsonArray::fromStringList(command))},
            {u"notes"_s, QJsonArray::fromStringList(notes)}};
}

// Escaping is applied to each piece, not to the finished text, which leaves the line ends added
// here out of it.
QString JobPlan::text() const {
    QString text =
        ControlCharacters::escaped(input) + u" -> "_s + ControlCharacters::escaped(output);
    const QString how = routeText(route);
    if (!how.isEmpty())
        text += u" ("_s + how + u')';
    text += u'\n';
    if (!command.isEmpty())
        text += u"  "_s + ControlCharacters::escaped(shellLine(command)) + u'\n';
    for (const QString& note : notes)
        text += u"  ("_s + ControlCharacters::escaped(note) + u")\n"_s;
    return text;
}
