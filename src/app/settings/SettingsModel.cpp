/*
 * Holds the state of the settings window and ties its screens together. A fixed table gives the
 * sidebar rows and also decides which section ids are accepted, so the selected and hovered ids
 * are checked against it before they are stored. Writes made by the pages are passed on through
 * one preferencesWritten signal, and refresh() goes the other way, telling the pages that the
 * store changed.
 */
#include "app/settings/SettingsModel.h"

#include "model/EnumTable.h" // OVALITH_LABEL

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace {
struct Section {
    const char16_t* id;
    const char16_t* title;
    const char16_t* icon; // freedesktop icon name
};
// The row order is the sidebar order. The ids are also compared as plain text elsewhere ("general"
// in the constructor, "fileManagement" in setCurrentSection()), so renaming one here means
// changing it there.
const Section sectionTable[] = {
    {u"general", OVALITH_LABEL("SettingsModel", "General"), u"preferences-system"},
    {u"advanced", OVALITH_LABEL("SettingsModel", "Advanced"), u"preferences-other"},
    {u"fileManagement", OVALITH_LABEL("SettingsModel", "File Management"), u"document-properties"},
    {u"appearance", OVALITH_LABEL("SettingsModel", "Appearance"), u"preferences-desktop-theme"},
    {u"monitoring", OVALITH_LABEL("SettingsModel", "Monitoring"), u"folder-saved-search"},
    {u"dropZone", OVALITH_LABEL("SettingsModel", "Drop Zone"), u"go-bottom"},
    {u"credits", OVALITH_LABEL("SettingsModel", "Credits"), u"emblem-favorite"},
    {u"softwareUpdate", OVALITH_LABEL("SettingsModel", "Software Update"),
     u"system-software-update"},
    {u"about", OVALITH_LABEL("SettingsModel", "About"), u"help-about"},
};

bool isSection(const QString& id) {
    return std::any_of(std::begin(sectionTable), std::end(sectionTable),
                       [&](const Section& s) { return id == QStringView(s.id); });
}
} // namespace

SettingsModel::SettingsModel(Collaborators with, QObject* parent)
    : QObject(parent), m_current(u"general"_s), m_general(std::move(with.general)),
      m_fileManagement(std::move(with.clock)), m_appearance(std::move(with.hasUrlHandler)),
      m_dropZone(std::move(with.dropZone)), m_softwareUpdate(std::move(with.resetTools)) {
    // The About page is not in this list, nor in the one in refresh(). A new page that reads or
    // writes preferences has to be added to both.
    for (SettingsPage* page :
         std::initializer_list<SettingsPage*>{&m_general, &m_advanced, &m_fileManagement,
                                              &m_appearance, &m_dropZone, &m_softwareUpdate})
        connect(page, &SettingsPage::preferencesWritten, this, &SettingsModel::preferencesWritten);
}

QVariantList SettingsModel::sections() const {
    QVariantList rows;
    // Titles are stored untranslated and looked up here at call time. translate() takes a narrow
    // string, hence the step through UTF-8.
    for (const Section& s : sectionTable)
        rows.append(QVariantMap{
            {u"id"_s, QString::fromUtf16(s.id)},
            {u"title"_s, QCoreApplication::translate(
                             "SettingsModel", QString::fromUtf16(s.title).toUtf8().constData())},
            {u"icon"_s, QString::fromUtf16(s.icon)}});
    return rows;
}

void SettingsModel::setCurrentSection(const QString& section) {
    // An unknown id is ignored, so m_current names a row of the table at all times.
    if (section == m_current || !isSection(section))
        return;
    m_current = section;
    // A screen starts from the stored values each time it is shown.
    if (section == u"fileManagement")
        m_fileManagement.load();
    // Sent after load(), so that whatever reacts to the new section finds the page already loaded.
    emit currentSectionChanged();
}

void SettingsModel::setHoveringSection(const QString& section) {
    // An unknown or empty id means that no row is under the pointer, which is how the hover is
    // cleared.
    const QString hovering = isSection(section) ? section : QString();
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    emit hoveringSectionChanged();
}

double SettingsModel::rowFillOpacity(const QString& section) const {
    // Hover is tested first, so the selected row drops from 0.2 to 0.15 while the pointer is on
    // it.
    if (section == m_hovering)
        return 0.15;
    if (section == m_current)
        return 0.2;
    return 0;
}

void SettingsModel::refresh() {
    // SettingsPage::refresh() is not virtual: through this pointer the base version runs, which
    // emits changed() and does not call m_fileManagement.load().
    for (SettingsPage* page :
         std::initializer_list<SettingsPage*>{&m_general, &m_advanced, &m_fileManagement,
                                              &m_appearance, &m_dropZone, &m_softwareUpdate})
        page->refresh();
}
