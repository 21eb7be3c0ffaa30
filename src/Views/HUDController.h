// What the HUD views ask their controller: the drawing whose colours and styles they paint with.
#pragma once

class HUDDrawing;

class HUDController {
 public:
  virtual ~HUDController() = default;
  virtual HUDDrawing& drawing() = 0;
};
