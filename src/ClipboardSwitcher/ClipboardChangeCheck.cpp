#include "ClipboardSwitcher/ClipboardChangeCheck.h"

#include "Actions/HExecuteActionListManager.h"
#include "XCAF/XClipboardHistory.h"

namespace {

class ClipboardChangeCheck final : public HExecuteActionListManager::ClipboardCheck {
 public:
  void CheckClipboardChanged() override { ::CheckClipboardChanged(); }
};

}  // namespace

void RegisterClipboardChangeCheck() {
  static ClipboardChangeCheck sCheck;
  HExecuteActionListManager::SetClipboardCheck(&sCheck);
}
