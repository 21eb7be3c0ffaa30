#include "ProgramSwitcher/PSQtKeyPress.h"

#include <QKeyEvent>

PSKeyPress PSKeyPressOf(const QKeyEvent& inEvent) {
  PSKeyPress key;
  key.repeat = inEvent.isAutoRepeat();
  key.shift = inEvent.modifiers().testFlag(Qt::ShiftModifier);
  switch (inEvent.key()) {
    case Qt::Key_Escape: key.character = 27; break;
    case Qt::Key_Tab: key.character = 9; break;
    case Qt::Key_Backtab: key.character = 25; break;
    case Qt::Key_Return: key.character = 13; break;
    case Qt::Key_Enter: key.character = 3; break;
    case Qt::Key_Backspace: key.character = 0x7F; break;
    case Qt::Key_Delete: key.character = kPSForwardDelete; break;
    case Qt::Key_Left: key.character = kPSLeftArrow; break;
    case Qt::Key_Right: key.character = kPSRightArrow; break;
    case Qt::Key_Up: key.character = kPSUpArrow; break;
    case Qt::Key_Down: key.character = kPSDownArrow; break;
    default: {
      const QString text = inEvent.text();
      if (text.size() == 1) key.character = text.at(0).unicode();
    }
  }
  return key;
}
