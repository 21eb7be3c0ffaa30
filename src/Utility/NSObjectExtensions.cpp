#include "Utility/NSObjectExtensions.h"

#include <QByteArray>
#include <QMetaMethod>
#include <QMetaObject>
#include <vector>

namespace {

QVariant Perform(QObject* inReceiver, const char* inSelector, const std::vector<QVariant>& inArguments) {
  if (!inReceiver || !inSelector) return QVariant();
  const QMetaObject* meta = inReceiver->metaObject();
  const QByteArray name(inSelector);
  for (int i = meta->methodCount() - 1; i >= 0; --i) {  // the most derived class's first
    const QMetaMethod method = meta->method(i);
    if (method.name() != name || method.parameterCount() != static_cast<int>(inArguments.size())) continue;
    if (method.methodType() != QMetaMethod::Slot && method.methodType() != QMetaMethod::Method) continue;
    std::vector<QVariant> converted;
    for (size_t a = 0; a < inArguments.size(); ++a) {
      QVariant value = inArguments[a];
      if (!value.convert(method.parameterMetaType(static_cast<int>(a)))) return QVariant();
      converted.push_back(std::move(value));
    }
    const QMetaType returnType = method.returnMetaType();
    const bool returnsValue = returnType.isValid() && returnType.id() != QMetaType::Void;
    QVariant result = returnsValue ? QVariant(returnType) : QVariant();
    QGenericReturnArgument returned = returnsValue ? QGenericReturnArgument(method.typeName(), result.data())
                                                   : QGenericReturnArgument();
    bool invoked = false;
    if (converted.empty())
      invoked = method.invoke(inReceiver, Qt::DirectConnection, returned);
    else
      invoked = method.invoke(inReceiver, Qt::DirectConnection, returned,
                              QGenericArgument(converted[0].typeName(), converted[0].constData()));
    return invoked ? result : QVariant();
  }
  return QVariant();
}

}  // namespace

QVariant PerformSelectorIfResponds(QObject* inReceiver, const char* inSelector) {
  return Perform(inReceiver, inSelector, {});
}

QVariant PerformSelectorIfResponds(QObject* inReceiver, const char* inSelector, const QVariant& inObject) {
  return Perform(inReceiver, inSelector, {inObject});
}
