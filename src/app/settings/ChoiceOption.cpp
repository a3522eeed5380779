/*
 * Drops an index outside the current menu, so a setting's choose callback can index its list
 * directly.
 */
#include "app/settings/ChoiceOption.h"

ChoiceOption::ChoiceOption(const QString& label, Setting setting, QObject* parent)
    : QObject(parent), m_label(label), m_setting(std::move(setting)) {}

void ChoiceOption::setIndex(int index) {
    if (index < 0 || index >= choices().size())
        return;
    m_setting.choose(index);
}
