#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Drags anywhere on the desktop, as the drop zone needs to see them: a drag began (with the
// URLs it carries, if any) and the left mouse button went up (the drag ended, wherever).
class DragWatch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Begins or ends watching for drags. `start` fails when the display cannot tell.
    virtual bool start() = 0;
    virtual void stop() = 0;
    // Whether a release of the left button is reported (only while a drop target is shown).
    virtual void watchRelease(bool on) = 0;

signals:
    // A drag began. `serial` is the same for every report of one drag and differs between
    // drags; `urls` are what the drag offers as a URL list (none for text and the like).
    void dragOffered(quint64 serial, const QList<QUrl>& urls);
    void leftButtonReleased();
};
