/*
 * Holds the set of input files and turns every way of changing it into one sequence that keeps the
 * list model, run, trim ranges, banners and options in step. Drops and pastes go through
 * receiveFiles, which joins them to a running job run or hands them to setInputs; the chooser and
 * row removal go to setInputs directly. While a run is on, files can be added, but clearing,
 * removing and choosing are refused. The parts share m_inputs, so it is updated before any of them
 * is told.
 */
#include "app/compress/CompressViewModel.h"

#include "app/compress/FileChoosers.h"
#include "app/compress/NotificationAccess.h"
#include "app/notify/Notifier.h"
#include "app/shell/FileRevealer.h"
#include "automation/OpenWithHandler.h"
#include "engine/JobQueue.h"
#include "platform/DesktopServices.h"
#include "settings/Preferences.h"

#include <QGuiApplication>
#include <QPointer>
#include <QRandomGenerator>

using namespace Qt::Literals::StringLiterals;

namespace {

// Fills only the members left empty, so a caller can replace one and keep the rest. `probe` is
// passed on as it is, because MediaChecks supplies its own when given none.
CompressViewModel::Collaborators withDefaults(CompressViewModel::Collaborators with,
                                              QObject* context) {
    if (!with.runner)
        with.runner = &JobQueue::mainWindow();
    if (!with.schedule)
        with.schedule = timerScheduler(context);
    if (!with.post)
        with.post = [](const FinishNotification& n) {
            Notifier::shared().post(n.identifier, n.title, n.body, n.fileURLs);
        };
    if (!with.requestNotifications)
        with.requestNotifications = &NotificationAccess::request;
    if (!with.isAltHeld)
        with.isAltHeld = [] {
            return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
        };
    if (!with.randomOneInTen)
        with.randomOneInTen = [] {
            return int(QRandomGenerator::global()->bounded(10));
        };
    if (!with.chooseFiles)
        with.chooseFiles = &FileChoosers::chooseInputs;
    if (!with.chooseFolder)
        with.chooseFolder = &FileChoosers::chooseOutputFolder;
    if (!with.reveal)
        with.reveal = &FileRevealer::reveal;
    if (!with.openUrl)
        with.openUrl = [](const QUrl& url) {
            DesktopServices::workspace().openUrl(url);
        };
    return with;
}

} // namespace

CompressViewModel::CompressViewModel(QObject* parent)
    : CompressViewModel(Collaborators(), parent) {}

// Members are built in the order the header declares them, which this list relies on: m_with comes
// first because the others take their functions from it, and m_run last because it is handed the
// other parts. The isRunning lambda given to m_options refers to m_run before it exists, so it
// must not be called during construction.
CompressViewModel::CompressViewModel(Collaborators with, QObject* parent)
    : QObject(parent), m_with(withDefaults(std::move(with), this)),
      m_trimRanges([this](const QUrl& url) { return m_inputs.urls.contains(url); }),
      m_options({[this] { return m_run.isRunning(); }, m_with.probe, m_with.chooseFolder}),
      m_banners(
          {m_with.schedule, m_with.requestNotifications, m_with.randomOneInTen, m_with.openUrl}),
      m_run({*m_with.runner, m_inputs, m_options, m_trimRanges, m_banners},
            {m_with.post, m_with.reveal}) {}

CompressViewModel::~CompressViewModel() = default;

void CompressViewModel::setInputs(const QList<QUrl>& urls) {
    applyInputs(InputSetting::form(urls));
}

// The order matters: m_inputs is stored first because the trim ranges' lambda looks URLs up in it
// and the options are set from it. The signal goes out last, so bindings that read back find all
// parts already updated.
void CompressViewModel::applyInputs(const InputSet& inputs) {
    m_inputs = inputs;
    m_inputList.setFiles(m_inputs.files);
    m_run.inputsSet();
    m_trimRanges.clear();
    m_banners.inputsSet();
    m_options.setInputs(m_inputs);
    emit inputsChanged();
}

