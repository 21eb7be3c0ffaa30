#include "ClipboardSwitcher/ClipboardChangeCheck.h"

#include "Actions/HExecuteActionListManager.h"

namespace {

class ClipboardChangeCheck final : public HExecuteActionListManager::ClipboardCheck {
 public:
  void CheckClipboardChanged() override { ::CheckClipboardChanged(); }
};

}  // namespace

// Without a clipboard watcher there is no history to tell; the clipboard history takes this
// over when it is built.
void CheckClipboardChanged() {}

void RegisterClipboardChangeCheck() {
  static ClipboardChangeCheck sCheck;
  HExecuteActionListManager::SetClipboardCheck(&sCheck);
}
