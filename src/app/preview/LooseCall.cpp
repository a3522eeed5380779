#include "app/preview/LooseCall.h"

#include <QMetaMethod>
#include <QObject>

#include <array>

namespace LooseCall {

std::optional<QVariant> call(QObject* target, const char* method, const QVariantList& arguments) {
    if (!target || arguments.size() > 10)
        return std::nullopt;
    const QMetaObject* meta = target->metaObject();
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
            if (wanted != QMetaType::fromType<QVariant>() && !value.convert(wanted))
                return std::nullopt;
            converted.append(value);
        }
        std::array<QGenericArgument, 10> passed{};
        for (int i = 0; i < converted.size(); ++i) {
            const bool asVariant =
                candidate.parameterMetaType(i) == QMetaType::fromType<QVariant>();
            passed[size_t(i)] = QGenericArgument(candidate.parameterTypeName(i).constData(),
                                                 asVariant ? static_cast<const void*>(&converted[i])
                                                           : converted[i].constData());
        }
        const QMetaType returnType = candidate.returnMetaType();
        const bool returnsValue = returnType.isValid() && returnType.id() != QMetaType::Void;
        QVariant result = returnsValue ? QVariant(returnType) : QVariant();
        const QGenericReturnArgument resultArgument =
            returnsValue ? QGenericReturnArgument(candidate.typeName(), result.data())
                         : QGenericReturnArgument();
        if (!candidate.invoke(target, Qt::DirectConnection, resultArgument, passed[0], passed[1],
                              passed[2], passed[3], passed[4], passed[5], passed[6], passed[7],
                              passed[8], passed[9]))
            return std::nullopt;
        if (result.metaType() == QMetaType::fromType<QVariant>())
            return result.value<QVariant>();
        return result;
    }
    return std::nullopt;
}

} // namespace LooseCall
