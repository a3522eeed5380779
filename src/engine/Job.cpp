#include "engine/Job.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

// The later members read m_jobSpec because the parameter has been moved from by then. This relies
// on m_jobSpec being declared first in the class, as members are initialized in declaration order.
Job::Job(JobSpec jobSpec, JobSetUp setUp)
    : m_jobSpec(std::move(jobSpec)), m_outputType(m_jobSpec.outputType),
      m_inputFileURL(m_jobSpec.input), m_outputFileURL(m_jobSpec.firstFreeOutput),
      m_notes(m_jobSpec.notes) {
    const QString folder = QFileInfo(m_jobSpec.firstFreeOutput.toLocalFile()).absolutePath();
    if (setUp == JobSetUp::full && !m_jobSpec.outputProblem && !QFileInfo::exists(folder))
        QDir().mkpath(folder); // a failure shows when the route cannot write its result
}

// Reads the clock for every job it makes; a batch that must share one moment builds its
// specifications itself and uses the other constructor.
Job::Job(const QUrl& inputFileURL, const OutputType& outputType, OutputFolder outputFolder,
         const QString& customOutputFolder, const QString& outputFileNameFormat,
         bool removeInputFile, JobSetUp setUp)
    : Job(JobSpec::make(inputFileURL, outputType, outputFolder, customOutputFolder,
                        outputFileNameFormat, removeInputFile, QDateTime::currentDateTime()),
          setUp) {}

OutputType Job::outputType() const {
    QMutexLocker lock(&m_mutex);
    return m_outputType;
}
void Job::setOutputType(const OutputType& type) {
    QMutexLocker lock(&m_mutex);
    m_outputType = type;
}
// Copies all four values under one lock, so a command cannot pair the input of one moment with the
// output or type of another.
CommandTarget Job::commandTarget() const {
    QMutexLocker lock(&m_mutex);
    return {m_inputFileURL.toLocalFile(), m_outputFileURL.toLocalFile(), m_outputType,
            m_inputFacts};
}
void Job::setInputFacts(const MediaInfo& facts) {
    QMutexLocker lock(&m_mutex);
    m_inputFacts = facts;
}
QUrl Job::inputFileURL() const {
    QMutexLocker lock(&m_mutex);
    return m_inputFileURL;
}
void Job::setInputFileURL(const QUrl& url) {
    QMutexLocker lock(&m_mutex);
    m_inputFileURL = url;
}
QUrl Job::outputFileURL() const {
    QMutexLocker lock(&m_mutex);
    return m_outputFileURL;
}
void Job::setOutputFileURL(const QUrl& url) {
    QMutexLocker lock(&m_mutex);
    m_outputFileURL = url;
}
std::optional<QString> Job::error() const {
    QMutexLocker lock(&m_mutex);
    return m_error;
}
void Job::setError(const std::optional<QString>& error) {
    QMutexLocker lock(&m_mutex);
    m_error = error;
}
double Job::totalTime() const {
    QMutexLocker lock(&m_mutex);
    return m_totalTime;
}
void Job::setTotalTime(double seconds) {
    QMutexLocker lock(&m_mutex);
    m_totalTime = seconds;
}
QString Job::status() const {
    QMutexLocker lock(&m_mutex);
    return m_status;
}
void Job::setStatus(const QString& status) {
    QMutexLocker lock(&m_mutex);
    m_status = status;
}
bool Job::inputChangedWhileRunning() const {
    QMutexLocker lock(&m_mutex);
    return m_inputChangedWhileRunning;
}
void Job::setInputChangedWhileRunning() {
    QMutexLocker lock(&m_mutex);
    m_inputChangedWhileRunning = true;
}
double Job::progress() const {
    QMutexLocker lock(&m_mutex);
    return m_progress;
}
// Stored without a range check: JobQueue::publishProgress clamps the fraction before it gets here.
void Job::setProgress(double fraction) {
    QMutexLocker lock(&m_mutex);
    m_progress = fraction;
}
std::optional<QUrl> Job::tmpInputFileURL() const {
    QMutexLocker lock(&m_mutex);
    return m_tmpInputFileURL;
}
QUrl Job::userInputURL() const {
    QMutexLocker lock(&m_mutex);
    return m_tmpInputFileURL.value_or(m_inputFileURL);
}
void Job::useStandIn(const QString& standInPath) {
    QMutexLocker lock(&m_mutex);
    if (m_tmpInputFileURL)
        return;
    m_tmpInputFileURL = m_inputFileURL;
    m_inputFileURL = QUrl::fromLocalFile(standInPath);
}
std::optional<QString> Job::takeStandIn() {
    QMutexLocker lock(&m_mutex);
    // The comparison makes a second call return nothing; without it, the user's own file would be
    // handed back for deletion.
    if (!m_tmpInputFileURL || m_inputFileURL == *m_tmpInputFileURL)
        return std::nullopt;
    const QString standIn = m_inputFileURL.toLocalFile();
    m_inputFileURL = *m_tmpInputFileURL;
    return standIn;
}
std::optional<FileStamp> Job::inputIdentity() const {
    QMutexLocker lock(&m_mutex);
    return m_inputIdentity;
}
void Job::setInputIdentity(const std::optional<FileStamp>& identity) {
    QMutexLocker lock(&m_mutex);
    m_inputIdentity = identity;
}
QStringList Job::notes() const {
    QMutexLocker lock(&m_mutex);
    return m_notes;
}
void Job::addNote(const QString& note) {
    QMutexLocker lock(&m_mutex);
    // Notes that came with the specification count too, so a repeated text keeps its first place.
    if (!m_notes.contains(note))
        m_notes.append(note);
}
