#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The detail sheet's video: its length, the part of it that plays, and "Trim video", a
// start/end selection kept apart from the stored range until it is confirmed.
//
// The stored ranges belong to the compress view-model, reached through two invokables:
// trimRange(path) gives [] or [start, end] in seconds, setTrimRange(path, start, end) stores
// one. Confirming writes the selection there and reads it back; cancelling writes nothing.
class TrimViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* compress READ compress WRITE setCompress NOTIFY compressChanged)
    Q_PROPERTY(QString path READ path NOTIFY pathChanged)
    Q_PROPERTY(QUrl fileUrl READ fileUrl NOTIFY pathChanged) // what the player plays
    // Length in seconds once the file is probed; 0 while unknown.
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(bool probing READ probing NOTIFY durationChanged)
    // The probe found no video track this machine can read.
    Q_PROPERTY(bool unreadable READ unreadable NOTIFY durationChanged)
    Q_PROPERTY(bool canTrim READ canTrim NOTIFY canTrimChanged)
    Q_PROPERTY(double minimumLength READ minimumLength CONSTANT)
    // The part that plays: the stored range, or the whole file.
    Q_PROPERTY(bool hasStoredRange READ hasStoredRange NOTIFY rangeChanged)
    Q_PROPERTY(double playStart READ playStart NOTIFY rangeChanged)
    Q_PROPERTY(double playEnd READ playEnd NOTIFY rangeChanged)
    // The selection while trimming.
    Q_PROPERTY(bool trimming READ trimming NOTIFY trimmingChanged)
    Q_PROPERTY(double start READ start NOTIFY selectionChanged)
    Q_PROPERTY(double end READ end NOTIFY selectionChanged)
    Q_PROPERTY(QString startText READ startText NOTIFY selectionChanged)
    Q_PROPERTY(QString endText READ endText NOTIFY selectionChanged)
    // The player could not play the file; the sheet shows decoded frames instead.
    Q_PROPERTY(bool showsFrames READ showsFrames NOTIFY showsFramesChanged)
public:
    // The shortest part a trim may keep: a few frames at any usual rate.
    static constexpr double minimumGap = 0.5;
    // How far the frame view moves on each tick while it plays.
    static constexpr double frameStep = 0.25;

    explicit TrimViewModel(QObject* parent = nullptr);
    // Whether the player's picture is drawn in these windows: by default, whether the scene
    // graph in use draws video at all (SceneGraphChoice). Files loaded afterwards follow it.
    void setPlayerPictureDrawn(bool drawn) { m_playerPictureDrawn = drawn; }

    QObject* compress() const { return m_compress; }
    void setCompress(QObject* compress);
    QString path() const { return m_path; }
    QUrl fileUrl() const { return m_path.isEmpty() ? QUrl() : QUrl::fromLocalFile(m_path); }
    double duration() const { return m_duration.value_or(0.0); }
    bool probing() const { return m_probing; }
    bool unreadable() const { return !m_probing && !m_path.isEmpty() && !m_duration; }
    bool canTrim() const;
    double minimumLength() const { return minimumGap; }
    bool hasStoredRange() const { return m_stored.has_value(); }
    double playStart() const;
    double playEnd() const;
    bool trimming() const { return m_trimming; }
    double start() const { return m_start; }
    double end() const { return m_end; }
    QString startText() const { return timeText(m_start); }
    QString endText() const { return timeText(m_end); }
    bool showsFrames() const { return m_showsFrames; }

    // A new file: its stored range is read and its length probed off the main thread.
    Q_INVOKABLE void load(const QString& path);
    // For a file whose length is already known (and for tests).
    void loadWithDuration(const QString& path, std::optional<double> seconds);

    Q_INVOKABLE void beginTrim();
    // Each end stays inside the file and at least minimumGap from the other.
    Q_INVOKABLE void setStart(double seconds);
    Q_INVOKABLE void setEnd(double seconds);
    // Stores the selection; false (and nothing stored) when not trimming or not possible.
    Q_INVOKABLE bool confirm();
    Q_INVOKABLE void cancel();

    // Where the player goes for a requested position: inside the part that plays.
    Q_INVOKABLE double playbackPosition(double seconds) const;
    // Playback has reached the end of the part that plays.
    Q_INVOKABLE bool pastPlayEnd(double seconds) const;
    // The next frame the frame view shows while it plays: a step on, never past the end; from
    // the end (or before the start) it is the start again.
    Q_INVOKABLE double nextFrameTime(double seconds) const;
    Q_INVOKABLE void playerFailed();
    // Whether a QML MediaPlayer has a media backend behind it (false with none installed).
    Q_INVOKABLE bool playerAvailable(QObject* player) const;
    // Whether Qt Multimedia has a backend plugin to load (the one QT_MEDIA_BACKEND names).
    static bool mediaBackendInstalled();

    // "image://thumbnail/..." for the frame at that time, fitted by the Image's sourceSize.
    Q_INVOKABLE QString frameSource(double seconds) const;
    // "1:05.2", or "1:02:05.2" past an hour.
    Q_INVOKABLE static QString timeText(double seconds);

signals:
    void compressChanged();
    void pathChanged();
    void durationChanged();
    void canTrimChanged();
    void rangeChanged();
    void trimmingChanged();
    void selectionChanged();
    void showsFramesChanged();

private:
    void readStoredRange();
    void setDuration(std::optional<double> seconds);
    void setTrimming(bool trimming);
    void setSelection(double start, double end);

    QPointer<QObject> m_compress;
    QString m_path;
    std::optional<double> m_duration;
    bool m_probing = false;
    quint64 m_generation = 0; // the newest load; older probe results are dropped
    std::optional<std::pair<double, double>> m_stored;
    bool m_trimming = false;
    double m_start = 0;
    double m_end = 0;
    bool m_showsFrames = false;
    bool m_playerPictureDrawn;
};
