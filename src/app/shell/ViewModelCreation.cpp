/*
 * Builds a component's object in two stages, so that the view-models it declares are in place
 * before its bindings are completed.
 */
#include "app/shell/ViewModelCreation.h"

#include <QMetaObject>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

QObject* createWithViewModels(QQmlEngine& engine, QQmlComponent& component,
                              const QVariantMap& viewModels) {
    QObject* object = component.beginCreate(engine.rootContext());
    if (!object)
        return nullptr;
    QVariantMap declared;
    // Only properties meant to be handed in: a read-only one of the same name is the view's own.
    for (auto it = viewModels.cbegin(); it != viewModels.cend(); ++it) {
        const QMetaObject* meta = object->metaObject();
        const int index = meta->indexOfProperty(it.key().toUtf8().constData());
        if (index >= 0 && meta->property(index).isWritable())
            declared.insert(it.key(), it.value());
    }
    component.setInitialProperties(object, declared);
    component.completeCreate();
    // completeCreate returns nothing, so a failure shows only in the component's state. Until it
    // is returned, the object belongs to this function and must be deleted here.
    if (component.isError()) {
        delete object;
        return nullptr;
    }
    return object;
}
