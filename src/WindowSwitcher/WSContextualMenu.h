// The window switcher's item menu: the selected window's name as its title, then close and
// minimise, each toggling the mark of the selected window.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class QAction;
class QMenu;

class WSContextualMenu {
 public:
  WSContextualMenu(std::function<void()> inClose, std::function<void()> inMinimize);
  ~WSContextualMenu();
  WSContextualMenu(const WSContextualMenu&) = delete;
  WSContextualMenu& operator=(const WSContextualMenu&) = delete;

  QMenu& Menu() { return *mMenu; }
  QAction* mTitleMenuItem = nullptr;
  QAction* mCloseItem = nullptr;
  QAction* mMinimizeItem = nullptr;

 private:
  std::unique_ptr<QMenu> mMenu;
};
