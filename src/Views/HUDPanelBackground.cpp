#include "Views/HUDPanelBackground.h"

#include <QVBoxLayout>

#include "Views/HUDContent.h"
#include "Views/HUDPanelBase.h"

HUDPanelBackground FillHUDPanelWithBackground(HUDPanel& inPanel, HUDController* inController, const QMargins& inChrome) {
  auto* layout = new QVBoxLayout(&inPanel);
  layout->setContentsMargins(0, 0, 0, 0);
  HUDPanelBackground background;
  background.view = new HUDContent(&inPanel);
  background.view->setController(inController);
  layout->addWidget(background.view);
  background.inner = new QVBoxLayout(background.view);
  background.inner->setContentsMargins(inChrome);
  return background;
}
