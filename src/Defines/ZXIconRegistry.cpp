#include "Defines/ZXIconRegistry.h"

#include "CoreFoundation/CFBundle.h"
#include "CoreFoundation/CFURL.h"
#include "CFMethods/CFContainer.h"
#include "Carbon/Files.h"
#include "Carbon/Icons.h"
#include "CFMethods/XAssert.h"

namespace {

struct RegisteredIcon {
  const char* resource;
  OSType type;
};

// In registration order: 41 rows of 39 files ("KeyCaps" and "SelectMenuItem" twice).
const RegisteredIcon kRegisteredIcons[] = {
    {"zxicon", MakeOSType("zQVE")},
    {"newhotkey", MakeOSType("NHOT")},
    {"ClipboardIcon", MakeOSType("Clip")},
    {"MIDI", MakeOSType("MIDI")},
    {"HID", MakeOSType("HIDD")},
    {"StarRating", MakeOSType("Star")},
    {"multiaction", MakeOSType("MLTI")},
    {"Pause", MakeOSType("PAUZ")},
    {"SelectMenuItem", MakeOSType("PalB")},
    {"KeyCaps", MakeOSType("HotB")},
    {"Close", MakeOSType("Clos")},
    {"Stop", MakeOSType("QAPP")},
    {"ForceQuit", MakeOSType("FQAP")},
    {"MinimizedWindow", MakeOSType("MinW")},
    {"Minimize", MakeOSType("Mini")},
    {"Launch", MakeOSType("LAUN")},
    {"SoundIcon", MakeOSType("SnOn")},
    {"SoundOff", MakeOSType("SnOf")},
    {"SoundLow", MakeOSType("SnLw")},
    {"MoveClickMouse", MakeOSType("MCLK")},
    {"ExecuteShellScript", MakeOSType("Shel")},
    {"KeyCaps", MakeOSType("KeyC")},
    {"SelectMenuItem", MakeOSType("QVI*")},
    {"PlusSign", MakeOSType("PLUS")},
    {"MinusSign", MakeOSType("MNUS")},
    {"TimeClock", MakeOSType("CLOK")},
    {"PressButton", MakeOSType("PBUT")},
    {"TypedString", MakeOSType("TypS")},
    {"Next", MakeOSType("Next")},
    {"Previous", MakeOSType("Prev")},
    {"ScrollWheel", MakeOSType("Scwl")},
    {"ScreenSaver", MakeOSType("ScSa")},
    {"iTunesPlay", MakeOSType("iTpl")},
    {"iTunesPause", MakeOSType("iTpa")},
    {"iTunesStop", MakeOSType("iTst")},
    {"iTunesFastForward", MakeOSType("iTff")},
    {"iTunesRewind", MakeOSType("iTrw")},
    {"iTunesNext", MakeOSType("iTnx")},
    {"iTunesPrevious", MakeOSType("iTpv")},
    {"RecordingBackground", MakeOSType("RcBk")},
    {"Record", MakeOSType("Recd")},
};

void RegisterOne(const RegisteredIcon& inRow) {
  // Named as the failed assertion names it in the log.
  const struct {
    OSType creator;
    OSType type;
  } signature = {kZXIconCreator, inRow.type};
  CFCS name(CFStringCreateWithCString(kCFAllocatorDefault, inRow.resource, kCFStringEncodingUTF8));
  CFContainer<CFURLRef> resource(
      CFBundleCopyResourceURL(CFBundleGetMainBundle(), name.Get(), kZXIconResourceType, NULL));
  CFURLRef url = resource.Get();
  if (!url) {
    XAssert(url);
    return;
  }
  FSRef fs;
  if (!CFURLGetFSRef( url, &fs )) {
    XAssert(CFURLGetFSRef( url, &fs ));
    return;
  }
  IconRef icon = NULL;
  XAssertNoErr(RegisterIconRefFromFSRef( signature.creator, signature.type, &fs, &icon ));
  // The registration keeps its own reference.
  if (icon) ReleaseIconRef(icon);
}

}  // namespace

void ZXRegisterProgramIcons() {
  for (const RegisteredIcon& row : kRegisteredIcons) RegisterOne(row);
}
