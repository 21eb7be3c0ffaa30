#include "Actions/ASearch.h"

#include "XCAF/XErrorHandler.h"

namespace {
SearchPanelOpener gOpener;
}  // namespace

void SetSearchPanelOpener(SearchPanelOpener inOpener) { gOpener = std::move(inOpener); }

ASearch::~ASearch() {
  if (mPanel) mPanel->Kill();
}

float ASearch::DoAction() {
  if (mPanel) mPanel->Kill();
  mPanel.reset();
  if (gOpener)
    mPanel = gOpener();
  else
    XLog("always", CFSTR("No search panel is available in this program: the search action shows nothing"));
  return 20.0f;
}

bool ASearch::IsActionCompleted() {
  if (mPanel && mPanel->IsComplete()) mPanel.reset();
  return mPanel == nullptr;
}
