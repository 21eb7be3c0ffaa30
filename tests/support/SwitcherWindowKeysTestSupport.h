// Tests that read the switchers' window keys: each starts from the defaults, in a private home,
// and leaves none of its keys behind.
#pragma once

#include "Utility/ZXSwitcherWindowKeys.h"
#include "support/XFileTestSupport.h"

class SwitcherWindowKeysTest : public XFileTest {
 protected:
  void SetUp() override {
    XFileTest::SetUp();
    ResetSwitcherWindowKeysForTesting();
  }
  void TearDown() override {
    ResetSwitcherWindowKeysForTesting();
    XFileTest::TearDown();
  }
};
