/*
 * Keeps two text fields as drafts, the file-name format and the thumbnail limit, while the other
 * settings go straight to the preferences through store(). load() fills both drafts from the
 * stored values; updateFormat() and submitThumbnailLimit() write them back, the latter after
 * validation. The name examples are computed from the draft and the injected clock, so
 * formatChanged announces edits, stored changes and clock ticks alike. Two alert flags share
 * alertsChanged and stay set until their dismiss method is called.
 */
#include "app/settings/FileManagementSettings.h"

#include "app/settings/ChoiceList.h"
#include "engine/Job.h"
#include "settings/Preferences.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

FileManagementSettings::FileManagementSettings(Clock now, QObject* parent)
    : SettingsPage(parent), m_now(std::move(now)) {
    // Without a given clock the system time is used; a given one makes the examples predictable.
    if (!m_now)
        m_now = &QDateTime::currentDateTime;
    // A stored format changed elsewhere keeps "Update" honest.
    connect(this, &SettingsPage::changed, this, &FileManagementSettings::formatChanged);
    // Fills the drafts at once, so the getters are meaningful before the screen first calls
    // load().
    load();
}

bool FileManagementSettings::removeFileAfterCompress() const {
    return prefs::removeFileAfterCompress.read();
}

// The warning does not hold the setting back: the value is stored whether or not the warning is
// up. The "should show" preference is cleared before the alert is raised, so a later switch-on
// stays silent, and switching off never warns.
void FileManagementSettings::setRemoveFileAfterCompress(bool on) {
    if (on && prefs::shouldShowRemoveFileWarning.read()) {
        prefs::shouldShowRemoveFileWarning.write(false);
        m_removeWarningShown = true;
        emit alertsChanged();
    }
    store(prefs::removeFileAfterCompress, on);
}

void FileManagementSettings::dismissRemoveWarning() {
    m_removeWarningShown = false;
    emit alertsChanged();
}

bool FileManagementSettings::copyOutputFilesToClipboard() const {
    return prefs::copyOutputFilesToClipboard.read();
}

void FileManagementSettings::setCopyOutputFilesToClipboard(bool on) {
    store(prefs::copyOutputFilesToClipboard, on);
}

// Changes the draft only. The equality check spares listeners a signal when the field writes back
// the text it was just given.
void FileManagementSettings::setPendingFormat(const QString& format) {
    if (format == m_pendingFormat)
        return;
    m_pendingFormat = format;
    emit formatChanged();
}

// Compares with the stored format on each call, so typing a change and then undoing it makes this
// false again.
bool FileManagementSettings::canUpdateFormat() const {
    return m_pendingFormat != prefs::outputFileNameFormat.read();
}

// Storing raises changed, which the constructor forwards to formatChanged, so canUpdateFormat() is
// read again.
void FileManagementSettings::updateFormat() {
    store(prefs::outputFileNameFormat, m_pendingFormat);
}

// Discards edits that were not submitted in either field.
void FileManagementSettings::load() {
    m_pendingFormat = prefs::outputFileNameFormat.read();
    m_thumbnailLimitText = QString::number(prefs::thumbnailPreviewLimit.read());
    emit formatChanged();
    emit thumbnailLimitTextChanged();
}

QString FileManagementSettings::formatPlaceholder() {
    return QCoreApplication::translate("FileManagementSettings", "None: the input's name");
}

QString FileManagementSettings::variablesText() const {
    return QCoreApplication::translate(
        "FileManagementSettings",
        "Available variables:\n"
        "{timestamp} - Current unix timestamp\n"
        "{datetime} - Current date and time in \"yyyy-MM-dd'T'HHmmss\" format\n"
        "{date} - Current date in \"yyyy-MM-dd\" format\n"
        "{time} - Current time in \"HHmmss\" format");
}

// Uses the same Job function that takes a format and a time, so the examples depend on the draft
// and not on the stored format.
QString FileManagementSettings::expandedFormat() const {
    return Job::outputSuffix(m_pendingFormat, m_now());
}

// Shows a changed extension: if the format expands to "_a", the text ends in "input1_a.mp4".
QString FileManagementSettings::firstExample() const {
    return QCoreApplication::translate("FileManagementSettings", "Example: input1.mov → input1") +
           expandedFormat() + u".mp4"_s;
}

QString FileManagementSettings::secondExample() const {
    const QString expanded = expandedFormat();
    return QCoreApplication::translate("FileManagementSettings", "Example: input2.mov → ") +
           (expanded.isEmpty() ? u"input2_compressed.mov"_s : u"input2"_s + expanded + u".mov"_s);
}

QStringList FileManagementSettings::dropBehaviorLabels() const {
    return {QCoreApplication::translate("FileManagementSettings", "Replace current files"),
            QCoreApplication::translate("FileManagementSettings", "Append new files")};
}

int FileManagementSettings::dropBehaviorIndex() const {
    return ChoiceList::indexOf(prefs::onDropBehavior.read());
}

// An index outside the offered behaviours stores nothing.
void FileManagementSettings::setDropBehaviorIndex(int index) {
    if (auto behavior = ChoiceList::at<OnDropBehavior>(index))
        store(prefs::onDropBehavior, *behavior);
}

void FileManagementSettings::setThumbnailLimitText(const QString& text) {
    if (text == m_thumbnailLimitText)
        return;
    m_thumbnailLimitText = text;
    // An edit makes the text count as new, so submitting it may raise the alert again.
    m_reportedLimitText.reset();
    emit thumbnailLimitTextChanged();
}

bool FileManagementSettings::submitThumbnailLimit() {
    // A decimal integer with an optional sign, nothing around it, that fits the stored type.
    bool ok = false;
    const QString text = m_thumbnailLimitText;
    // toInt() alone would accept surrounding spaces, so " 12" is turned away here. A lone "+"
    // passes this test, as no characters remain to check, but then fails in toInt().
    const bool plainDigits =
        !text.isEmpty() &&
        std::all_of(text.begin() + ((text.front() == u'+' || text.front() == u'-') ? 1 : 0),
                    text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    const int value = plainDigits ? text.toInt(&ok, 10) : 0;
    // "+5" gives 5 and is stored. "0" and "-3" parse but are not positive, and "2147483648" does
    // not fit an int, so ok is false.
    if (!ok || value <= 0) {
        // Submitting the same bad text twice, say by Return and then by leaving the field, raises
        // one alert only.
        if (m_reportedLimitText == text)
            return false; // already told, and the text is as it was
        m_reportedLimitText = text;
        m_invalidLimitShown = true;
        emit alertsChanged();
        return false;
    }
    store(prefs::thumbnailPreviewLimit, qint64(value));
    return true;
}

void FileManagementSettings::dismissInvalidLimit() {
    m_invalidLimitShown = false;
    emit alertsChanged();
}
