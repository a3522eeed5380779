/*
 * Serves the input files to the view as rows and turns each new list into the smallest single
 * block of removed and inserted rows. setFiles is the one place that changes m_files; the other
 * methods only read it. Rows are compared by URL alone.
 */
#include "app/compress/InputListModel.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

InputListModel::InputListModel(QObject* parent) : QAbstractListModel(parent) {}

int InputListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_files.size());
}

QVariant InputListModel::data(const QModelIndex& index, int role) const {
    // Rejects indexes of another model, rows out of range and child indexes, so at() below cannot
    // go past the end.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const InputFile& file = m_files.at(index.row());
    switch (role) {
    case pathRole:
        return file.url.toLocalFile();
    case nameRole:
    case Qt::DisplayRole:
        return file.url.fileName();
    case extensionRole:
        return file.extensionLabel();
    case isVideoRole:
        return file.fileType.kind() == FileType::Kind::video;
    default:
        return {};
    }
}

QHash<int, QByteArray> InputListModel::roleNames() const {
    return {{pathRole, "path"},
            {nameRole, "name"},
            {extensionRole, "extension"},
            {isVideoRole, "isVideo"}};
}

QString InputListModel::pathAt(int row) const {
    return row >= 0 && row < m_files.size() ? m_files.at(row).url.toLocalFile() : QString();
}

bool InputListModel::isVideoAt(int row) const {
    return row >= 0 && row < m_files.size() &&
           m_files.at(row).fileType.kind() == FileType::Kind::video;
}

// Example: going from a, b, c, d to a, x, d gives head 1 and tail 1, so rows 1 to 2 are removed
// and one row is inserted at 1.
void InputListModel::setFiles(const QList<InputFile>& files) {
    // A row shows what its URL says, so rows of the same URL are the same row.
    const auto same = [](const InputFile& a, const InputFile& b) {
        return a.url == b.url;
    };
    const qsizetype shared = std::min(m_files.size(), files.size());
    qsizetype head = 0;
    while (head < shared && same(m_files.at(head), files.at(head)))
        ++head;
    qsizetype tail = 0;
    // Stopping at shared - head keeps a row from counting in both head and tail. Without it,
    // shortening a, a to a would give head 1 and tail 1, and removed would be 0 instead of 1.
    while (tail < shared - head &&
           same(m_files.at(m_files.size() - 1 - tail), files.at(files.size() - 1 - tail)))
        ++tail;
    const qsizetype removed = m_files.size() - head - tail;
    const qsizetype inserted = files.size() - head - tail;
    if (removed == 0 && inserted == 0)
        return;
    if (removed > 0) {
        beginRemoveRows({}, int(head), int(head + removed - 1));
        m_files.remove(head, removed);
        endRemoveRows();
    }
    if (inserted > 0) {
        beginInsertRows({}, int(head), int(head + inserted - 1));
        const QList<InputFile> fresh = files.mid(head, inserted);
        // The old middle is already gone, so what follows head is exactly the kept tail. The
        // change has to happen between the begin and end calls, or attached views lose track of
        // their rows.
        m_files = m_files.first(head) + fresh + m_files.sliced(head);
        endInsertRows();
    }
    emit countChanged();
}