void CompressViewModel::receiveFiles(const QList<QUrl>& urls, bool altHeld) {
    if (m_run.isRunning()) {
        // form() expands folders before the comparison, so files inside a dropped folder are
        // matched one by one against those already listed. With a and b listed and b and c added,
        // combined is a, b, c and fresh is what follows the first two: c.
        const InputSet added = InputSetting::form(urls);
        const QList<QUrl> combined = InputSetting::appended(m_inputs.urls, added.urls);
        const QList<QUrl> fresh = combined.mid(m_inputs.urls.size());
        // The grid lists them too; the run goes on, so nothing is reset.
        const InputSet shown = InputSetting::form(combined);
        m_inputs.urls = shown.urls;
        m_inputs.files = shown.files;
        // The kind flags are only ever switched on here, so a kind present when the run began
        // stays present until the inputs are next set.
        m_inputs.hasImageInput = m_inputs.hasImageInput || shown.hasImageInput;
        m_inputs.hasVideoInput = m_inputs.hasVideoInput || shown.hasVideoInput;
        m_inputs.hasGifInput = m_inputs.hasGifInput || shown.hasGifInput;
        m_run.join(fresh);
        m_inputList.setFiles(m_inputs.files);
        emit inputsChanged();
        return;
    }
    // Either condition is enough: Alt appends whatever the preference says. Both branches set the
    // whole list anew, unlike the branch for a running run.
    if (altHeld || prefs::onDropBehavior.read() == OnDropBehavior::append)
        setInputs(InputSetting::appended(m_inputs.urls, urls));
    else
        setInputs(urls);
}

void CompressViewModel::dropFiles(const QList<QUrl>& urls) {
    QList<QUrl> files;
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            files.append(url);
    // A drop without local files, such as a web link, ends here; passed on, it could replace the
    // inputs with an empty set.
    if (!files.isEmpty())
        receiveFiles(files, m_with.isAltHeld());
}

void CompressViewModel::openFileChooser() {
    QPointer<CompressViewModel> self(this);
    m_with.chooseFiles([self](const QList<QUrl>& urls) {
        // The answer comes after this method has returned, so the view-model may be gone or a run
        // may have started by then; both are checked now, not when the panel opens. An empty
        // answer means cancelled and keeps the current inputs.
        if (self && !urls.isEmpty() && !self->m_run.isRunning())
            self->setInputs(urls);
    });
}

void CompressViewModel::clear() {
    if (m_run.isRunning())
        return;
    m_inputs = {};
    m_inputList.setFiles({});
    m_run.inputsCleared();
    m_options.inputsCleared();
    emit inputsChanged();
}

void CompressViewModel::removeInput(const QString& path) {
    if (m_run.isRunning())
        return;
    QList<QUrl> urls = m_inputs.urls;
    urls.removeAll(QUrl::fromLocalFile(path));
    // The remaining files are applied as a new set, so the other parts are told just as they are
    // when files come in.
    setInputs(urls);
}

void CompressViewModel::viewShown() {
    QPointer<CompressViewModel> self(this);
    // The handler sits in a shared object that can outlive this one, hence the QPointer. Passing
    // false for Alt leaves the preference alone to decide between appending and replacing.
    OpenWithHandler::shared().setPasteHandler([self](const QList<QUrl>& urls) {
        if (self && !urls.isEmpty())
            self->receiveFiles(urls, false);
    });
}

void CompressViewModel::refreshPreferences() {
    emit inputsChanged();
    emit m_options.changed();
    emit m_run.changed();
}

QString CompressViewModel::inputHeader() const {
    // An empty set takes the plural form too and reads "Input files (0)".
    if (m_inputs.urls.size() == 1)
        return tr("Input file");
    return tr("Input files (%1)").arg(m_inputs.urls.size());
}

QString CompressViewModel::removeInputLabel() const {
    return m_inputs.urls.size() > 1 ? tr("Remove input files") : tr("Remove input file");
}

bool CompressViewModel::showsThumbnails() const {
    // The limit itself still shows thumbnails: with a limit of 50, 50 files have them and 51 do
    // not.
    return m_inputs.urls.size() <= prefs::thumbnailPreviewLimit.read();
}

QString CompressViewModel::thumbnailLimitText() const {
    return tr("Thumbnails are not shown for more than %1 files")
        .arg(prefs::thumbnailPreviewLimit.read());
}

// The file count is tested before the width, so two inputs give 2 columns even at width 1200. Both
// width limits are inclusive: with five inputs, 600 gives 2, 1000 gives 3 and anything wider gives
// 4.
int CompressViewModel::columnCount(int inputCount, double gridWidth) {
    if (inputCount <= 1)
        return 1;
    if (inputCount == 2 || gridWidth <= 600)
        return 2;
    if (gridWidth <= 1000)
        return 3;
    return 4; // from 1400 on the count stays where it was
}

QString CompressViewModel::pinHelpText(bool pinned) {
    return pinned ? tr("Pin window on top: On") : tr("Pin window on top: Off");
}
