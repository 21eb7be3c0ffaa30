// Optional messaging on Qt objects: a selector is an invokable method (a slot or a
// Q_INVOKABLE) of that name.
#pragma once

#include <QObject>
#include <QVariant>

// The method's result when the object has a method of that name without arguments; an invalid
// QVariant when it has none, when the method returns nothing, or for a null object.
QVariant PerformSelectorIfResponds(QObject* inReceiver, const char* inSelector);
// The same with one argument, converted to the method's parameter type; an invalid QVariant
// also when it cannot be converted.
QVariant PerformSelectorIfResponds(QObject* inReceiver, const char* inSelector, const QVariant& inObject);
