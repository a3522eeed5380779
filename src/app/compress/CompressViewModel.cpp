#include "app/compress/CompressViewModel.h"

#include "app/compress/FileChoosers.h"
#include "app/compress/NotificationAccess.h"
#include "app/notify/Notifier.h"
#include "app/shell/FileRevealer.h"
#include "automation/OpenWithHandler.h"
#include "engine/JobFactory.h"
#include "engine/JobQueue.h"
#include "platform/DesktopServices.h"
#include "settings/OptionSources.h"
#include "settings/PreferenceStore.h"
#include "settings/Preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>

using namespace Qt::Literals::StringLiterals;

namespace {

// The review page the invitation leads to; none is known, so the invitation stays hidden.
const Preference<QString> reviewPageURL{"reviewPageURL", {}};

const QList<VideoQuality> standardQualities{VideoQuality::Kind::highest, VideoQuality::Kind::high,
                                            VideoQuality::Kind::good, VideoQuality::Kind::medium,
                                            VideoQuality::Kind::acceptable};
const QList<VideoQuality> transparentQualities{
    VideoQuality::Kind::highest, VideoQuality::Kind::ultraHD, VideoQuality::Kind::fullHD};

template <typename E> QVariantList choiceList() {
    QVariantList list;
    for (const auto& c : EnumTable<E>::cases)
        list.append(QVariantMap{{u"value"_s, QString::fromUtf16(c.raw)},
                                {u"label"_s, QString::fromUtf16(c.label)}});
    return list;
}

QVariantList qualityList(const QList<VideoQuality>& qualities) {
    QVariantList list;
    for (const VideoQuality& quality : qualities)
        list.append(QVariantMap{{u"value"_s, quality.rawValue()}, {u"label"_s, quality.label()}});
    return list;
}

std::optional<VideoQuality> qualityFromText(const QString& text) {
    for (const VideoQuality& quality : standardQualities + transparentQualities)
        if (quality.rawValue() == text)
            return quality;
    return VideoQuality::parse(text);
}

// Writes one option from its raw text; false when the key or the value is unknown.
template <typename E> bool writeRaw(const Preference<E>& preference, const QString& raw) {
    const auto value = parseRaw<E>(raw);
    if (value)
        preference.write(*value);
    return value.has_value();
}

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

CompressViewModel::CompressViewModel(Collaborators with, QObject* parent)
    : QObject(parent), m_with(withDefaults(std::move(with), this)), m_runner(*m_with.runner),
      m_checks(m_with.probe) {
    connect(&m_checks, &MediaChecks::checked, this, &CompressViewModel::applyMediaFacts);
    connect(&m_runner, &JobQueue::isRunningChanged, this, [this] {
        emit stateChanged();
        emit progressChanged();
    });
    connect(&m_runner, &JobQueue::jobsChanged, this, &CompressViewModel::progressChanged);
    connect(&m_runner, &JobQueue::currentIndexChanged, this, &CompressViewModel::progressChanged);
    connect(&m_runner, &JobQueue::overallProgressChanged, this,
            &CompressViewModel::progressChanged);
    connect(&m_runner, &JobQueue::currentProgressChanged, this,
            &CompressViewModel::progressChanged);
    connect(&m_runner, &JobQueue::runFinished, this, [this](const QList<JobPtr>& jobs) {
        if (std::exchange(m_awaitingRun, false))
            finish(jobs);
    });
}

CompressViewModel::~CompressViewModel() = default;

// ---- Inputs

void CompressViewModel::setInputs(const QList<QUrl>& urls) {
    applyInputs(InputSetting::form(urls));
}

void CompressViewModel::applyInputs(const InputSet& inputs) {
    m_inputs = inputs;
    rebuildRows();
    if (!m_runner.isRunning())
        m_runner.clearJobs();
    m_finishedJobs.clear();
    m_startTimes.clear();
    m_endTimes.clear();
    m_errorMessage.reset();
    m_timeTaken.reset();
    m_reducedSizeString.reset();
    m_notificationErrorMessage.reset();
    m_hasAudio = false;
    m_showPreserveTransparency = false;
    m_shouldPreserveTransparency = false;
    m_shouldShowProductHuntLink = false;
    if (m_inputs.isInputWebM)
        prefs::outputFormat.write(VideoFormat::same);
    if (m_inputs.hasVideoInput)
        m_checks.start(m_inputs.files);
    else
        m_checks.cancel();
    emit inputsChanged();
    emit stateChanged();
}

void CompressViewModel::rebuildRows() {
    m_inputRows.clear();
    m_inputRows.reserve(m_inputs.files.size());
    for (const InputFile& file : std::as_const(m_inputs.files))
        m_inputRows.append(
            QVariantMap{{u"path"_s, file.url.toLocalFile()},
                        {u"name"_s, file.url.fileName()},
                        {u"extension"_s, file.extensionLabel()},
                        {u"isVideo"_s, file.fileType.kind() == FileType::Kind::video}});
}

void CompressViewModel::receiveFiles(const QList<QUrl>& urls, bool altHeld) {
    if (m_runner.isRunning()) {
        const InputSet added = InputSetting::form(urls);
        const QList<QUrl> combined = InputSetting::appended(m_inputs.urls, added.urls);
        const QList<QUrl> fresh = combined.mid(m_inputs.urls.size());
        m_runner.addJobs(buildJobs(fresh));
        // The grid lists them too; the run goes on, so nothing is reset.
        const InputSet shown = InputSetting::form(combined);
        m_inputs.urls = shown.urls;
        m_inputs.files = shown.files;
        m_inputs.hasImageInput = m_inputs.hasImageInput || shown.hasImageInput;
        m_inputs.hasVideoInput = m_inputs.hasVideoInput || shown.hasVideoInput;
        m_inputs.hasGifInput = m_inputs.hasGifInput || shown.hasGifInput;
        rebuildRows();
        emit inputsChanged();
        emit stateChanged();
        return;
    }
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
    if (!files.isEmpty())
        receiveFiles(files, m_with.isAltHeld());
}

void CompressViewModel::openFileChooser() {
    QPointer<CompressViewModel> self(this);
    m_with.chooseFiles([self](const QList<QUrl>& urls) {
        if (self && !urls.isEmpty() && !self->isRunning())
            self->setInputs(urls);
    });
}

void CompressViewModel::clear() {
    if (isRunning())
        return;
    m_inputs = {};
    m_inputRows.clear();
    m_runner.clearJobs();
    m_finishedJobs.clear();
    m_checks.cancel();
    emit inputsChanged();
    emit stateChanged();
}

void CompressViewModel::removeInput(const QString& path) {
    if (isRunning())
        return;
    QList<QUrl> urls = m_inputs.urls;
    urls.removeAll(QUrl::fromLocalFile(path));
    setInputs(urls);
}

void CompressViewModel::viewShown() {
    QPointer<CompressViewModel> self(this);
    OpenWithHandler::shared().setPasteHandler([self](const QList<QUrl>& urls) {
        if (self && !urls.isEmpty())
            self->receiveFiles(urls, false);
    });
}

QString CompressViewModel::inputHeader() const {
    if (m_inputs.urls.size() == 1)
        return u"Input file"_s;
    return u"Input files ("_s + QString::number(m_inputs.urls.size()) + u")"_s;
}

bool CompressViewModel::showsThumbnails() const {
    return m_inputs.urls.size() <= prefs::thumbnailPreviewLimit.read();
}

QString CompressViewModel::thumbnailLimitText() const {
    return u"Thumbnails are not shown for more than "_s +
           QString::number(prefs::thumbnailPreviewLimit.read()) + u" files"_s;
}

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
    return pinned ? u"Pin window on top: On"_s : u"Pin window on top: Off"_s;
}

