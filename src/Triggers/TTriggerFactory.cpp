#include "Triggers/TTriggerFactory.h"

#include "Defines/ZXIconRegistry.h"
#include "Triggers/TApplicationTrigger.h"
#include "Triggers/THIDTrigger.h"
#include "Triggers/THotKeyTrigger.h"
#include "Triggers/TMIDITrigger.h"
#include "Triggers/TMacroPaletteTrigger.h"
#include "Triggers/TPublicWebTrigger.h"
#include "Triggers/TStatusMenuTrigger.h"
#include "Triggers/TTimeTrigger.h"
#include "Triggers/TTypedStringTrigger.h"
#include "Triggers/TWakeTrigger.h"
#include "CFMethods/XAssert.h"

namespace {

// One factory per kind, made on first use and kept for the process.
const TTriggerFactory* KindFactory(TriggerType inType) {
  static const THotKeyFactory sHotKey;
  static const TApplicationTriggerFactory sApplication;
  static const TTimeTriggerFactory sTime;
  static const TWakeTriggerFactory sWake;
  static const TMacroPaletteTriggerFactory sMacroPalette;
  static const TStatusMenuTriggerFactory sStatusMenu;
  static const TPublicWebTriggerFactory sPublicWeb;
  static const TTypedStringTriggerFactory sTypedString;
  static const TMIDITriggerFactory sMIDI;
  static const THIDTriggerFactory sHID;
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

XIcon TTriggerFactory::GetIcon() const {
  if (!mFactory) {
    XAssert( mFactory );
    return XIcon(kZXIconCreator, kZXIconCreator);
  }
  // The icon is made when asked for, so that no image is made before the application is.
  return mFactory == this ? XIcon(mIcon) : mFactory->GetIcon();
}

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
