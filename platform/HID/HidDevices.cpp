#include "HID/HidDevices.h"

#include <errno.h>
#include <fcntl.h>
#include <libudev.h>
#include <linux/hidraw.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QString>
#include <vector>

namespace qvhid {

namespace {

Q_LOGGING_CATEGORY(lcHid, "qv.hid")

void Log(const std::string& inLine) { qCWarning(lcHid).noquote() << QString::fromStdString(inLine); }

}  // namespace

HidDevice::HidDevice(int inFd, HidDeviceInfo inInfo, HidDescriptor inDescriptor, ValueHandler inHandler)
    : mFd(inFd),
      mInfo(std::move(inInfo)),
      mDescriptor(std::move(inDescriptor)),
      mHandler(std::move(inHandler)),
      mValues(mDescriptor.elements.size()) {
  fcntl(mFd, F_SETFL, fcntl(mFd, F_GETFL) | O_NONBLOCK);
  mNotifier = std::make_unique<QSocketNotifier>(mFd, QSocketNotifier::Read);
  QObject::connect(mNotifier.get(), &QSocketNotifier::activated, this, [this] { ReadAvailable(); });
}

HidDevice::~HidDevice() {
  mNotifier.reset();
  close(mFd);
}

void HidDevice::ReadAvailable() {
  uint8_t report[4096];
  for (;;) {
    const ssize_t n = read(mFd, report, sizeof report);
    if (n > 0) {
      HandleReport(report, static_cast<size_t>(n));
      continue;
    }
    if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      mEnded = true;
      mNotifier->setEnabled(false);
    }
    return;
  }
}

void HidDevice::HandleReport(const uint8_t* inReport, size_t inLength) {
  for (const auto& [cookie, value] : ReadReport(mDescriptor, inReport, inLength)) {
    std::optional<int64_t>& last = mValues[cookie];
    if (last == value) continue;
    // The first report of an element that reads 0 is no change from the rest state.
    const bool first = !last.has_value();
    last = value;
    if (first && value == 0) continue;
    mHandler(*this, mDescriptor.elements[cookie], value);
  }
}

bool ReadHidrawDevice(int inFd, HidDeviceInfo& ioInfo, HidDescriptor& outDescriptor) {
  int size = 0;
  if (ioctl(inFd, HIDIOCGRDESCSIZE, &size) < 0 || size <= 0) return false;
  hidraw_report_descriptor descriptor = {};
  descriptor.size = static_cast<uint32_t>(size);
  if (ioctl(inFd, HIDIOCGRDESC, &descriptor) < 0) return false;
  outDescriptor = ParseReportDescriptor(descriptor.value, descriptor.size);
  hidraw_devinfo info = {};
  if (ioctl(inFd, HIDIOCGRAWINFO, &info) == 0) {
    ioInfo.vendorId = static_cast<uint16_t>(info.vendor);
    ioInfo.productId = static_cast<uint16_t>(info.product);
  }
  char name[256] = {0};
  if (ioctl(inFd, HIDIOCGRAWNAME(sizeof name), name) > 0) ioInfo.name = name;
  return true;
}

std::string HidDevices::PermissionHint(const std::string& inNode) {
  return "HID device " + inNode +
         " cannot be read: permission denied. HID triggers need read access to it; a udev rule gives it to the "
         "user at the seat, for example /etc/udev/rules.d/70-quorvane-hid.rules with the line "
         "KERNEL==\"hidraw*\", SUBSYSTEM==\"hidraw\", TAG+=\"uaccess\" (then unplug the device or run "
         "udevadm trigger).";
}

HidDevices::HidDevices(ValueHandler inValues, RemovalHandler inRemoved)
    : mValues(std::move(inValues)), mRemoved(std::move(inRemoved)) {
  mUdev = udev_new();
  if (!mUdev) {
    Log("HID triggers cannot watch devices: udev is not available");
    return;
  }
  mMonitor = udev_monitor_new_from_netlink(mUdev, "udev");
  if (mMonitor) {
    udev_monitor_filter_add_match_subsystem_devtype(mMonitor, "hidraw", nullptr);
    udev_monitor_enable_receiving(mMonitor);
    mMonitorNotifier = std::make_unique<QSocketNotifier>(udev_monitor_get_fd(mMonitor), QSocketNotifier::Read);
    QObject::connect(mMonitorNotifier.get(), &QSocketNotifier::activated, this, [this] { ReadMonitor(); });
  }
  udev_enumerate* enumerate = udev_enumerate_new(mUdev);
  udev_enumerate_add_match_subsystem(enumerate, "hidraw");
  udev_enumerate_scan_devices(enumerate);
  udev_list_entry* entry = nullptr;
  udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate)) {
    udev_device* device = udev_device_new_from_syspath(mUdev, udev_list_entry_get_name(entry));
    if (!device) continue;
    if (const char* node = udev_device_get_devnode(device)) Add(node);
    udev_device_unref(device);
  }
  udev_enumerate_unref(enumerate);
  if (mDevices.empty()) Log("No HID device can be read now; HID triggers start with the first that appears");
}

HidDevices::~HidDevices() {
  mMonitorNotifier.reset();
  mDevices.clear();
  if (mMonitor) udev_monitor_unref(mMonitor);
  if (mUdev) udev_unref(mUdev);
}

void HidDevices::Add(const std::string& inNode) {
  if (mDevices.count(inNode)) return;
  const int fd = open(inNode.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == EACCES || errno == EPERM)
      Log(PermissionHint(inNode));
    else
      Log("HID device " + inNode + " cannot be opened: " + strerror(errno));
    return;
  }
  HidDeviceInfo info;
  info.node = inNode;
  HidDescriptor descriptor;
  if (!ReadHidrawDevice(fd, info, descriptor)) {
    Log("HID device " + inNode + " gives no report descriptor");
    close(fd);
    return;
  }
  mDevices[inNode] = std::make_unique<HidDevice>(fd, info, std::move(descriptor), mValues);
}

void HidDevices::Remove(const std::string& inNode) {
  auto found = mDevices.find(inNode);
  if (found == mDevices.end()) return;
  std::unique_ptr<HidDevice> device = std::move(found->second);
  mDevices.erase(found);
  mRemoved(*device);
}

void HidDevices::ReadMonitor() {
  while (udev_device* device = udev_monitor_receive_device(mMonitor)) {
    const char* action = udev_device_get_action(device);
    const char* node = udev_device_get_devnode(device);
    if (action && node) {
      if (strcmp(action, "add") == 0) Add(node);
      else if (strcmp(action, "remove") == 0) Remove(node);
    }
    udev_device_unref(device);
  }
}

}  // namespace qvhid
