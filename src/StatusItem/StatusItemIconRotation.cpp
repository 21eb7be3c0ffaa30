#include "StatusItem/StatusItemIconRotation.h"

#include "Actions/HExecuteActionListManager.h"

namespace {

class StatusItemIconRotation final : public HExecuteActionListManager::IconRotation {
 public:
  void StartIconRotation() override { StartStatusItemIconRotation(); }
  void StopIconRotation() override { StopStatusItemIconRotation(); }
};

}  // namespace

void RegisterStatusItemIconRotation() {
  static StatusItemIconRotation sRotation;
  HExecuteActionListManager::SetIconRotation(&sRotation);
}
