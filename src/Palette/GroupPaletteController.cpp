#include "Palette/GroupPaletteController.h"

#include "CFMethods/CFContainer.h"
#include "CoreFoundation/CFQt.h"
#include "Macros/MMacroGroup.h"
#include "Palette/PaletteWindow.h"
#include "Palette/PaletteWindowPosition.h"

using namespace qvpalette;

namespace {

CFStringRef CopyGroupUID(MMacroGroup* inGroup) { return inGroup->GetUID(); }

}  // namespace

GroupPaletteController::GroupPaletteController(MMacroGroup* inGroup)
    : mWindowLocationPrefID(CFCS(CopyGroupUID(inGroup)).Get()), mMacroGroup(inGroup) {}

GroupPaletteController::~GroupPaletteController() = default;

GroupPaletteController* GroupPaletteController::CreateWithMacroGroup(MMacroGroup* inGroup) {
  auto* controller = new GroupPaletteController(inGroup);
  controller->Setup();
  CFCS name(inGroup->GetName());
  controller->mPanel->setWindowTitle(QStringFromCFString(name.Get()));
  controller->mPanel->Part(kPartIcon).hidden = true;
  controller->ResyncMatrix();
  controller->ResizeWindowToContent();
  controller->SetWindowPositionFromPref();
  controller->ShowHide();
  return controller;
}

void GroupPaletteController::RegisterAsGroupPalettes() {
  SetMacroGroupPaletteFactory(
      [](MMacroGroup* inGroup) -> MacroGroupPaletteController* { return CreateWithMacroGroup(inGroup); });
}

void GroupPaletteController::UpdateMacroItemList(std::vector<MacroPaletteItem*>& ioList) {
  if (mMacroGroup) mMacroGroup->AddPaletteItems(ioList);
}

void GroupPaletteController::SetWindowPositionFromPref() {
  CGRect stored;
  CGRect frame = mPanel->Frame();
  if (ReadWindowFrame(mWindowLocationPrefID, stored)) {
    // The position only: the window keeps the size its entries gave it, its top-left corner
    // where the stored one was.
    frame.origin.x = stored.origin.x;
    frame.origin.y = stored.origin.y + stored.size.height - frame.size.height;
  }
  mPanel->SetFrame(FrameMovedOntoScreen(frame, CurrentScreenAreas()));
}

void GroupPaletteController::SaveWindowPositionToPref() { SaveWindowFrame(mWindowLocationPrefID, mPanel->Frame()); }

void GroupPaletteController::Kill() {
  mMacroGroup = NULL;
  if (mPanel->isVisible())
    mPanel->CloseWindowNow();
  else
    BasePaletteController::windowWillClose();
}

void GroupPaletteController::windowWillClose() {
  if (MMacroGroup* group = mMacroGroup) {
    mMacroGroup = NULL;
    group->PaletteWillClose();
  }
  BasePaletteController::windowWillClose();
}
