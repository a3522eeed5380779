#pragma once

#include "app/shell/Scheduler.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class InstallationManager;

// The onboarding's rules: its three steps (welcome, tool installation, done), the entries of
// the step indicator and when the indicator appears. The current step is view state only: every
// time the onboarding is shown it starts again at the welcome; nothing but the final "Continue"
// is stored.
class OnboardingViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application and handed to the windows")
    Q_PROPERTY(QString currentStep READ currentStepName NOTIFY currentStepChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentStepChanged)
    Q_PROPERTY(QVariantList steps READ steps NOTIFY currentStepChanged)
    Q_PROPERTY(double stepOpacity READ stepOpacity NOTIFY stepOpacityChanged)
    Q_PROPERTY(QString appIcon READ appIcon CONSTANT)

public:
    enum class Step { start, installation, done };

    // One entry of the step indicator.
    struct Entry {
        QString title;
        QString symbol; // "checkmark.circle.fill" once completed, else "2.circle.fill", ...
        bool completed; // drawn in colour; later ones are drawn in one tint
        bool secondary; // later steps use the secondary text colour
        double opacity; // 1 up to the current step, 0.3 after it
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    static constexpr int indicatorDelayMs = 1000;
    // Response times of the animations (critically damped).
    static constexpr int indicatorFadeMs = 2000;
    static constexpr int welcomeFadeMs = 3000;
    static constexpr int stepChangeMs = 1000;

    OnboardingViewModel(InstallationManager& installer, Scheduler schedule,
                        QObject* parent = nullptr);

    static QString title(Step step);
    static QList<Entry> entries(Step current);

    // The onboarding appeared in the main window: the welcome, with the indicator hidden until
    // a second later.
    Q_INVOKABLE void shown();
    // The onboarding left the main window: the next showing starts afresh.
    Q_INVOKABLE void hidden();
    // "Get Started": from the welcome to the installation.
    Q_INVOKABLE void getStarted();
    // "Next" of the installation step, offered once the tools are installed.
    Q_INVOKABLE void next();
    // "Continue": the onboarding is over for good; the main window shows its ordinary content.
    Q_INVOKABLE void finish();

    Step currentStep() const { return m_step; }
    QString currentStepName() const;
    int currentIndex() const { return int(m_step); }
    QVariantList steps() const;
    double stepOpacity() const { return m_stepOpacity; }
    // The application's artwork, as an image source.
    static QString appIcon();

signals:
    void currentStepChanged();
    void stepOpacityChanged();
    // "Continue" stored its answer; the main window's content is to be chosen again.
    void finished();

private:
    void setStep(Step step);
    void setStepOpacity(double opacity);

    InstallationManager& m_installer;
    Scheduler m_schedule;
    Step m_step = Step::start;
    double m_stepOpacity = 0;
    int m_showing = 0; // a fade-in scheduled for an earlier showing is not applied
};
