#pragma once

#include "app/settings/ChoiceList.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

// One pop-up menu bound to one setting: its label, its choices in menu order and the index of
// the stored value. Picking an index stores the choice through the setting; the owner says when
// the stored value may have changed (`follow`), and the menu reads it again. The option panel,
// the Drop Zone screen and the watched-folder editor all show their menus through this.
class ChoiceOption : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the view-model whose setting it shows")
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(QStringList choices READ choices NOTIFY changed)
    // -1 when the stored value is not among the choices.
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY changed)

public:
    struct Setting {
        std::function<QStringList()> choices;
        std::function<int()> index;
        std::function<void(int)> choose; // called with an index of the menu only
    };

    ChoiceOption(const QString& label, Setting setting, QObject* parent = nullptr);

    // The menu of an enumeration, all its cases in their order.
    template <typename E>
    static Setting ofEnum(std::function<E()> read, std::function<void(E)> write) {
        return {&ChoiceList::labels<E>, [read] { return ChoiceList::indexOf(read()); },
                [write](int index) {
                    if (const auto value = ChoiceList::at<E>(index))
                        write(*value);
                }};
    }
    // The menu of some values, in the order given.
    template <typename T>
    static Setting ofValues(QList<T> values, std::function<QString(const T&)> labelOf,
                            std::function<T()> read, std::function<void(const T&)> write) {
        return {[values, labelOf] {
                    QStringList labels;
                    for (const T& value : values)
                        labels.append(labelOf(value));
                    return labels;
                },
                [values, read] { return int(values.indexOf(read())); },
                [values, write](int index) {
                    write(values.at(index));
                }};
    }

    // Reads the setting again whenever `owner` sends `signal`.
    template <typename Owner, typename Signal> void follow(Owner* owner, Signal signal) {
        connect(owner, signal, this, &ChoiceOption::changed);
    }

    QString label() const { return m_label; }
    QStringList choices() const { return m_setting.choices(); }
    int index() const { return m_setting.index(); }
    // An index outside the menu is ignored.
    void setIndex(int index);

signals:
    void changed();

private:
    QString m_label;
    Setting m_setting;
};
