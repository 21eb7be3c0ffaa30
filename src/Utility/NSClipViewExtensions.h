// The scroll area around a scroll area's viewport.
#pragma once

class QAbstractScrollArea;
class QWidget;

// The viewport's parent when that is a scroll area; otherwise the assertion "false" is logged
// and the result is NULL.
QAbstractScrollArea* ImmediateEnclosingScrollView(const QWidget* inClipView);
