// Choosing the screen for a window frame.
#pragma once

#include <QList>
#include <QRect>

class QScreen;

// The index of the frame whose intersection with inFrame is largest, the earlier one of equal
// ones; 0 when none meets it; -1 without frames.
int BestScreenIndexForFrame(const QList<QRect>& inScreenFrames, const QRect& inFrame);
// The same over the application's screens (the primary first); NULL without screens.
QScreen* BestScreenForFrame(const QRect& inFrame);
