/*
 * Backs the icon picker, the panel style menu and the confetti switch, all of which read their
 * preferences directly. Choosing an icon or a style validates the input before storing it, and a
 * new style also asks for a preview by signal. Turning confetti on depends on the handler lookup
 * given to the constructor.
 */
#include "app/settings/AppearanceSettings.h"

#include "app/settings/ChoiceList.h"
#include "app/settings/UrlSchemeHandlers.h"
#include "app/shell/AppIcon.h"
#include "platform/DesktopServices.h"
#include "platform/UsageAnalytics.h"
#include "settings/Preferences.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace {
// The name both finds the artwork and is the value stored in the preference, so renaming one
// orphans stored choices.
struct IconChoice {
    const char16_t* name;
    const char16_t* label;
};
const IconChoice iconChoices[] = {
    {u"AppIcon", OVALITH_LABEL("AppearanceSettings", "Original")},
    {u"OvalithBlue", OVALITH_LABEL("AppearanceSettings", "Blue")},
    {u"Ovalith-sorrel-light", OVALITH_LABEL("AppearanceSettings", "Sorrel Light")},
    {u"Ovalith-sorrel-dark", OVALITH_LABEL("AppearanceSettings", "Sorrel Dark")},
    {u"Ovalith-Brisk", OVALITH_LABEL("AppearanceSettings", "Brisk")},
};
} // namespace

AppearanceSettings::AppearanceSettings(HandlerLookup hasHandler, QObject* parent)
    : SettingsPage(parent), m_hasHandler(std::move(hasHandler)) {
    // Calling an empty std::function throws, so a default lookup is put in its place and
    // setConfettiEnabled can call it unchecked.
    if (!m_hasHandler)
        m_hasHandler = [](const QString& scheme) {
            return !UrlSchemeHandlers::defaultHandler(scheme).isEmpty();
        };
}

QVariantList AppearanceSettings::icons() const {
    QVariantList result;
    for (const IconChoice& choice : iconChoices) {
        const QString name = QString::fromUtf16(choice.name);
        const QString path = AppIcon::resourcePath(name, false);
        if (path.isEmpty())
            continue; // no artwork, no choice
        result.append(QVariantMap{
            {u"name"_s, name},
            {u"label"_s,
             QCoreApplication::translate("AppearanceSettings",
                                         QString::fromUtf16(choice.label).toUtf8().constData())},
            {u"source"_s, QString(u"qrc"_s + path)}});
    }
    return result;
}

QString AppearanceSettings::selectedIcon() const {
    return prefs::selectedAppIconName.read();
}

void AppearanceSettings::chooseIcon(const QString& name) {
    if (!AppIcon::exists(name))
        return;
    UsageAnalytics::send(u"compress.dockIcon.change"_s, {{u"iconName"_s, name}});
    // The application object applies the icon when it sees the key change.
    store(prefs::selectedAppIconName, name);
}

QStringList AppearanceSettings::panelStyleLabels() const {
    return ChoiceList::labels<NotchStyle>();
}

int AppearanceSettings::panelStyleIndex() const {
    return ChoiceList::indexOf(prefs::notchStyle.read());
}

void AppearanceSettings::setPanelStyleIndex(int index) {
    const std::optional<NotchStyle> style = ChoiceList::at<NotchStyle>(index);
    // Picking the current style again stops here, so no preview is requested for it.
    if (!style || *style == prefs::notchStyle.read())
        return;
    // Stored before the signal, so receivers that read the preference find the new style.
    store(prefs::notchStyle, *style);
    emit previewPanelRequested(rawValue(*style), previewDismissMs);
}

bool AppearanceSettings::confettiEnabled() const {
    return prefs::confettiEnabled.read();
}

void AppearanceSettings::setConfettiEnabled(bool on) {
    // Only turning on needs a handler; turning off always goes through.
    if (on && !m_hasHandler(confettiUrl.scheme())) {
        m_confettiNote = QCoreApplication::translate(
            "AppearanceSettings", "No application on this computer opens raycast:// addresses, so "
                                  "there is nothing to show the confetti.");
        // Writes false instead of just returning, so a switch left on from earlier goes off once
        // its handler is gone.
        store(prefs::confettiEnabled, false);
        return;
    }
    m_confettiNote.clear();
    store(prefs::confettiEnabled, on);
    if (on)
        DesktopServices::workspace().openUrl(confettiUrl);
}
