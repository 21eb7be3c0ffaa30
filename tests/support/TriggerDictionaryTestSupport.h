// Checks shared by the tests of the triggers' stored form.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "CFMethods/CFContainer.h"
#include "Triggers/TBaseTrigger.h"
#include "support/EngineTestSupport.h"

// Each of the keys is required: the complete dictionary without any one of them is refused with
// code -123, in a message that names the missing key.
inline void ExpectEachKeyRequired(CFDictionaryRef inComplete, std::initializer_list<const char*> inKeys) {
  for (const char* missing : inKeys) {
    SCOPED_TRACE(missing);
    CFContainer<CFMutableDictionaryRef> partial(CFDictionaryCreateMutableCopy(nullptr, 0, inComplete));
    CFCS key(Text(missing));
    CFDictionaryRemoveValue(partial.Get(), key.Get());
    const Thrown thrown = ThrownBy([&] { delete TBaseTrigger::CreateTriggerFromDictionary(partial.Get()); });
    EXPECT_EQ(thrown.code, -123);
    EXPECT_NE(thrown.message.find(missing), std::string::npos);
  }
}