QVariantList CompressViewModel::trimRange(const QString& path) const {
    const QUrl url = QUrl::fromLocalFile(path);
    const auto start = m_startTimes.constFind(url);
    const auto end = m_endTimes.constFind(url);
    if (start == m_startTimes.cend() || end == m_endTimes.cend())
        return {};
    return {start->seconds(), end->seconds()};
}

void CompressViewModel::setTrimRange(const QString& path, double startSeconds, double endSeconds) {
    const QUrl url = QUrl::fromLocalFile(path);
    if (!m_inputs.urls.contains(url) || startSeconds < 0 || endSeconds <= startSeconds)
        return;
    m_startTimes.insert(url, MediaTime::fromSeconds(startSeconds));
    m_endTimes.insert(url, MediaTime::fromSeconds(endSeconds));
}

// ---- Options

VideoQuality CompressViewModel::currentVideoQuality() {
    if (const auto stored = PreferenceStore::value(prefs::videoQuality.keyString()))
        if (const auto quality = qualityFromText(stored->toString()))
            return *quality;
    return prefs::videoQuality.read();
}

QList<VideoQuality> CompressViewModel::offeredVideoQualities() const {
    if (m_showPreserveTransparency && m_shouldPreserveTransparency &&
        prefs::outputFormat.read() != VideoFormat::webm)
        return transparentQualities;
    return standardQualities;
}

