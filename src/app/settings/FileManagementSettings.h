#pragma once

#include "app/settings/SettingsPage.h"

#include <QDateTime>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The File Management screen: removing inputs (with its one-time warning), the clipboard
// switch, the output file-name format with its live examples, the drop behaviour and the
// thumbnail limit with its validation.
class FileManagementSettings : public SettingsPage {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application and handed to the windows")
    Q_PROPERTY(bool removeFileAfterCompress READ removeFileAfterCompress WRITE
                   setRemoveFileAfterCompress NOTIFY changed)
    Q_PROPERTY(bool removeWarningShown READ removeWarningShown NOTIFY alertsChanged)
    Q_PROPERTY(bool copyOutputFilesToClipboard READ copyOutputFilesToClipboard WRITE
                   setCopyOutputFilesToClipboard NOTIFY changed)
    Q_PROPERTY(QString pendingFormat READ pendingFormat WRITE setPendingFormat NOTIFY formatChanged)
    Q_PROPERTY(bool canUpdateFormat READ canUpdateFormat NOTIFY formatChanged)
    Q_PROPERTY(QString variablesText READ variablesText CONSTANT)
    // What the field shows while it is empty: what an empty format means.
    Q_PROPERTY(QString formatPlaceholder READ formatPlaceholder CONSTANT)
    Q_PROPERTY(QString firstExample READ firstExample NOTIFY formatChanged)
    Q_PROPERTY(QString secondExample READ secondExample NOTIFY formatChanged)
    Q_PROPERTY(QStringList dropBehaviorLabels READ dropBehaviorLabels CONSTANT)
    Q_PROPERTY(
        int dropBehaviorIndex READ dropBehaviorIndex WRITE setDropBehaviorIndex NOTIFY changed)
    Q_PROPERTY(QString thumbnailLimitText READ thumbnailLimitText WRITE setThumbnailLimitText NOTIFY
                   thumbnailLimitTextChanged)
    Q_PROPERTY(bool invalidLimitShown READ invalidLimitShown NOTIFY alertsChanged)

public:
    using Clock = std::function<QDateTime()>;
    explicit FileManagementSettings(Clock now = {}, QObject* parent = nullptr);

    bool removeFileAfterCompress() const;
    // Turning it on for the first time shows the warning (once ever).
    void setRemoveFileAfterCompress(bool on);
    bool removeWarningShown() const { return m_removeWarningShown; }
    Q_INVOKABLE void dismissRemoveWarning();

    bool copyOutputFilesToClipboard() const;
    void setCopyOutputFilesToClipboard(bool on);

    QString pendingFormat() const { return m_pendingFormat; }
    void setPendingFormat(const QString& format);
    bool canUpdateFormat() const;
    // Return in the field or "Update": the pending format is stored as it is.
    Q_INVOKABLE void updateFormat();
    // An empty format adds nothing to the input's name (only the extension may change, and a
    // name already taken gets a number).
    static QString formatPlaceholder();
    // The screen is shown: the field starts from the stored format and limit.
    Q_INVOKABLE void load();
    QString variablesText() const;
    QString firstExample() const;
    QString secondExample() const;
    // The examples follow the clock while the popover is open.
    Q_INVOKABLE void tick() { emit formatChanged(); }

    QStringList dropBehaviorLabels() const;
    int dropBehaviorIndex() const;
    void setDropBehaviorIndex(int index);

    QString thumbnailLimitText() const { return m_thumbnailLimitText; }
    void setThumbnailLimitText(const QString& text);
    // Stores a positive limit; anything else shows "Invalid value" and stores nothing.
    Q_INVOKABLE bool submitThumbnailLimit();
    bool invalidLimitShown() const { return m_invalidLimitShown; }
    Q_INVOKABLE void dismissInvalidLimit();

signals:
    void formatChanged();
    void thumbnailLimitTextChanged();
    void alertsChanged();

private:
    QString expandedFormat() const;

    Clock m_now;
    QString m_pendingFormat;
    QString m_thumbnailLimitText;
    bool m_removeWarningShown = false;
    bool m_invalidLimitShown = false;
    // The text the alert was shown for: leaving the field with it unchanged asks no more.
    std::optional<QString> m_reportedLimitText;
};
