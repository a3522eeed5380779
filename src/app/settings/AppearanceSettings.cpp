/*
 * Links the look of the program to stored preferences, with a visible effect for most changes.
 * Choosing a panel style stores it and then asks for a timed preview through a signal, and
 * switching the confetti on opens its URL at once as a demonstration. Icons are offered and
 * accepted only when AppIcon knows them. Whether the confetti can work is asked through a
 * replaceable lookup, and a refusal leaves a note for the screen to show.
 */
#include "app/settings/AppearanceSettings.h"

#include "app/settings/ChoiceList.h"
#include "app/settings/UrlSchemeHandlers.h"
#include "app/shell/AppIcon.h"
#include "platform/DesktopServices.h"
#include "platform/UsageAnalytics.h"
#include "settings/Preferences.h"

using namespace Qt::Literals::StringLiterals;

namespace {
struct IconChoice {
    const char16_t* name;
    const char16_t* label;
};
// The order here is the order on the screen. The name is what gets stored as the selection and
// what the artwork is looked up by, so changing one orphans a selection already stored; the label
// is display text only.
const IconChoice iconChoices[] = {
    {u"AppIcon", u"Original"},
    {u"OvalithBlue", u"Blue"},
    {u"Ovalith-sorrel-light", u"Sorrel Light"},
    {u"Ovalith-sorrel-dark", u"Sorrel Dark"},
    {u"Ovalith-Brisk", u"Brisk"},
};
} // namespace

AppearanceSettings::AppearanceSettings(HandlerLookup hasHandler, QObject* parent)
    : SettingsPage(parent), m_hasHandler(std::move(hasHandler)) {
    // Calling an empty std::function throws, so a default is put in here and setConfettiEnabled
    // can call the lookup without a check.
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
        // A resource path such as ":/a.png" becomes "qrc:/a.png", the URL form that QML image
        // sources take.
        result.append(QVariantMap{{u"name"_s, name},
                                  {u"label"_s, QString::fromUtf16(choice.label)},
                                  {u"source"_s, QString(u"qrc"_s + path)}});
    }
    return result;
}

QString AppearanceSettings::selectedIcon() const {
    return prefs::selectedAppIconName.read();
}

// A name without an icon is dropped before anything is reported or stored.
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

// Picking the style already in use shows no preview. The new style is stored before the signal
// goes out, so a receiver that reads the preference finds the same style as in the argument.
void AppearanceSettings::setPanelStyleIndex(int index) {
    const std::optional<NotchStyle> style = ChoiceList::at<NotchStyle>(index);
    if (!style || *style == prefs::notchStyle.read())
        return;
    store(prefs::notchStyle, *style);
    emit previewPanelRequested(rawValue(*style), previewDismissMs);
}

bool AppearanceSettings::confettiEnabled() const {
    return prefs::confettiEnabled.read();
}

// The lookup is asked only when switching on, so switching off works on a desktop without a
// handler. In both branches the note is set before the store, because confettiNote has no notify
// signal but the shared changed.
void AppearanceSettings::setConfettiEnabled(bool on) {
    if (on && !m_hasHandler(confettiUrl.scheme())) {
        m_confettiNote = u"No application on this computer opens raycast:// addresses, so "
                         "there is nothing to show the confetti."_s;
        // Stored as false rather than just left alone, so a preference that was already on is
        // switched off too.
        store(prefs::confettiEnabled, false);
        return;
    }
    m_confettiNote.clear();
    store(prefs::confettiEnabled, on);
    if (on)
        DesktopServices::workspace().openUrl(confettiUrl);
}
