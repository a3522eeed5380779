/*
 * Shows the store's records in reverse, last one on top, reading them from the store instead of
 * copying them. m_count and m_lastKnownId describe the records as last announced to the views. On
 * each change of the store, followStore() compares them with the new records and announces an
 * insertion at the top, a full reset or nothing.
 */
#include "app/history/HistoryListModel.h"

#include "history/ByteCountText.h"
#include "history/CompressionHistoryStore.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

HistoryListModel::HistoryListModel(CompressionHistoryStore& store, QObject* parent)
    : QAbstractListModel(parent), m_store(store) {
    m_count = int(m_store.records().size());
    if (m_count > 0)
        m_lastKnownId = m_store.records().constLast().id;
    connect(&m_store, &CompressionHistoryStore::recordsChanged, this,
            &HistoryListModel::followStore);
}

int HistoryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_count;
}

const CompressionHistory& HistoryListModel::recordAt(int row) const {
    // With 5 records, row 0 reads index 4 and row 4 reads index 0. Counting from m_count rather
    // than the store's size keeps the old rows on their records while appended ones are not yet
    // announced.
    return m_store.records().at(m_count - 1 - row);
}

QVariant HistoryListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_count)
        return {};
    const CompressionHistory& record = recordAt(index.row());
    switch (role) {
    case idRole:
        return record.id;
    case nameRole:
    case Qt::DisplayRole:
        return record.displayName();
    case reducedRole:
        return reducedText(record);
    case sizesRole:
        return sizesText(record);
    case fileNameRole:
        return record.fileName;
    default:
        return {};
    }
}

QHash<int, QByteArray> HistoryListModel::roleNames() const {
    return {{idRole, "recordId"},
            {nameRole, "name"},
            {reducedRole, "reduced"},
            {sizesRole, "sizes"},
            {fileNameRole, "fileName"}};
}

QString HistoryListModel::reducedText(const CompressionHistory& record) {
    // Both values go in with one arg() call, so text from the first is not searched for place
    // markers. The percent sign after %2 stays as text.
    return QCoreApplication::translate("HistoryListModel", "%1 reduced (%2%)")
        .arg(ByteCountText::shown(record.reducedSize), QString::number(record.percent()));
}

QString HistoryListModel::sizesText(const CompressionHistory& record) {
    return ByteCountText::shown(record.originalSize) + u" → "_s +
           ByteCountText::shown(record.compressedSize);
}

void HistoryListModel::followStore() {
    const QList<CompressionHistory>& records = m_store.records();
    const int size = int(records.size());
    // The common change: records appended after the ones shown. They go on top.
    const bool appendedOnly =
        size > m_count && m_count > 0 && records.at(m_count - 1).id == m_lastKnownId;
    // If the last known record is still at its old index, what follows it is taken as new. Going
    // from 3 to 5 records inserts rows 0 to 1; filling an empty list takes the same branch.
    if (appendedOnly || (m_count == 0 && size > 0)) {
        beginInsertRows({}, 0, size - m_count - 1);
        // The count must change between the begin and end calls, as views expect the old row count
        // before and the new one after.
        m_count = size;
        m_lastKnownId = records.constLast().id;
        endInsertRows();
    } else if (size != m_count || (size > 0 && records.constLast().id != m_lastKnownId)) {
        // Covers removals and replaced records, including a list of the same size that ends in
        // another record.
        beginResetModel();
        m_count = size;
        m_lastKnownId = size > 0 ? records.constLast().id : QString();
        endResetModel();
    } else {
        // The same size and the same last id count as no change for the views.
        return;
    }
    // Also emitted after a reset that left the count as it was.
    emit countChanged();
}
