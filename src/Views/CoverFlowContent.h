// What a cover flow shows: its items, each an image and a name, asked for as they come into view,
// and the HUD's look that the names are drawn in.
#pragma once

#include <QIcon>
#include <QString>

class HUDDrawing;

class CoverFlowContent {
 public:
  virtual ~CoverFlowContent() = default;

  virtual int CoverFlowCount() = 0;
  // Drawn at the size of a tile, from the representation that suits it best.
  virtual QIcon CoverFlowImageAtIndex(int inIndex) = 0;
  virtual QString CoverFlowNameAtIndex(int inIndex) = 0;
  virtual HUDDrawing& drawing() = 0;
};
