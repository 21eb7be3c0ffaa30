#include "Actions/AScrollWheelEvent.h"

#include <cstdlib>
#include <limits>

#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "CFMethods/XAssert.h"
#include "CoreGraphics/CGEventPosting.h"
#include "CoreGraphics/CGEventStateCombining.h"
#include "XCAF/XException.h"

namespace {

const CFStringRef kDirectionNames[] = {CFSTR("Horizontal"), CFSTR("Vertical"), NULL};

SInt32 Sign(SInt32 inValue) { return inValue > 0 ? 1 : (inValue < 0 ? -1 : 0); }

}  // namespace

void AScrollWheelEvent::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  outDictionary->SetValue(CFSTR("ScrollAmount"), static_cast<SInt64>(mAmount));
  outDictionary->SetValue(CFSTR("ScrollDirection"), kDirectionNames[mDirection]);
}

void AScrollWheelEvent::LoadFromDictionary(CFDictionaryRef dictionary) {
  SInt32 mScrollAmount = 0;
  XThrowIfNot(dictionary->Get( CFSTR("ScrollAmount"), mScrollAmount ));
  mAmount = mScrollAmount;
  mDirection = static_cast<Direction>(dictionary->Get(CFSTR("ScrollDirection"), kDirectionNames, Vertical));
}

HBaseAction* AScrollWheelEvent::MergeWith(const HBaseAction* inNext) const {
  XAssert( inNext );
  const auto* next = dynamic_cast<const AScrollWheelEvent*>(inNext);
  if (!next) return NULL;
  if (mAmount == 0) return next->Clone();
  if (next->mAmount == 0) return Clone();
  if (next->mDirection != mDirection || Sign(next->mAmount) != Sign(mAmount)) return NULL;
  // Amounts of one sign add up to at most the widest amount of that sign.
  const SInt64 sum = static_cast<SInt64>(mAmount) + next->mAmount;
  auto* merged = static_cast<AScrollWheelEvent*>(Clone());
  merged->mAmount = static_cast<SInt32>(
      sum > std::numeric_limits<SInt32>::max() ? std::numeric_limits<SInt32>::max()
                                               : (sum < std::numeric_limits<SInt32>::min() ? std::numeric_limits<SInt32>::min() : sum));
  return merged;
}

CFStringRef AScrollWheelEvent::GetTitle() const {
  CFStringRef key;
  if (mDirection == Vertical)
    key = mAmount >= 1 ? CFSTR("aScrollWheel_ActionDescFormatUp") : CFSTR("aScrollWheel_ActionDescFormatDown");
  else
    key = mAmount >= 1 ? CFSTR("aScrollWheel_ActionDescFormatLeft") : CFSTR("aScrollWheel_ActionDescFormatRight");
  CFCS format(CopyLocalizedString(key));
  return CreateStringWithFormat(format.Get(), static_cast<long long>(std::llabs(static_cast<long long>(mAmount))));
}

float AScrollWheelEvent::DoAction() {
  XAssertNoErr(::CGEnableEventStateCombining( false ));
  const SInt32 dirn = Sign(mAmount);
  SInt64 remaining = std::llabs(static_cast<long long>(mAmount));
  while (remaining > 0) {
    const SInt32 cur = static_cast<SInt32>(remaining > 20 ? 10 : (remaining > 10 ? remaining / 2 : remaining));
    if (mDirection == Vertical)
      XAssertNoErr(::CGPostScrollWheelEvent( 1, cur * dirn ));
    else
      XAssertNoErr(::CGPostScrollWheelEvent( 2, 0, cur * dirn ));
    remaining -= cur;
  }
  XAssertNoErr(::CGEnableEventStateCombining( true ));
  return 1.0f;
}