QVariantMap CompressViewModel::options() const {
    return {
        {u"outputFormat"_s, rawValue(prefs::outputFormat.read())},
        {u"videoQuality"_s, currentVideoQuality().rawValue()},
        {u"videoDimension"_s, rawValue(prefs::videoDimension.read())},
        {u"removeAudio"_s, prefs::removeAudio.read()},
        {u"imageQuality"_s, rawValue(prefs::imageQuality.read())},
        {u"outputImageFormat"_s, rawValue(prefs::outputImageFormat.read())},
        {u"imageDimension"_s, rawValue(prefs::imageDimension.read())},
        {u"gifQuality"_s, prefs::gifQuality.read().rawValue()},
        {u"gifDimension"_s, rawValue(prefs::gifDimension.read())},
        {u"videoGifQuality"_s, prefs::videoGifQuality.read().rawValue()},
        {u"videoGifDimension"_s, rawValue(prefs::videoGifDimension.read())},
        {u"outputFolder"_s, rawValue(prefs::outputFolder.read())},
        {u"customOutputFolder"_s, prefs::customOutputFolder.read()},
        {u"removeFileAfterCompress"_s, prefs::removeFileAfterCompress.read()},
        {u"targetSize"_s, m_targetSize.value(prefs::targetSize.read())},
        {u"customTargetSize"_s, m_targetSize.customText(prefs::targetSize.read())},
    };
}

QVariantMap CompressViewModel::choices() const {
    return {
        {u"outputFormat"_s, choiceList<VideoFormat>()},
        {u"videoQuality"_s, qualityList(offeredVideoQualities())},
        {u"videoDimension"_s, choiceList<VideoDimension>()},
        {u"imageQuality"_s, choiceList<ImageQuality>()},
        {u"outputImageFormat"_s, choiceList<ImageFormat>()},
        {u"imageDimension"_s, choiceList<ImageDimension>()},
        {u"gifQuality"_s, qualityList(standardQualities)},
        {u"gifDimension"_s, choiceList<GifDimension>()},
        {u"videoGifQuality"_s, qualityList(standardQualities)},
        {u"videoGifDimension"_s, choiceList<GifDimension>()},
        {u"outputFolder"_s, choiceList<OutputFolder>()},
        {u"targetSize"_s, TargetSizeChoice::choices()},
    };
}

