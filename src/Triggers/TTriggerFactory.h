// The factory of each kind of trigger, and the small handle through which everything else
// reaches one: built from a trigger type, it delegates to that kind's one static factory.
#pragma once

#include "Triggers/TTriggerTypes.h"
#include "XCAF/XIcon.h"

class TBaseTrigger;
class TBaseTriggerTypeManager;

class TTriggerFactory {
 public:
  // The handle of a kind; any other value leaves the handle without a factory.
  explicit TTriggerFactory(TriggerType inType);
  TTriggerFactory(const TTriggerFactory& inOther) : mFactory(inOther.mFactory) {}
  TTriggerFactory& operator=(const TTriggerFactory& inOther) {
    mFactory = inOther.mFactory;
    return *this;
  }
  virtual ~TTriggerFactory() = default;

  // The kind's icon; the program's own icon without a factory.
  virtual XIcon GetIcon() const;
  // A new default trigger of the kind, which the caller owns; NULL without a factory.
  virtual TBaseTrigger* CreateTrigger() const;
  // A new manager of the kind, or NULL.
  virtual TBaseTriggerTypeManager* CreateManager() const;

  bool operator==(const TTriggerFactory& inOther) const { return mFactory == inOther.mFactory; }

 protected:
  // A kind's own factory, with its icon: its handle points at itself.
  explicit TTriggerFactory(XIconSignature inIcon) : mFactory(this), mIcon(inIcon) {}

  const TTriggerFactory* mFactory;
  XIconSignature mIcon;  // a kind's own factory only
};
