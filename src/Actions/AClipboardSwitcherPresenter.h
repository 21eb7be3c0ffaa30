// Where the clipboard-switcher action opens its window. The window lives in a module above the
// actions and registers its show operation here at start-up; the operation takes the switcher
// type (0 cut, 1 copy, 2 paste) and opens, switches or closes the one switcher window.
#pragma once

#include <functional>

#include "CoreFoundation/CFBase.h"

using ClipboardSwitcherPresenter = std::function<void(UInt32 inType)>;

// An empty function takes the registration back.
void SetClipboardSwitcherPresenter(ClipboardSwitcherPresenter inShow);
// Without a registered window nothing opens; the first call since the last registration logs it.
void PresentClipboardSwitcher(UInt32 inType);
