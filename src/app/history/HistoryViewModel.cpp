/*
 * Feeds the history window from the store: texts are built from its counters at each read, and
 * nothing but the row list is kept here. All three store signals lead to the one changed signal,
 * so the bound properties are read again together. A flip of the switch goes to the store and
 * reaches the window through that same signal.
 */
#include "app/history/HistoryViewModel.h"

#include "app/shell/FileRevealer.h"
#include "history/ByteCountText.h"
#include "history/CompressionHistoryStore.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

HistoryViewModel::HistoryViewModel(CompressionHistoryStore& store, Reveal reveal, QObject* parent)
    : QObject(parent), m_store(store), m_rows(store), m_reveal(std::move(reveal)) {
    // An empty function is replaced here, so openRow can call m_reveal without a check.
    if (!m_reveal)
        m_reveal = &FileRevealer::reveal;
    connect(&m_store, &CompressionHistoryStore::recordsChanged, this, &HistoryViewModel::changed);
    connect(&m_store, &CompressionHistoryStore::countersChanged, this, &HistoryViewModel::changed);
    connect(&m_store, &CompressionHistoryStore::shouldSaveCompressionHistoryChanged, this,
            &HistoryViewModel::changed);
}

bool HistoryViewModel::isEmpty() const {
    return m_store.records().isEmpty();
}

QString HistoryViewModel::totalCompressedText() const {
    return QCoreApplication::translate("HistoryViewModel", "Total compressed files: ") +
           QString::number(m_store.counters().totalCompressed());
}

QString HistoryViewModel::totalReducedText() const {
    return QCoreApplication::translate("HistoryViewModel", "Total reduced size: ") +
           ByteCountText::format(m_store.counters().sizeReduced);
}

bool HistoryViewModel::keepHistory() const {
    return m_store.shouldSaveCompressionHistory();
}

void HistoryViewModel::setKeepHistory(bool on) {
    m_store.setShouldSaveCompressionHistory(on);
}

void HistoryViewModel::openRow(int row) {
    if (row < 0 || row >= m_rows.count())
        return;
    const QString path = m_rows.recordAt(row).fileName;
    // A deleted file, or a folder now at that path, makes the click do nothing.
    if (QFileInfo(path).isFile())
        m_reveal({QUrl::fromLocalFile(path)});
}
