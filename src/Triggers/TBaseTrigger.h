// A trigger: the thing that starts its macro, once (Fire) or held (Engage ... Disengage, with a
// repeat timer). Each kind adds its own settings, dictionary keys and system watching.
#pragma once

#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/CFString.h"
#include "Triggers/TTriggerFactory.h"
#include "Triggers/TTriggerTypes.h"
#include "XCAF/XEventLoopTimer.h"

class MMacro;
class THotKeyTrigger;

// Held-firing times that stand for system settings; any other value is seconds.
inline constexpr double kKeyRepeatThreshold = -2.0;  // the keyboard's delay before repeat
inline constexpr double kKeyRepeatInterval = -3.0;   // the keyboard's repeat interval
inline constexpr double kMaxKeyRepeatTime = -4.0;    // the preference "MaxKeyRepeatTime"
inline constexpr double kNoRepeatTimeLimit = -1.0;   // as a maximum time: repeat until released

class TBaseTrigger {
 public:
  // Repeats the owning macro while the trigger is held: at once when asked, again one
  // threshold later, then every interval, until released or the maximum time has passed.
  class TriggerRepeatHandler : public XEventLoopTimer {
   public:
    TriggerRepeatHandler(TBaseTrigger* inTrigger, bool inFireNow, double inRepeatThreshold, double inRepeatInterval,
                         double inMaximumTime);
    void Fire() override { HandleTimerEvent(); }
    virtual void HandleTimerEvent();
    ~TriggerRepeatHandler() override;

   private:
    TBaseTrigger* mTrigger;
    UInt32 mFireCount;
    bool mFireNow;
    double mRepeatThreshold;
    double mRepeatInterval;
    double mMaximumTime;
    // Event time (monotonic): a step of the wall clock neither cuts a held key short nor lets
    // it repeat on.
    double mStartTime;
  };

  explicit TBaseTrigger(const TTriggerFactory& inFactory);
  // Copies only the kind: the copy has a serial number of its own, no owner and no state.
  TBaseTrigger(const TBaseTrigger& inOther);
  TBaseTrigger& operator=(const TBaseTrigger&) = delete;

  virtual void SaveToDictionary(CFMutableDictionaryRef outDictionary) const = 0;
  // Throws XException on bad data.
  virtual void LoadFromDictionary(CFDictionaryRef inDictionary) = 0;
  virtual double GetRepeatThreshold() const;
  virtual double GetRepeatInterval() const;
  virtual void BeginFiring();
  virtual void EndFiring();
  virtual void StartRepeating();
  virtual void StopRepeating();
  virtual void ExecuteMacro();
  // -1, 0 or 1 against another trigger of the same kind; 0 for the same settings.
  virtual int Compare(const TBaseTrigger* inOther) const = 0;
  virtual ~TBaseTrigger();
  virtual TBaseTrigger* Clone() const = 0;
  virtual TriggerType GetTriggerType() const = 0;
  virtual THotKeyTrigger* GetHotKeyTrigger();
  virtual bool MatchesHotKey(UInt32 inKeyCode, UInt32 inModifiers) const;
  virtual void Register();
  virtual void Unregister();
  virtual bool IsRegistered() const { return mIsRegistered; }
  virtual void Engage(bool inFireNow, double inRepeatThreshold, double inRepeatInterval, double inMaximumTime);
  virtual void Disengage();
  virtual bool IsTriggerEngaged() const { return mIsTriggerEngaged; }
  virtual bool IsTriggerRepeating() const { return mIsTriggerRepeating; }
  // Backspaces to type before the macro's actions.
  virtual UInt32 GetNumberOfDeletes() const { return 0; }
  // Whether the trigger is not set up yet.
  virtual bool IsEmpty() const { return false; }
  // The texts are new strings the caller releases.
  virtual CFStringRef GetTitle() const = 0;
  // Also the trigger text of a macro run.
  virtual CFStringRef GetDescription() const = 0;
  virtual CFStringRef GetShortDescription() const { return GetDescription(); }
  virtual XIcon GetIcon() const { return mFactory.GetIcon(); }
  // The same texts handed to the autorelease pool.
  CFStringRef GetTitleNS() const;
  CFStringRef GetDescriptionNS() const;
  CFStringRef GetShortDescriptionNS() const;

  UInt32 GetSerialNumber() const { return mSerialNumber; }
  MMacro* GetMacro() const { return mMacro; }
  void SetMacro(MMacro* inMacro) { mMacro = inMacro; }
  const TTriggerFactory& GetFactory() const { return mFactory; }
  void Fire();
  // The dictionary form, for the editor; the caller releases it.
  CFMutableDictionaryRef CreateDictionary() const;

  // A new trigger of the dictionary's kind, owned by the caller and filed nowhere yet.
  // Throws XException (code -123, or the kind's own) when the dictionary is not usable.
  static TBaseTrigger* CreateTriggerFromDictionary(CFDictionaryRef dictionary);

  // Running a macro is the macro model's, which lives above the triggers and makes itself known
  // here; until it has, a trigger's macro does not run.
  class MacroExecutor {
   public:
    // A run of the macro, started by the trigger.
    virtual void ExecuteMacro(MMacro& inMacro, TBaseTrigger& inTrigger) = 0;
    // What a kind keys on or shows of its macro: new strings the caller releases.
    virtual CFStringRef CopyMacroUID(const MMacro& inMacro) = 0;
    virtual CFStringRef CopyMacroName(const MMacro& inMacro) = 0;
    // NULL when the macro is in no group.
    virtual CFStringRef CopyMacroGroupName(const MMacro& inMacro) = 0;
    // The macro's first hot-key trigger, or NULL.
    virtual THotKeyTrigger* GetMacroHotKeyTrigger(const MMacro& inMacro) = 0;

   protected:
    ~MacroExecutor() = default;
  };
  // NULL takes it away again.
  static void SetMacroExecutor(MacroExecutor* inExecutor);
  // The owning macro's facts through the executor; NULL without a macro or an executor.
  CFStringRef CopyMacroUID() const;
  CFStringRef CopyMacroName() const;
  CFStringRef CopyMacroGroupName() const;
  THotKeyTrigger* GetMacroHotKeyTrigger() const;

 protected:
  // -1, 0 or 1 as inA is below, equal to or above inB: the order Compare answers in.
  template <class T>
  static int CompareValues(T inA, T inB) {
    return inA < inB ? -1 : (inA > inB ? 1 : 0);
  }

 private:
  void DeleteRepeatHandler();

  TTriggerFactory mFactory;
  UInt32 mSerialNumber;
  MMacro* mMacro;
  TriggerRepeatHandler* mTriggerRepeater;
  bool mIsTriggerEngaged;
  bool mIsTriggerRepeating;
  bool mIsRegistered;
  TriggerType mRegisteredType;  // the kind's type while registered, so that unregistering needs no virtual call
};