void CompressViewModel::setOption(const QString& key, const QVariant& value) {
    if (isRunning())
        return;
    const QString raw = value.toString();
    if (key == u"outputFormat") {
        if (m_inputs.isInputWebM || !writeRaw(prefs::outputFormat, raw))
            return;
        if (prefs::outputFormat.read() == VideoFormat::webm && m_showPreserveTransparency)
            setShouldPreserveTransparency(true);
    } else if (key == u"videoQuality") {
        const auto quality = qualityFromText(raw);
        if (!quality || !offeredVideoQualities().contains(*quality))
            return;
        prefs::videoQuality.write(*quality);
    } else if (key == u"gifQuality" || key == u"videoGifQuality") {
        const auto quality = qualityFromText(raw);
        if (!quality || !standardQualities.contains(*quality))
            return;
        (key == u"gifQuality" ? prefs::gifQuality : prefs::videoGifQuality).write(*quality);
    } else if (key == u"removeAudio") {
        if (m_shouldPreserveTransparency)
            return;
        prefs::removeAudio.write(value.toBool());
    } else if (key == u"removeFileAfterCompress") {
        prefs::removeFileAfterCompress.write(value.toBool());
    } else if (key == u"videoDimension") {
        writeRaw(prefs::videoDimension, raw);
    } else if (key == u"imageQuality") {
        writeRaw(prefs::imageQuality, raw);
    } else if (key == u"outputImageFormat") {
        writeRaw(prefs::outputImageFormat, raw);
    } else if (key == u"imageDimension") {
        writeRaw(prefs::imageDimension, raw);
    } else if (key == u"gifDimension") {
        writeRaw(prefs::gifDimension, raw);
    } else if (key == u"videoGifDimension") {
        writeRaw(prefs::videoGifDimension, raw);
    } else if (key == u"targetSize") {
        m_targetSizeProblem.clear();
        if (const auto size = m_targetSize.pick(raw))
            prefs::targetSize.write(*size);
    } else if (key == u"outputFolder") {
        if (!writeRaw(prefs::outputFolder, raw))
            return;
        if (prefs::outputFolder.read() == OutputFolder::custom &&
            prefs::customOutputFolder.read().isEmpty())
            openFolderChooser();
    } else {
        return;
    }
    emit stateChanged();
}

void CompressViewModel::setCustomTargetSize(const QString& text) {
    if (isRunning())
        return;
    const auto typed = m_targetSize.typed(text);
    if (const auto* size = std::get_if<TargetSize>(&typed)) {
        prefs::targetSize.write(*size);
        m_targetSizeProblem.clear();
    } else {
        m_targetSizeProblem = std::get<QString>(typed);
    }
    emit stateChanged();
}

void CompressViewModel::changeOutputFolder() {
    if (!isRunning())
        openFolderChooser();
}

void CompressViewModel::openFolderChooser() {
    QPointer<CompressViewModel> self(this);
    m_with.chooseFolder([self](const QString& folder) {
        if (!self)
            return;
        if (!folder.isEmpty())
            prefs::customOutputFolder.write(QDir::cleanPath(folder));
        if (prefs::customOutputFolder.read().isEmpty())
            prefs::outputFolder.write(OutputFolder::same);
        emit self->stateChanged();
    });
}

QString CompressViewModel::outputFolderText() const {
    const QString folder = prefs::customOutputFolder.read();
    const QString home = QDir::homePath();
    if (folder == home)
        return u"~/"_s;
    if (folder.startsWith(home + u'/'))
        return u"~/"_s + folder.mid(home.size() + 1);
    return folder;
}

QString CompressViewModel::removeInputLabel() const {
    return m_inputs.urls.size() > 1 ? u"Remove input files"_s : u"Remove input file"_s;
}

void CompressViewModel::setShouldPreserveTransparency(bool preserve) {
    if (isRunning() || preserve == m_shouldPreserveTransparency)
        return;
    m_shouldPreserveTransparency = preserve;
    if (preserve)
        applyPreserveConsequences();
    emit stateChanged();
}

