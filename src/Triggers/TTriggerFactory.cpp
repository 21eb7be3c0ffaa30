#include "Triggers/TTriggerFactory.h"

#include "Triggers/THotKeyTrigger.h"
#include "Triggers/TStoredTrigger.h"
#include "XCAF/XAssert.h"

namespace {

// One factory per kind, made on first use and kept for the process. Kinds whose own
// triggers are not built yet keep their stored form (TStoredTrigger) until they are.
const TTriggerFactory* KindFactory(TriggerType inType) {
  static const THotKeyFactory sHotKey;
  static const TStoredTriggerFactory sApplication(kTrigger_Application);
  static const TStoredTriggerFactory sTime(kTrigger_Time);
  static const TStoredTriggerFactory sWake(kTrigger_Wake);
  static const TStoredTriggerFactory sMacroPalette(kTrigger_MacroPalette);
  static const TStoredTriggerFactory sStatusMenu(kTrigger_StatusMenu);
  static const TStoredTriggerFactory sPublicWeb(kTrigger_PublicWeb);
  static const TStoredTriggerFactory sTypedString(kTrigger_TypedString);
  static const TStoredTriggerFactory sMIDI(kTrigger_MIDI);
  static const TStoredTriggerFactory sHID(kTrigger_HID);
  switch (inType) {
    case kTrigger_HotKey: return &sHotKey;
    case kTrigger_Application: return &sApplication;
    case kTrigger_Time: return &sTime;
    case kTrigger_Wake: return &sWake;
    case kTrigger_MacroPalette: return &sMacroPalette;
    case kTrigger_StatusMenu: return &sStatusMenu;
    case kTrigger_PublicWeb: return &sPublicWeb;
    case kTrigger_TypedString: return &sTypedString;
    case kTrigger_MIDI: return &sMIDI;
    case kTrigger_HID: return &sHID;
    case kTrigger_NONE: break;
  }
  XAssert( false );
  return NULL;
}

}  // namespace

TTriggerFactory::TTriggerFactory(TriggerType inType) : mFactory(KindFactory(inType)) {}

TBaseTrigger* TTriggerFactory::CreateTrigger() const {
  if (!mFactory) {
    XAssert( mFactory );
    return NULL;
  }
  return mFactory->CreateTrigger();
}

TBaseTriggerTypeManager* TTriggerFactory::CreateManager() const {
  if (!mFactory) {
    XAssert( mFactory );
    return NULL;
  }
  return mFactory->CreateManager();
}
