#include "Triggers/TTriggerFactory.h"

#include "Defines/ZXIconRegistry.h"
#include "Carbon/OSTypes.h"
#include "Triggers/THotKeyTrigger.h"
#include "Triggers/TStoredTrigger.h"
#include "CFMethods/XAssert.h"

namespace {

XIconSignature SystemIcon(const char (&inType)[5]) { return XIconSignature(kSystemIconsCreator, MakeOSType(inType)); }
XIconSignature OwnIcon(const char (&inType)[5]) { return XIconSignature(kZXIconCreator, MakeOSType(inType)); }

// One factory per kind, made on first use and kept for the process. Kinds whose own
// triggers are not built yet keep their stored form (TStoredTrigger) until they are.
const TTriggerFactory* KindFactory(TriggerType inType) {
  static const THotKeyFactory sHotKey;
  static const TStoredTriggerFactory sApplication(kTrigger_Application, SystemIcon("APPL"));
  static const TStoredTriggerFactory sTime(kTrigger_Time, OwnIcon("CLOK"));
  static const TStoredTriggerFactory sWake(kTrigger_Wake, SystemIcon("root"));
  static const TStoredTriggerFactory sMacroPalette(kTrigger_MacroPalette, SystemIcon("gwin"));
  static const TStoredTriggerFactory sStatusMenu(kTrigger_StatusMenu, OwnIcon("QVI*"));
  static const TStoredTriggerFactory sPublicWeb(kTrigger_PublicWeb, SystemIcon("gnet"));
  static const TStoredTriggerFactory sTypedString(kTrigger_TypedString, OwnIcon("TypS"));
  static const TStoredTriggerFactory sMIDI(kTrigger_MIDI, OwnIcon("MIDI"));
  static const TStoredTriggerFactory sHID(kTrigger_HID, OwnIcon("HIDD"));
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
