#pragma once

#include "app/history/HistoryListModel.h"

#include <QList>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

class CompressionHistoryStore;

// The history window: the lifetime counters, the "Keep compression history" switch and the
// list. Reads and writes go through the shared history store on the main thread.
class HistoryViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application and handed to the windows")
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY changed)
    Q_PROPERTY(QString totalCompressedText READ totalCompressedText NOTIFY changed)
    Q_PROPERTY(QString totalReducedText READ totalReducedText NOTIFY changed)
    Q_PROPERTY(bool keepHistory READ keepHistory WRITE setKeepHistory NOTIFY changed)
    Q_PROPERTY(HistoryListModel* rows READ rows CONSTANT)

public:
    using Reveal = std::function<void(const QList<QUrl>& files)>;

    // Reveals through the file manager unless a test says otherwise.
    explicit HistoryViewModel(CompressionHistoryStore& store, Reveal reveal = {},
                              QObject* parent = nullptr);

    bool isEmpty() const;
    QString totalCompressedText() const;
    QString totalReducedText() const;
    bool keepHistory() const;
    void setKeepHistory(bool on);
    HistoryListModel* rows() { return &m_rows; }

    // A click on a row: the file is shown in the file manager when it is still there.
    Q_INVOKABLE void openRow(int row);

signals:
    void changed();

private:
    CompressionHistoryStore& m_store;
    HistoryListModel m_rows;
    Reveal m_reveal;
};
