#pragma once

#include <QVariant>
#include <QVariantList>

#include <optional>

class QObject;

// Calls an invokable method of an object known only by its name and number of arguments,
// converting each argument to the type the method declares (a path may be taken as a string
// or a file URL, a time as a double or a float). Nothing when there is no such method or an
// argument cannot be converted; a method returning nothing gives an invalid QVariant.
namespace LooseCall {
std::optional<QVariant> call(QObject* target, const char* method, const QVariantList& arguments);
}
