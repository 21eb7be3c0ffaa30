// Between the layer's strings and Qt's: both hold UTF-16 code units, so these are plain copies.
#pragma once

#include <QString>

#include "CoreFoundation/CFString.h"

// A NULL string gives a null QString; an empty one an empty, non-null QString.
QString QStringFromCFString(CFStringRef string);
// The caller owns the result.
CFStringRef CFStringCreateWithQString(const QString& string);
