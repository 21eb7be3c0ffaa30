#include "Views/ToggleMacroGroupHUD.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <set>

#include "Defines/ZXPreferenceKeys.h"
#include "Views/HUDContent.h"
#include "Views/HUDDrawing.h"
#include "Views/HUDPanelBase.h"
#include "XCAF/ZXPreferences.h"

namespace {

std::set<ToggleMacroGroupHUD*>& OpenHUDs() {
  static std::set<ToggleMacroGroupHUD*> sOpen;
  return sOpen;
}

QColor StateColor(bool inEnabled) {
  PrefColor color = inEnabled ? kDefault_MacroToggleEnabledColor : kDefault_MacroToggleDisabledColor;
  ZXPreferences::GetColor(inEnabled ? kPref_MacroToggleEnabledColor : kPref_MacroToggleDisabledColor, &color, color);
  QColor result = QColor::fromRgbF(color.red / 255.0, color.green / 255.0, color.blue / 255.0);
  result.setAlphaF(0.5);
  return result;
}

}  // namespace

ToggleMacroGroupHUD* ToggleMacroGroupHUD::Show(const QString& inGroupName, bool inEnabled) {
  return new ToggleMacroGroupHUD(inGroupName, inEnabled);
}

int ToggleMacroGroupHUD::CountOpen() { return static_cast<int>(OpenHUDs().size()); }

ToggleMacroGroupHUD::ToggleMacroGroupHUD(const QString& inGroupName, bool inEnabled)
    : mColor(StateColor(inEnabled)),
      mDrawing(std::make_unique<HUDDrawing>(mColor)),
      mPanel(std::make_unique<HUDPanel>(this)),
      mCloseTimer([this] { mPanel->CloseWindow(); }),
      mFreeTimer([this] { delete this; }) {
  OpenHUDs().insert(this);
  mPanel->setObjectName("ToggleMacroGroup");
  mPanel->setWindowTitle(QStringLiteral("Quorvane"));
  mBackground = new HUDContent(mPanel.get());
  mBackground->setController(this);
  auto* layout = new QVBoxLayout(mBackground);
  layout->setContentsMargins(28, 30, 28, 24);
  mState = new QLabel(mBackground);
  mState->setObjectName(inEnabled ? "i_enabled" : "i_disabled");
  mState->setText(inEnabled ? QObject::tr("Enabled") : QObject::tr("Disabled"));
  mGroup = new QLabel(inGroupName, mBackground);
  mGroup->setObjectName("i_group");
  for (QLabel* label : {mState, mGroup}) {
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet("color: white;");
    layout->addWidget(label);
  }
  QFont big = mState->font();
  big.setPointSizeF(big.pointSizeF() * 2);
  big.setBold(true);
  mState->setFont(big);
  mPanel->resize(320, 140);
  mBackground->resize(mPanel->size());
  mPanel->SetCloseOnResignKey(false);
  mPanel->setFadeOutPeriod(kFadeOutSeconds);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    mPanel->move(area.center() - QPoint(mPanel->width() / 2, mPanel->height() / 2));
  }
  mPanel->MakeKeyAndOrderFront();
  mCloseTimer.Schedule(kShownSeconds, 0);
}

ToggleMacroGroupHUD::~ToggleMacroGroupHUD() {
  OpenHUDs().erase(this);
  if (mBackground) mBackground->setController(nullptr);
  mPanel->SetController(nullptr);
}

HUDPanelBase* ToggleMacroGroupHUD::panel() { return mPanel.get(); }

void ToggleMacroGroupHUD::windowWillClose() {
  // Freed from the loop, not from inside the panel's own call.
  mFreeTimer.Schedule(0, 0);
}

QString ToggleMacroGroupHUD::GroupName() const { return mGroup->text(); }
QString ToggleMacroGroupHUD::StateText() const { return mState->text(); }
