/*
 * Keeps a copy of the stored watch list for the screen and owns the one open editor. Changes go to
 * the store first; reload() then reads the list back and signals only a real difference. Editors
 * are opened, swapped and closed through setEditor().
 */
#include "app/monitoring/MonitoringViewModel.h"

#include "app/monitoring/WatchSettingEditor.h"

#include <QUrl>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

MonitoringViewModel::MonitoringViewModel(Collaborators with, QObject* parent)
    : QObject(parent), m_with(std::move(with)) {
    reload();
}

MonitoringViewModel::~MonitoringViewModel() = default;

QVariantList MonitoringViewModel::rows() const {
    QVariantList list;
    for (const WatchSetting& record : m_records)
        list.append(QVariantMap{{u"id"_s, record.id}, {u"folder"_s, record.folder}});
    return list;
}

WatchSettingEditor* MonitoringViewModel::editor() const {
    return m_editor.data();
}

void MonitoringViewModel::reload() {
    const QList<WatchSetting> records = WatchSettings::read();
    if (records == m_records)
        return;
    // Assigned before the signal, since rows() answers from m_records.
    m_records = records;
    emit rowsChanged();
}

void MonitoringViewModel::addFolder(const QString& pathOrUrl) {
    // The chooser answers with a URL; the record holds the plain (percent-decoded) path.
    const QString folder =
        pathOrUrl.startsWith(u"file:"_s) ? QUrl(pathOrUrl).toLocalFile() : pathOrUrl;
    if (folder.isEmpty())
        return;
    if (!WatchSettings::addFolder(folder))
        return;
    reload();
    if (m_with.startWatching)
        m_with.startWatching(WatchSettings::read());
}

void MonitoringViewModel::remove(const QString& id) {
    // Closed first, so no editor stays open on a record that has left the list.
    if (m_editor && m_editor->id() == id)
        closeEditor();
    WatchSettings::remove(id);
    reload();
}

void MonitoringViewModel::toggleEditor(const QString& id) {
    if (m_editor && m_editor->id() == id) {
        closeEditor();
        return;
    }
    // The editor copies its record, so it must start from the values stored now.
    reload();
    for (const WatchSetting& record : std::as_const(m_records)) {
        if (record.id == id) {
            setEditor(new WatchSettingEditor(record, m_with.chooseFolder, this));
            return;
        }
    }
    // The id is no longer stored; an editor open for another record closes too.
    closeEditor();
}

void MonitoringViewModel::closeEditor() {
    setEditor(nullptr);
}

void MonitoringViewModel::setEditor(WatchSettingEditor* editor) {
    // Closing with nothing open ends here, without a signal.
    if (editor == m_editor)
        return;
    if (m_editor)
        m_editor->deleteLater(); // QML may still hold it until the popover closes
    m_editor = editor;
    emit editorChanged();
}
