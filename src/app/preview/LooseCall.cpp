/*
 * Finds a method through the target's meta-object, converts the arguments to its declared types
 * and invokes it directly. The first candidate that matches by name, argument count and kind
 * decides the outcome: if a conversion or the call fails, the result is nullopt and no other
 * overload is tried.
 */
#include "app/preview/LooseCall.h"

#include <QMetaMethod>
#include <QObject>
#include <QUrl>

#include <array>

namespace LooseCall {

std::optional<QVariant> call(QObject* target, const char* method, const QVariantList& arguments) {
    // Ten is the size of the argument array below and the number of arguments handed to invoke().
    if (!target || arguments.size() > 10)
        return std::nullopt;
    const QMetaObject* meta = target->metaObject();
    // Inherited methods have the lower indices, so counting down finds the most derived class's
    // method first.
    for (int index = meta->methodCount() - 1; index >= 0; --index) {
        const QMetaMethod candidate = meta->method(index);
        if (candidate.name() != method || candidate.parameterCount() != arguments.size() ||
            (candidate.methodType() != QMetaMethod::Method &&
             candidate.methodType() != QMetaMethod::Slot))
            continue;
        QVariantList converted;
        for (int i = 0; i < arguments.size(); ++i) {
            QVariant value = arguments[i];
            const QMetaType wanted = candidate.parameterMetaType(i);
            // A path where a URL is wanted is a file's URL, not a relative address.
            if (wanted == QMetaType::fromType<QUrl>() &&
                value.metaType() == QMetaType::fromType<QString>())
                value = QUrl::fromLocalFile(value.toString());
            else if (wanted != QMetaType::fromType<QVariant>() && !value.convert(wanted))
                return std::nullopt;
            converted.append(value);
        }
        // The argument records point into these; they must outlive the call.
        QList<QByteArray> typeNames;
        for (int i = 0; i < converted.size(); ++i)
            typeNames.append(candidate.parameterTypeName(i));
        // Unused places stay empty, which invoke() takes as the end of the arguments.
        std::array<QGenericArgument, 10> passed{};
        for (int i = 0; i < converted.size(); ++i) {
            // A QVariant parameter needs the address of the variant itself; other types need the
            // address of the value held inside it.
            const bool asVariant =
                candidate.parameterMetaType(i) == QMetaType::fromType<QVariant>();
            passed[size_t(i)] = QGenericArgument(typeNames[i].constData(),
                                                 asVariant ? static_cast<const void*>(&converted[i])
                                                           : converted[i].constData());
        }
        const QMetaType returnType = candidate.returnMetaType();
        const bool returnsValue = returnType.isValid() && returnType.id() != QMetaType::Void;
        // Creates a default value of the return type, giving invoke() storage to write into.
        QVariant result = returnsValue ? QVariant(returnType) : QVariant();
        const QByteArray returnName = candidate.typeName();
        const QGenericReturnArgument resultArgument =
            returnsValue ? QGenericReturnArgument(returnName.constData(), result.data())
                         : QGenericReturnArgument();
        // A direct connection runs the method before invoke() returns, which a return value
        // requires.
        if (!candidate.invoke(target, Qt::DirectConnection, resultArgument, passed[0], passed[1],
                              passed[2], passed[3], passed[4], passed[5], passed[6], passed[7],
                              passed[8], passed[9]))
            return std::nullopt;
        // A method that returns a QVariant leaves one nested in the other, so the inner one is
        // handed out.
        if (result.metaType() == QMetaType::fromType<QVariant>())
            return result.value<QVariant>();
        return result;
    }
    return std::nullopt;
}

} // namespace LooseCall