void CompressViewModel::applyPreserveConsequences() {
    if (!offeredVideoQualities().contains(currentVideoQuality()))
        prefs::videoQuality.write(VideoQuality::Kind::highest);
    prefs::removeAudio.write(false);
}

void CompressViewModel::setFpsValue(double fps) {
    const double whole = std::clamp(std::round(fps), 10.0, 50.0);
    if (whole == m_fpsValue || isRunning())
        return;
    m_fpsValue = whole;
    emit stateChanged();
}

void CompressViewModel::applyMediaFacts(bool hasAudio, bool hasTransparency) {
    m_hasAudio = hasAudio;
    m_showPreserveTransparency = hasTransparency;
    if (hasTransparency && prefs::outputFormat.read() == VideoFormat::webm) {
        m_shouldPreserveTransparency = true;
        applyPreserveConsequences();
    } else if (!hasTransparency) {
        m_shouldPreserveTransparency = false;
    }
    emit stateChanged();
}

// ---- The run

bool CompressViewModel::isRunning() const {
    return m_runner.isRunning();
}

bool CompressViewModel::convertsToGif() const {
    return prefs::outputFormat.read() == VideoFormat::gif;
}

QList<JobPtr> CompressViewModel::buildJobs(const QList<QUrl>& urls) const {
    OptionSet options = OptionSources::mainWindow();
    options.videoQuality = currentVideoQuality();
    options.hasAudio = m_hasAudio;
    options.fps = int(m_fpsValue);
    options.preserveTransparency = m_shouldPreserveTransparency && m_showPreserveTransparency;
    options.startTimes = m_startTimes;
    options.endTimes = m_endTimes;
    return JobFactory::makeJobs(urls, options);
}

QString CompressViewModel::compressButtonText() const {
    const bool converts = m_inputs.hasVideoInput && !m_inputs.hasImageInput && convertsToGif();
    QString text = converts ? u"Convert"_s : u"Compress"_s;
    if (m_inputs.urls.size() > 1)
        text += u' ' + QString::number(m_inputs.urls.size()) + u" files"_s;
    return text;
}

double CompressViewModel::runProgress() const {
    return m_runner.overallProgress();
}

QString CompressViewModel::runningText() const {
    if (!isRunning())
        return {};
    QString text = u"Compressing"_s;
    const qsizetype count = m_runner.jobs().size();
    // Side by side, the files done and the overall share; the rows show each job's own.
    if (m_runner.slotCount() > 1 && count > 1)
        return text + u' ' + QString::number(count) + u" files, "_s +
               QString::number(m_runner.finishedCount()) + u" done "_s +
               QString::number(int(m_runner.overallProgress() * 100)) + u'%';
    if (const auto index = m_runner.currentIndex(); index && count > 1)
        text += u' ' + QString::number(*index) + u'/' + QString::number(count) + u" files"_s;
    text += u' ' + QString::number(int(m_runner.currentProgress() * 100)) + u'%';
    return text;
}

void CompressViewModel::compress() {
    if (isRunning() || m_inputs.urls.isEmpty())
        return;
    m_errorMessage.reset();
    const QList<JobPtr> jobs = buildJobs(m_inputs.urls);
    m_runner.clearJobs();
    m_runner.addJobs(jobs);
    m_finishedJobs.clear();
    if (!prefs::notifyWhenFinish.read()) {
        const quint64 token = ++m_reminderToken;
        QPointer<CompressViewModel> self(this);
        m_with.schedule(reminderDelayMs, [self, token] {
            if (!self || token != self->m_reminderToken)
                return;
            if (!prefs::notifyWhenFinish.read() && self->isRunning()) {
                self->m_showGetNotificationReminder = true;
                emit self->stateChanged();
            }
        });
    }
    m_startDate = QDateTime::currentDateTime();
    m_awaitingRun = m_runner.run();
    if (!m_awaitingRun)
        cancelReminder();
    emit stateChanged();
}

