// The HID devices of the machine on hidraw: each device node opened for reading, its report
// descriptor read into elements, and the value of every input element handed on when it
// changes. udev says when devices come and go. A node that cannot be opened for lack of
// permission is named in the log with the udev rule that would let the user read it.
#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HID/HidReportDescriptor.h"

class QSocketNotifier;
struct udev;
struct udev_monitor;

namespace qvhid {

struct HidDeviceInfo {
  std::string node;  // "/dev/hidraw3"
  std::string name;
  uint16_t vendorId = 0;
  uint16_t productId = 0;
};

// One device's reports, read from a descriptor (the node, or a pipe in tests).
class HidDevice : public QObject {
 public:
  using ValueHandler = std::function<void(const HidDevice& inDevice, const HidElement& inElement, int64_t inValue)>;
  // Takes the descriptor; reports are read when it is readable, until it ends.
  HidDevice(int inFd, HidDeviceInfo inInfo, HidDescriptor inDescriptor, ValueHandler inHandler);
  ~HidDevice() override;

  const HidDeviceInfo& Info() const { return mInfo; }
  const HidDescriptor& Descriptor() const { return mDescriptor; }
  bool IsKeyboard() const { return mDescriptor.usagePage == 1 && mDescriptor.usage == 6; }
  // One report, as if read: each element whose value changed is handed on.
  void HandleReport(const uint8_t* inReport, size_t inLength);
  bool AtEnd() const { return mEnded; }

 private:
  void ReadAvailable();

  int mFd;
  HidDeviceInfo mInfo;
  HidDescriptor mDescriptor;
  ValueHandler mHandler;
  std::unique_ptr<QSocketNotifier> mNotifier;
  std::vector<std::optional<int64_t>> mValues;  // by cookie: the last value, none before the first report
  bool mEnded = false;
};

// Every hidraw device, as udev lists them and reports them coming and going.
class HidDevices : public QObject {
 public:
  using ValueHandler = HidDevice::ValueHandler;
  using RemovalHandler = std::function<void(const HidDevice& inDevice)>;

  // What it cannot do goes to the log, category qv.hid.
  HidDevices(ValueHandler inValues, RemovalHandler inRemoved);
  ~HidDevices() override;

  size_t Count() const { return mDevices.size(); }
  // What is printed when a node cannot be read for lack of permission.
  static std::string PermissionHint(const std::string& inNode);

 private:
  void Add(const std::string& inNode);
  void Remove(const std::string& inNode);
  void ReadMonitor();

  ValueHandler mValues;
  RemovalHandler mRemoved;
  ::udev* mUdev = nullptr;
  ::udev_monitor* mMonitor = nullptr;
  std::unique_ptr<QSocketNotifier> mMonitorNotifier;
  std::map<std::string, std::unique_ptr<HidDevice>> mDevices;
};

// The descriptor and identity of an open hidraw node; false when the node does not answer.
bool ReadHidrawDevice(int inFd, HidDeviceInfo& ioInfo, HidDescriptor& outDescriptor);

}  // namespace qvhid
