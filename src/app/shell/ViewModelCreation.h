#pragma once

#include <QVariantMap>

class QObject;
class QQmlComponent;
class QQmlEngine;

// Makes the component's object with those view-models it declares as properties. Every window
// and view is handed the whole set; each takes what it names, so a new view-model needs no
// change to the files that do not use it.
QObject* createWithViewModels(QQmlEngine& engine, QQmlComponent& component,
                              const QVariantMap& viewModels);
