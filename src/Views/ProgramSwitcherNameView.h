// A stand-alone name capsule, starting at the view's left edge and centred vertically.
#pragma once

#include <QString>
#include <QWidget>

class HUDController;

class ProgramSwitcherNameView : public QWidget {
 public:
  explicit ProgramSwitcherNameView(QWidget* inParent = nullptr) : QWidget(inParent) {}
  void setController(HUDController* inController) { mController = inController; }
  const QString& name() const { return mName; }
  // No redraw of its own: the caller redraws when it has set everything.
  void setName(const QString& inName) { mName = inName; }

 protected:
  void paintEvent(QPaintEvent* inEvent) override;

 private:
  HUDController* mController = nullptr;
  QString mName;
};
