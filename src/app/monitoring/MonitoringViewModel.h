#pragma once

#include "app/monitoring/WatchSettingEditor.h"
#include "automation/WatchSetting.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The Monitoring screen: the watched folders as stored, "Add folder", "Remove", and the one
// editor open at a time. The list is read from the store each time it is shown or changed, so
// it follows what the command line (`ovalith watch`) and other windows store too.
class MonitoringViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application and handed to the windows")
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(WatchSettingEditor* editor READ editor NOTIFY editorChanged)

public:
    // Called with the freshly stored list after a folder is added: the watcher starts over.
    using StartWatching = std::function<void(const QList<WatchSetting>&)>;

    struct Collaborators {
        StartWatching startWatching;             // nothing is started without one
        FileChoosers::ChooseFolder chooseFolder; // the editors' folder panel; the application's
    };

    explicit MonitoringViewModel(Collaborators with, QObject* parent = nullptr);
    ~MonitoringViewModel() override;

    // Each row: {id, folder}, in list order.
    QVariantList rows() const;
    const QList<WatchSetting>& records() const { return m_records; }
    WatchSettingEditor* editor() const;
    WatchSettingEditor* openEditor() const { return m_editor; }

    // Reads the stored list again.
    Q_INVOKABLE void reload();
    // The folder chooser's answer (a local path or file URL). A folder already listed adds
    // nothing.
    Q_INVOKABLE void addFolder(const QString& pathOrUrl);
    // "Remove": every record with this id leaves the stored list. The watcher keeps running.
    Q_INVOKABLE void remove(const QString& id);
    // "Settings": opens this record's editor, or closes it when it is the one open.
    Q_INVOKABLE void toggleEditor(const QString& id);
    Q_INVOKABLE void closeEditor();

signals:
    void rowsChanged();
    void editorChanged();

private:
    void setEditor(WatchSettingEditor* editor);

    Collaborators m_with;
    QList<WatchSetting> m_records;
    QPointer<WatchSettingEditor> m_editor;
};
