// The web-search action: a small panel with one text field whose text goes to the web search
// engine. The macro waits while the panel is open; it never stops the macro.
#pragma once

#include <functional>
#include <memory>

#include "Actions/HBaseAction.h"

// An open search panel as the action sees it. The panel lives in a module above the actions,
// which registers how to open one at start-up.
class HSearchPanel {
 public:
  virtual ~HSearchPanel() = default;
  // True once the panel has closed, for whatever reason; asking may close it after its idle
  // time-out.
  virtual bool IsComplete() = 0;
  // Closes the panel unless it has closed.
  virtual void Kill() = 0;
};

using SearchPanelOpener = std::function<std::unique_ptr<HSearchPanel>()>;
// An empty function takes the registration back.
void SetSearchPanelOpener(SearchPanelOpener inOpener);

class ASearch : public HBaseAction {
 public:
  ASearch() = default;
  // A copy starts with no panel.
  ASearch(const ASearch& inOther) : HBaseAction(inOther) {}
  // Closes a panel still open.
  ~ASearch() override;

  void SaveToDictionary(CFMutableDictionaryRef) const override {}
  void LoadFromDictionary(CFDictionaryRef) override {}
  HBaseAction* Clone() const override { return new ASearch(*this); }
  HBaseAction* CreateNew() const override { return new ASearch; }
  SInt32 GetActionType() const override { return hkaSearch; }
  float DoAction() override;
  // Once the panel has closed.
  bool IsActionCompleted() override;
  // Beyond the panel's own idle time-out.
  double TimeoutSeconds() const override { return 999.0; }

  bool HasOpenPanel() const { return mPanel != nullptr; }

 private:
  std::unique_ptr<HSearchPanel> mPanel;
};
