// What a cover flow shows: its items, each an image and a name, asked for as they come into view.
#pragma once

#include <QIcon>
#include <QString>

class CoverFlowContent {
 public:
  virtual ~CoverFlowContent() = default;

  virtual int CoverFlowCount() = 0;
  // Drawn at the size of a tile, from the representation that suits it best.
  virtual QIcon CoverFlowImageAtIndex(int inIndex) = 0;
  virtual QString CoverFlowNameAtIndex(int inIndex) = 0;
};
