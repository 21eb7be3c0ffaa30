// xcb's XKB header names a field "explicit", a C++ keyword; it is renamed while it is read.
#pragma once

#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
