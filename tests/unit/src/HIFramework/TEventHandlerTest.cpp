#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "HIFramework/TEventHandler.h"
#include "support/XLogTestSupport.h"

namespace {

struct ModifierCase {
  UInt64 cocoa;
  UInt32 carbon;
};

TEST(ModifierConversion, KeepsOnlyTheFourKeys) {
  const ModifierCase toCarbon[] = {{0x120000, 0x300}, {0xC0000, 0x1800}, {0x10000, 0}, {0x1E0000, 0x1B00}};
  for (const auto& c : toCarbon) EXPECT_EQ(CocoaToCarbonModifiers(c.cocoa), c.carbon) << std::hex << c.cocoa;
  const ModifierCase toCocoa[] = {{0x1C0000, 0x1900}, {0, alphaLock}, {0x20000, shiftKey | alphaLock}};
  for (const auto& c : toCocoa) EXPECT_EQ(CarbonToCocoaModifiers(c.carbon), c.cocoa) << std::hex << c.carbon;
}

const EventTypeSpec kKeyDown = {kEventClassKeyboard, kEventRawKeyDown};

// Records what reaches it and answers with a fixed status.
class RecordingHandler : public TEventHandler {
 public:
  RecordingHandler(EventTargetRef inTarget, OSStatus inAnswer, std::vector<int>* inLog, int inName)
      : mTarget(inTarget), mAnswer(inAnswer), mLog(inLog), mName(inName) {}
  EventTargetRef GetEventTarget() override { return mTarget; }
  OSStatus HandleEvent(EventHandlerCallRef, TCarbonEvent& inEvent) override {
    UInt32 keyCode = 0;
    inEvent.GetUInt32Parameter(kEventParamKeyCode, &keyCode);
    mLog->push_back(mName * 1000 + static_cast<int>(keyCode));
    return mAnswer;
  }

 private:
  EventTargetRef mTarget;
  OSStatus mAnswer;
  std::vector<int>* mLog;
  int mName;
};

OSStatus SendKeyDown(UInt32 inKeyCode, EventTargetRef inTarget) {
  EventRef event;
  CreateEvent(NULL, kEventClassKeyboard, kEventRawKeyDown, 0, 0, &event);
  SetEventParameter(event, kEventParamKeyCode, typeUInt32, sizeof inKeyCode, &inKeyCode);
  OSStatus status = SendEventToEventTarget(event, inTarget);
  ReleaseEvent(event);
  return status;
}

TEST(TEventHandler, ListensToNothingUntilTypesAreAdded) {
  std::vector<int> log;
  RecordingHandler handler(GetEventMonitorTarget(), noErr, &log, 1);
  EXPECT_EQ(SendKeyDown(48, GetEventMonitorTarget()), eventNotHandledErr);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(handler.AddEventTypes(1, &kKeyDown), noErr);
  EXPECT_EQ(SendKeyDown(48, GetEventMonitorTarget()), noErr);
  handler.RemoveEventTypes(1, &kKeyDown);
  EXPECT_EQ(SendKeyDown(9, GetEventMonitorTarget()), eventNotHandledErr);
  EXPECT_EQ(log, (std::vector<int>{1048}));
}

TEST(TEventHandler, NotHandledPassesTheEventToTheNextHandler) {
  std::vector<int> log;
  RecordingHandler first(GetEventDispatcherTarget(), noErr, &log, 1);
  first.AddEventTypes(1, &kKeyDown);
  {
    RecordingHandler later(GetEventDispatcherTarget(), eventNotHandledErr, &log, 2);
    later.AddEventTypes(1, &kKeyDown);
    EXPECT_EQ(SendKeyDown(7, GetEventDispatcherTarget()), noErr);
    EXPECT_EQ(log, (std::vector<int>{2007, 1007}));  // the later handler runs first
  }
  log.clear();
  EXPECT_EQ(SendKeyDown(8, GetEventDispatcherTarget()), noErr);
  EXPECT_EQ(log, (std::vector<int>{1008}));  // the destroyed handler is gone
}

class ThrowingHandler : public TEventHandler {
 public:
  EventTargetRef GetEventTarget() override { return GetEventDispatcherTarget(); }
  OSStatus HandleEvent(EventHandlerCallRef, TCarbonEvent&) override { throw std::runtime_error("handler broke"); }
};

using TEventHandlerLogTest = XLogTest;

TEST_F(TEventHandlerLogTest, WhatAHandlerThrowsIsLoggedAndTheEventGoesOnToTheNextHandler) {
  std::vector<int> log;
  RecordingHandler first(GetEventDispatcherTarget(), noErr, &log, 1);
  first.AddEventTypes(1, &kKeyDown);
  ThrowingHandler throwing;  // installed later, so it runs first
  throwing.AddEventTypes(1, &kKeyDown);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(SendKeyDown(5, GetEventDispatcherTarget()), noErr);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(log, (std::vector<int>{1005}));
  EXPECT_EQ(LogMessages(), std::vector<std::string>{"WARNING: Uncaught Exception in TEventHandler::HandleEvent: handler broke"});
}

TEST(TEventHandler, NoTargetMeansNoInstallation) {
  std::vector<int> log;
  RecordingHandler handler(NULL, noErr, &log, 1);
  EXPECT_EQ(handler.AddEventTypes(1, &kKeyDown), paramErr);
  EXPECT_EQ(handler.GetHandler(), nullptr);
}

TEST(TCarbonEvent, TypedGettersLeaveTheOutValueOnFailure) {
  EventRef event;
  CreateEvent(NULL, kEventClassMouse, kEventMouseWheelMoved, 0, 0, &event);
  EventMouseWheelAxis axis = kEventMouseWheelAxisY;
  SetEventParameter(event, kEventParamMouseWheelAxis, typeMouseWheelAxis, sizeof axis, &axis);
  TCarbonEvent wrapped(event);
  ReleaseEvent(event);  // the wrapper keeps it alive
  EventMouseWheelAxis got = kEventMouseWheelAxisX;
  EXPECT_EQ(wrapped.GetMouseWheelAxisParameter(kEventParamMouseWheelAxis, &got), noErr);
  EXPECT_EQ(got, kEventMouseWheelAxisY);
  SInt32 delta = 42;
  EXPECT_EQ(wrapped.GetSInt32Parameter(kEventParamMouseWheelDelta, &delta), eventParameterNotFoundErr);
  EXPECT_EQ(delta, 42);
  UInt32 wrongType = 5;
  EXPECT_EQ(wrapped.GetUInt32Parameter(kEventParamMouseWheelAxis, &wrongType), eventParameterNotFoundErr);
  EXPECT_EQ(wrapped.GetClass(), kEventClassMouse);
  EXPECT_EQ(wrapped.GetKind(), kEventMouseWheelMoved);
}

}  // namespace
