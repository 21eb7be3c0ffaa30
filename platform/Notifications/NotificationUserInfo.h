// User information as it travels on the bus: the XML property-list bytes of a dictionary, or
// no bytes for none.
#pragma once

#include <QByteArray>
#include <QString>

#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/internal/CFOwnedRef.h"

namespace qvnotify {

// False when the value is not a property list (NULL gives no bytes and true).
bool EncodeUserInfo(CFDictionaryRef userInfo, QByteArray& outBytes);
// False, with the reason, when the bytes are not the XML form of a dictionary.
bool DecodeUserInfo(const QByteArray& bytes, qvcf::OwnedRef& outUserInfo, QString& outError);

}  // namespace qvnotify
