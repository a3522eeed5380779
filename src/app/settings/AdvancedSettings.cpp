/*
 * Presents the advanced preferences as switches and menu indexes, reading the preference on every
 * call and keeping no copy of its own. Setters write through store(). The codec and frame-rate
 * menus translate between index and enum case with ChoiceList, while the jobs menu uses the index
 * itself as the count.
 */
#include "app/settings/AdvancedSettings.h"

#include "app/settings/ChoiceList.h"
#include "settings/Preferences.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

bool AdvancedSettings::hardwareAcceleration() const {
    return prefs::advancedScreen::hardwareAccelerationEnabled.read();
}

void AdvancedSettings::setHardwareAcceleration(bool on) {
    store(prefs::advancedScreen::hardwareAccelerationEnabled, on);
}

QStringList AdvancedSettings::codecLabels() const {
    return ChoiceList::labels<Codec>();
}

int AdvancedSettings::codecIndex() const {
    // A stored value missing from the table shows as the first entry, because indexOf falls back
    // to 0.
    return ChoiceList::indexOf(prefs::encodingCodec.read());
}

void AdvancedSettings::setCodecIndex(int index) {
    // An index outside the menu, such as -1 for no selection, yields nothing and leaves the
    // preference as it was.
    if (auto codec = ChoiceList::at<Codec>(index))
        store(prefs::encodingCodec, *codec);
}

QString AdvancedSettings::codecHelp() const {
    return QCoreApplication::translate(
        "AdvancedSettings",
        "H.264 plays almost everywhere: in every browser, on phones, TVs and older "
        "computers, and it encodes quickly.\n\nH.265 (HEVC) makes files about a third "
        "smaller at the same quality, but takes longer to encode, and some browsers and "
        "older devices cannot play it.\n\nWebM results always use VP9.");
}

QStringList AdvancedSettings::fpsLabels() const {
    return ChoiceList::labels<TargetVideoFPS>();
}

int AdvancedSettings::fpsIndex() const {
    return ChoiceList::indexOf(prefs::targetVideoFPS.read());
}

void AdvancedSettings::setFpsIndex(int index) {
    if (auto fps = ChoiceList::at<TargetVideoFPS>(index))
        store(prefs::targetVideoFPS, *fps);
}

QStringList AdvancedSettings::jobsAtOnceLabels() const {
    // "Automatic" takes index 0, so every later index equals the number on its label.
    QStringList labels{QCoreApplication::translate("AdvancedSettings", "Automatic")};
    for (int count = 1; count <= prefs::mostConcurrentJobs; ++count)
        labels.append(QString::number(count));
    return labels;
}

int AdvancedSettings::jobsAtOnceIndex() const {
    const qint64 count = prefs::maxConcurrentJobs.read();
    // A stored count outside the menu, such as -1, shows as "Automatic" without being rewritten.
    // The range is checked on the 64-bit value, before the cast to int could cut it.
    return count >= 0 && count <= prefs::mostConcurrentJobs ? int(count) : 0;
}

void AdvancedSettings::setJobsAtOnceIndex(int index) {
    // The index is stored unchanged, so 0 in the preference stands for "Automatic".
    if (index >= 0 && index <= prefs::mostConcurrentJobs)
        store(prefs::maxConcurrentJobs, qint64(index));
}

bool AdvancedSettings::retainImageMetadata() const {
    return prefs::retainImageMetadata.read();
}

void AdvancedSettings::setRetainImageMetadata(bool on) {
    store(prefs::retainImageMetadata, on);
}

bool AdvancedSettings::retainCreationDate() const {
    return prefs::retainCreationDate.read();
}

void AdvancedSettings::setRetainCreationDate(bool on) {
    store(prefs::retainCreationDate, on);
}
