// The search panel: a HUD panel with one text field. Return sends the text to the web search
// engine and closes the panel, Escape closes it; it also closes when it stops being the active
// window and after 60 seconds without typing (on the monotonic clock).
#pragma once

#include <QString>
#include <QUrl>
#include <memory>

#include "Actions/ASearch.h"
#include "Views/HUDPanelController.h"

class HUDContent;
class HUDDrawing;
class HUDPanel;
class QLineEdit;

class SearchWindowController final : public HUDPanelController, public HSearchPanel {
 public:
  static constexpr double kIdleTimeout = 60.0;

  // A new controller with its panel shown.
  static std::unique_ptr<SearchWindowController> Create();
  // Gives the focus back to the front application.
  ~SearchWindowController() override;

  void Show();
  void doSearch();
  void cancel();
  bool IsComplete() override;
  void Kill() override;

  HUDPanelBase* panel() override;
  HUDDrawing& drawing() override { return *mDrawing; }
  bool ForceKey() const override { return true; }
  bool TransparentWindow() const override { return true; }
  void windowWillClose() override;

  QLineEdit& Field() { return *mField; }
  const QString& lastText() const { return mLastText; }
  void setLastText(const QString& inText) { mLastText = inText; }

  // The query URL of the web search engine for the text, the text percent-encoded as one query
  // value.
  static QUrl SearchURL(const QString& inText);

 private:
  SearchWindowController();

  std::unique_ptr<HUDDrawing> mDrawing;
  std::unique_ptr<HUDPanel> mPanel;
  HUDContent* mBackground = nullptr;
  QLineEdit* mField = nullptr;
  bool mClosed = false;
  double mTimeOutTime = 0;  // monotonic seconds
  QString mLastText;
};

// At engine start: the search actions open their panels here.
void RegisterSearchPanel();
