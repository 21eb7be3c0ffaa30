#include "Palette/DuplicateMacroPaletteController.h"

#include <QGuiApplication>
#include <QScreen>

#include "Actions/MacroDeactivatorListener.h"
#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"
#include "CFMethods/XAssert.h"
#include "CoreFoundation/CFQt.h"
#include "CoreFoundation/CallBarrier.h"
#include "Macros/MMacro.h"
#include "Palette/DuplicateMacroPaletteHotKey.h"
#include "Palette/PaletteWindow.h"
#include "Palette/PaletteWindowPosition.h"
#include "Triggers/MacroPaletteItem.h"
#include "Triggers/TDuplicateMacroChooser.h"
#include "XCAF/XNotificationCenter.h"

using namespace qvpalette;

namespace {

const CFStringRef kMacroDeactivator = CFSTR("MacroDeactivator");
DuplicateMacroPaletteController* gOpenChooser = NULL;

class DuplicateMacroListEntry final : public MacroPaletteItem {
 public:
  explicit DuplicateMacroListEntry(const MMacro* inMacro) : mMacro(const_cast<MMacro*>(inMacro)) {}
  MMacro* GetMacro() const override { return mMacro; }
  void Fire() override {
    CFCS triggerBy(CopyLocalizedString(CFSTR("TriggerByDuplicateMacroPalette")));
    mMacro->ExecuteTriggeredBy(triggerBy.Get(), NULL);
  }

 private:
  MMacro* mMacro;
};

class DuplicateMacroPaletteChooser final : public TDuplicateMacroChooser {
 public:
  void OfferMacros(const std::vector<const MMacro*>& inMacros, CFStringRef inTitle) override {
    DuplicateMacroPaletteController::CreateWithMacros(inMacros, inTitle);
  }
};

}  // namespace

class DuplicateMacroDeactivation : public XNotificationCenter {
 public:
  explicit DuplicateMacroDeactivation(DuplicateMacroPaletteController* inController) : mController(inController) {
    AddObserver(kMacroDeactivator);
  }
  void HandleNotification(CFStringRef inName, CFDictionaryRef inUserInfo) override {
    if (CFStringCompare(inName, kMacroDeactivator, 0) == kCFCompareEqualTo) {
      mController->macroDeactivator();
      return;  // this object may be gone now
    }
    XNotificationCenter::HandleNotification(inName, inUserInfo);
  }

 private:
  DuplicateMacroPaletteController* mController;
};

DuplicateMacroPaletteController::DuplicateMacroPaletteController() = default;

DuplicateMacroPaletteController::~DuplicateMacroPaletteController() {
  DropHotKeys();
  StopListening();
  if (gOpenChooser == this) gOpenChooser = NULL;
}

DuplicateMacroPaletteController* DuplicateMacroPaletteController::CreateWithMacros(
    const std::vector<const MMacro*>& inMacros, CFStringRef inTitle) {
  XAssert( inMacros.size() > 0 );
  if (inMacros.empty()) return NULL;
  if (DuplicateMacroPaletteController* open = gOpenChooser) {
    gOpenChooser = NULL;
    open->CloseWindow();
  }
  auto* controller = new DuplicateMacroPaletteController;
  gOpenChooser = controller;
  controller->SetupWitMacros(inMacros, inTitle);
  controller->ShowHide();
  return controller;
}

DuplicateMacroPaletteController* DuplicateMacroPaletteController::OpenChooser() { return gOpenChooser; }

void DuplicateMacroPaletteController::RegisterAsChooser() {
  static DuplicateMacroPaletteChooser sChooser;
  TDuplicateMacroChooser::Set(&sChooser);
}

void DuplicateMacroPaletteController::SetupWitMacros(const std::vector<const MMacro*>& inMacros,
                                                     CFStringRef inTitle) {
  mMacros = inMacros;
  Setup();
  mPanel->setWindowTitle(QStringFromCFString(inTitle));
  mPanel->Part(kPartIcon).hidden = true;
  ResyncMatrix();
  ResizeWindowToContent();
  SetWindowPositionFromPref();
  mListening = true;
  MacroDeactivatorListener::Acquire();
  mDeactivation = std::make_unique<DuplicateMacroDeactivation>(this);
  // After the listener, so that its handlers see each key press first.
  mHotKeyHandler = std::make_unique<DuplicateMacroPaletteHotKey>(this, int(mMacros.size()));
}

void DuplicateMacroPaletteController::UpdateMacroItemList(std::vector<MacroPaletteItem*>& ioList) {
  for (const MMacro* macro : mMacros) ioList.push_back(new DuplicateMacroListEntry(macro));
}

void DuplicateMacroPaletteController::SetWindowPositionFromPref() {
  // Centred each time; the position is never kept.
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  QRect frame = mPanel->geometry();
  frame.moveCenter(area.center());
  mPanel->move(frame.topLeft());
}

void DuplicateMacroPaletteController::DigitPressed(UInt32 inID) {
  if (inID == 0) {
    CloseWindow();
    return;
  }
  if (mChosen || CFIndex(inID) > Count()) return;
  mChosen = true;
  FireMacro(int(inID) - 1);
}

void DuplicateMacroPaletteController::StopListening() {
  if (!mListening) return;
  mListening = false;
  // The object may be in the middle of delivering the notification: it goes with the controller.
  if (mDeactivation) mDeactivation->RemoveAllObservers();
  MacroDeactivatorListener::Release();
}

void DuplicateMacroPaletteController::DropHotKeys() { mHotKeyHandler.reset(); }

void DuplicateMacroPaletteController::macroDeactivator() {
  StopListening();
  DropHotKeys();
  mPanel->CloseWindowNow();
}

void DuplicateMacroPaletteController::windowWillClose() {
  StopListening();
  DropHotKeys();
  if (gOpenChooser == this) gOpenChooser = NULL;
  // No position to keep; the entries stay until the controller goes, for a digit just typed.
  ReleaseWhenIdle();
}