void CompressViewModel::cancelReminder() {
    ++m_reminderToken;
    m_showGetNotificationReminder = false;
}

void CompressViewModel::finish(const QList<JobPtr>& jobs) {
    cancelReminder();
    m_finishedJobs = jobs;
    const RunReport report = RunReport::of(jobs, convertsToGif(), prefs::notifyWhenFinish.read());
    m_timeTaken = report.timeTaken;
    m_shouldShowProductHuntLink = !prefs::didOpenProductHuntLink.read() &&
                                  !reviewPageURL.read().isEmpty() && m_with.randomOneInTen() == 4;
    m_errorMessage = report.errorMessage;
    m_reducedSizeString = report.reducedSizeString;
    if (report.notification)
        m_with.post(*report.notification);
    emit stateChanged();
    emit progressChanged();
}

bool CompressViewModel::hasResults() const {
    return !isRunning() && !m_finishedJobs.isEmpty();
}

QString CompressViewModel::resultHeader() const {
    if (m_finishedJobs.size() == 1)
        return u"Output file"_s;
    return u"Output files ("_s + QString::number(m_finishedJobs.size()) + u")"_s;
}

QVariantList CompressViewModel::resultRows() const {
    QVariantList rows;
    for (const JobPtr& job : m_finishedJobs) {
        const auto error = job->error();
        const QString output = job->outputFileURL().toLocalFile();
        rows.append(QVariantMap{
            {u"name"_s, error ? job->userInputURL().fileName() : QFileInfo(output).fileName()},
            {u"path"_s, output},
            {u"failed"_s, error.has_value()},
            {u"error"_s, m_errorMessage ? QString() : error.value_or(QString())},
            {u"exists"_s, !error && QFileInfo(output).isFile()}});
    }
    return rows;
}

bool CompressViewModel::hasOutputs() const {
    return std::any_of(m_finishedJobs.cbegin(), m_finishedJobs.cend(), [](const JobPtr& job) {
        return !job->error() && QFileInfo(job->outputFileURL().toLocalFile()).isFile();
    });
}

void CompressViewModel::showOutputsInFileManager() {
    QList<QUrl> outputs;
    for (const JobPtr& job : std::as_const(m_finishedJobs))
        if (!job->error() && QFileInfo(job->outputFileURL().toLocalFile()).isFile())
            outputs.append(job->outputFileURL());
    if (!outputs.isEmpty())
        m_with.reveal(outputs);
}

void CompressViewModel::showOutputInFileManager(const QString& path) {
    if (QFileInfo(path).isFile())
        m_with.reveal({QUrl::fromLocalFile(path)});
}

// ---- Banners

void CompressViewModel::notifyMe() {
    QPointer<CompressViewModel> self(this);
    m_with.requestNotifications([self](const std::optional<QString>& error) {
        if (!self)
            return;
        if (error) {
            self->m_notificationErrorMessage =
                *error + u". Please check your notification settings"_s;
        } else {
            self->m_notificationErrorMessage.reset();
            self->m_showGetNotificationReminder = false;
            prefs::notifyWhenFinish.write(true);
        }
        emit self->stateChanged();
    });
}

void CompressViewModel::closeReminder() {
    m_showGetNotificationReminder = false;
    emit stateChanged();
}

bool CompressViewModel::canOpenNotificationSettings() const {
    return NotificationAccess::settingsCommand().has_value();
}

void CompressViewModel::openNotificationSettings() {
    NotificationAccess::openSettings();
}

void CompressViewModel::openReviewPage() {
    const QUrl page(reviewPageURL.read());
    // Only a web page: the setting is text anyone could have put a command-like URL in.
    if (!page.isValid() || (page.scheme() != u"https" && page.scheme() != u"http"))
        return;
    m_with.openUrl(page);
    prefs::didOpenProductHuntLink.write(true);
    m_shouldShowProductHuntLink = false;
    emit stateChanged();
}
