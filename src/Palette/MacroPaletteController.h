// The global macro palette: every macro with a macro-palette trigger. It rests as a small
// translucent tile showing an icon, on every desktop; when the pointer enters it, it opens in
// 0.22 seconds into a list with its title bar and buttons, and closes back into the tile when the
// pointer leaves. The animation moves, resizes and scales the parts between two layouts computed
// from the form, and blends the corner radius and the opacity, one repaint per frame.
#pragma once

#include <array>
#include <memory>

#include "CoreFoundation/RunLoop.h"
#include "Palette/BasePaletteController.h"
#include "Palette/PaletteForm.h"
#include "Palette/PaletteLayoutRules.h"

class MacroPaletteObserver;

class MacroPaletteController : public BasePaletteController {
 public:
  enum State { kMPCStateNone = 0, kMPCStateIcon = 1, kMPCStateToList = 2, kMPCStateList = 3, kMPCStateToIcon = 4 };
  static constexpr double kAnimationDuration = 0.22;
  static constexpr double kFrameInterval = 1.0 / 60;
  static constexpr CGSize kIconModeSize = {52, 62};

  // Opens the palette; it lives until its window closes.
  static MacroPaletteController* Create();

  int GetState() const { return mMPCState; }
  CFIndex Count() const override;
  // The registered macro-palette triggers, without rebuilding the list.
  CFIndex LiveCounMacroPaletteItemList() const;

  void SetWindowPositionFromPref() override;
  void SaveWindowPositionToPref() override;
  void windowDidMove() override;
  void MouseInsideBody() override;
  void MouseOutsideContent() override;
  // The groups were registered again for a new front application.
  void adjustedMacrosForApp();

  // The parts' rules and their layout for each mode, as computed from the form.
  struct PaletteViewInfo {
    CGRect sOriginalFrame;
    CGSize sOriginalSuperviewSize;
    bool sIsVisibleInListMode, sIsVisibleInIconMode, sIsScaledInIconMode;
    qvpalette::CoordRule sGetListModeX, sGetListModeY, sGetIconModeX, sGetIconModeY;
    CGRect sInitialFrame, sFinalFrame;
    CGSize sInitialScale, sFinalScale;
    bool sFinalVisible;
  };
  const PaletteViewInfo& ViewInfo(int inIndex) const { return mViewInfos[size_t(inIndex)]; }

 protected:
  void UpdateMacroItemList(std::vector<MacroPaletteItem*>& ioList) override;

 private:
  MacroPaletteController();
  ~MacroPaletteController() override;
  void SetupPalette();
  void ResyncMatrixIfNecessary();
  void ResizeListWindow();
  void SetInitialIconState();
  void SetCurrentState();
  void SetListFinalState();
  void SetIconFinalState();
  void SetFinalVisibles();
  void SetCurrentProgress(float inProgress);
  void StartAnimation();
  void StopAnimation();
  void AnimationTick();
  void animationDidEnd();
  // The final frames of the parts for a window of that size, by the rules of one mode.
  void SetFinalFramesOfParts(bool inListMode);
  // The height the title bar lacks and the width the title or the entries lack, both taken the
  // same way whether the list opens or only its entries change, so both are 0 at rest.
  double TitleBarHeightChange() const;
  double WidthChange(double inWindowWidth) const;
  void EnableTracking(bool inEnable);

  int mMPCState = kMPCStateNone;
  bool mMatrixIsDirty = true;
  std::array<PaletteViewInfo, qvpalette::kPartCount> mViewInfos{};
  float msInitialRadius = 0, msFinalRadius = 0;
  float msInitialWindowAlpha = 1, msFinalWindowAlpha = 1;
  int msFinalState = kMPCStateNone;
  std::unique_ptr<qvcf::RunLoopTimer> mAnimation;
  double mAnimationStart = 0;
  std::unique_ptr<MacroPaletteObserver> mObserver;
};

// Opens the global macro palette.
void CreateMacroPalette();
