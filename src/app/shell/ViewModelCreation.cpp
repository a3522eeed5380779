#include "app/shell/ViewModelCreation.h"

#include <QMetaObject>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

QObject* createWithViewModels(QQmlEngine& engine, QQmlComponent& component,
                              const QVariantMap& viewModels) {
    QObject* object = component.beginCreate(engine.rootContext());
    if (!object)
        return nullptr;
    QVariantMap declared;
    for (auto it = viewModels.cbegin(); it != viewModels.cend(); ++it)
        if (object->metaObject()->indexOfProperty(it.key().toUtf8().constData()) >= 0)
            declared.insert(it.key(), it.value());
    component.setInitialProperties(object, declared);
    component.completeCreate();
    if (component.isError()) {
        delete object;
        return nullptr;
    }
    return object;
}
