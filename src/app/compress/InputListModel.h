#pragma once

#include "model/InputFile.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The compress view's inputs, one row per file in the order they came in: its path, name,
// extension label and whether it is a video. A new list is applied as the rows that changed:
// files appended are inserted, files taken out are removed, and only a list that shares
// nothing with the shown one replaces every row, so the grid keeps the cells it has.
class InputListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The compress view-model's inputs")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { pathRole = Qt::UserRole + 1, nameRole, extensionRole, isVideoRole };

    explicit InputListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_files.size()); }
    const QList<InputFile>& files() const { return m_files; }
    // The file of one row, for the keyboard's current cell; empty or false past the end.
    Q_INVOKABLE QString pathAt(int row) const;
    Q_INVOKABLE bool isVideoAt(int row) const;

    // Shows `files`: the rows the shown list and this one share at their start and at their
    // end stay, the ones between are removed and the new ones inserted.
    void setFiles(const QList<InputFile>& files);

signals:
    void countChanged();

private:
    QList<InputFile> m_files;
};
