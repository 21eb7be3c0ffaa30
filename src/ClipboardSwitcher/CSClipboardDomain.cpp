#include "ClipboardSwitcher/CSClipboardDomain.h"

namespace {

CSClipboardDomain* gDomain = nullptr;

}  // namespace

CSClipboardDomain::CSClipboardDomain() : mPrevious(gDomain) { gDomain = this; }

CSClipboardDomain::~CSClipboardDomain() {
  if (gDomain == this) gDomain = mPrevious;
}

CSClipboardDomain* CSClipboardDomain::GetDomain() { return gDomain; }
