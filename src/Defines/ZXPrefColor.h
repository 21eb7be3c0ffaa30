// The value of a colour setting: three or six hexadecimal digits, read as components 0 to 255.
#pragma once

#include "CoreFoundation/CFBase.h"

struct PrefColor {
  UInt16 red;
  UInt16 green;
  UInt16 blue;
};
