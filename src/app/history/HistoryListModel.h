#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

class CompressionHistoryStore;
struct CompressionHistory;

// The history list for the window's list view, newest first. It reads the store's records in
// place (no copy per row), so a list of tens of thousands of records opens at once; records
// appended at the end of the store become new rows at the top.
class HistoryListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application and handed to the windows")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { idRole = Qt::UserRole + 1, nameRole, reducedRole, sizesRole, fileNameRole };

    explicit HistoryListModel(CompressionHistoryStore& store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return m_count; }

    const CompressionHistory& recordAt(int row) const;

    // The row's parts: "<reducedSize> reduced (<percent>%)" and "<originalSize> →
    // <compressedSize>".
    static QString reducedText(const CompressionHistory& record);
    static QString sizesText(const CompressionHistory& record);

signals:
    void countChanged();

private:
    void followStore();

    CompressionHistoryStore& m_store;
    int m_count = 0;
    QString m_lastKnownId; // the newest record this model has shown
};
