/*
 * Moves the onboarding through its steps and builds the indicator entries from the current one.
 * The way forward is getStarted(), next(), finish(), and each acts only from its own step, so a
 * repeated or early call changes nothing. shown() and hidden() both reset to the first step and
 * hide the indicator, which fades in after a delay. Step and opacity change only through their
 * setters, which signal real changes.
 */
#include "app/onboarding/OnboardingViewModel.h"

#include "app/shell/AppIcon.h"
#include "settings/Preferences.h"
#include "tools/InstallationManager.h"

#include <QCoreApplication>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace {
// In the enum's order, because entries() compares the enum values as positions.
constexpr OnboardingViewModel::Step allSteps[] = {OnboardingViewModel::Step::start,
                                                  OnboardingViewModel::Step::installation,
                                                  OnboardingViewModel::Step::done};
} // namespace

OnboardingViewModel::OnboardingViewModel(InstallationManager& installer, Scheduler schedule,
                                         QObject* parent)
    : QObject(parent), m_installer(installer), m_schedule(std::move(schedule)) {}

QString OnboardingViewModel::title(Step step) {
    switch (step) {
    case Step::start:
        return QCoreApplication::translate("OnboardingViewModel", "Start");
    case Step::installation:
        return QCoreApplication::translate("OnboardingViewModel", "Install");
    case Step::done:
        return QCoreApplication::translate("OnboardingViewModel", "Done");
    }
    return {};
}

QList<OnboardingViewModel::Entry> OnboardingViewModel::entries(Step current) {
    QList<Entry> list;
    const int position = int(current);
    for (Step step : allSteps) {
        const int index = int(step);
        // With installation current (position 1), start gets the check mark, installation shows
        // "2.circle.fill" at full opacity, and done shows "3.circle.fill" as secondary at 0.3. The
        // current step is never completed, so done keeps its number even at the end.
        const bool completed = index < position;
        list.append({title(step),
                     completed ? u"checkmark.circle.fill"_s
                               : QString::number(index + 1) + u".circle.fill"_s,
                     completed, index > position, index <= position ? 1.0 : 0.3});
    }
    return list;
}

QString OnboardingViewModel::appIcon() {
    const QString path = AppIcon::resourcePath(QLatin1String(AppIcon::defaultChoice), false);
    // The prefix turns a resource path of the form ":/name" into the URL "qrc:/name" that an image
    // source needs; an empty path stays empty.
    return path.isEmpty() ? QString() : u"qrc"_s + path;
}

QString OnboardingViewModel::currentStepName() const {
    switch (m_step) {
    case Step::start:
        return u"start"_s;
    case Step::installation:
        return u"installation"_s;
    case Step::done:
        return u"done"_s;
    }
    return {};
}

QVariantList OnboardingViewModel::steps() const {
    QVariantList list;
    // The number is taken from the list's size before the append, so entries count from 1.
    for (const Entry& entry : entries(m_step))
        list.append(QVariantMap{{u"title"_s, entry.title},
                                {u"symbol"_s, entry.symbol},
                                {u"completed"_s, entry.completed},
                                {u"secondary"_s, entry.secondary},
                                {u"opacity"_s, entry.opacity},
                                {u"number"_s, list.size() + 1}});
    return list;
}

void OnboardingViewModel::shown() {
    // Resets even if hidden() was not called before, and moves m_showing on. If the onboarding is
    // hidden and shown again within the second, the first timer finds a different number and only
    // the latest one reveals the indicator.
    hidden();
    const int showing = m_showing;
    m_schedule(indicatorDelayMs, [this, showing] {
        if (showing == m_showing)
            setStepOpacity(1);
    });
}

void OnboardingViewModel::hidden() {
    ++m_showing;
    setStep(Step::start);
    setStepOpacity(0);
}

void OnboardingViewModel::getStarted() {
    if (m_step == Step::start)
        setStep(Step::installation);
}

void OnboardingViewModel::next() {
    // The installer's state is read at the moment of the call, so the step cannot be left until
    // the installation is done.
    if (m_step == Step::installation &&
        m_installer.state().kind == InstallationManager::State::Kind::done)
        setStep(Step::done);
}

void OnboardingViewModel::finish() {
    if (m_step != Step::done)
        return;
    // Stored before the signal, so a receiver that reads the preference already sees the new
    // answer. The step itself stays at done until the next shown() or hidden().
    prefs::shouldShowOnboardingV2.write(false);
    emit finished();
}

void OnboardingViewModel::setStep(Step step) {
    if (step == m_step)
        return;
    m_step = step;
    emit currentStepChanged();
}

void OnboardingViewModel::setStepOpacity(double opacity) {
    // Exact comparison is enough here, as the values passed are the literals 0 and 1.
    if (opacity == m_stepOpacity)
        return;
    m_stepOpacity = opacity;
    emit stepOpacityChanged();
}
