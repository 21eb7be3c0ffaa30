// The rounded background a HUD panel is filled with: it covers the whole panel, draws for the
// panel's controller, and lays the HUD's views out inside the margins of its chrome (the sides
// and the room for the title).
#pragma once

#include <QMargins>

class HUDContent;
class HUDController;
class HUDPanel;
class QVBoxLayout;

struct HUDPanelBackground {
  HUDContent* view = nullptr;    // owned by the panel
  QVBoxLayout* inner = nullptr;  // the background's layout, for the HUD's views
};

HUDPanelBackground FillHUDPanelWithBackground(HUDPanel& inPanel, HUDController* inController, const QMargins& inChrome);
