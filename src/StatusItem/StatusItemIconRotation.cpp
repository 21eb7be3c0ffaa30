#include "StatusItem/StatusItemIconRotation.h"

#include "Actions/HExecuteActionListManager.h"

namespace {

class StatusItemIconRotation final : public HExecuteActionListManager::IconRotation {
 public:
  void StartIconRotation() override { StartStatusItemIconRotation(); }
  void StopIconRotation() override { StopStatusItemIconRotation(); }
};

}  // namespace

// Without a status item there is no icon to turn; the status item's controller takes these
// over when it is built.
void StartStatusItemIconRotation() {}
void StopStatusItemIconRotation() {}

void RegisterStatusItemIconRotation() {
  static StatusItemIconRotation sRotation;
  HExecuteActionListManager::SetIconRotation(&sRotation);
}
