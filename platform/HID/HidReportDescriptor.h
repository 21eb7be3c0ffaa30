// A HID report descriptor read into the input elements a device reports: each button, key or
// control with its usage page and usage, where its bits lie in which report, and its index in
// the list, which stands as the element's cookie. Arrays (a keyboard's pressed keys) become one
// element per usage they can report, 1 while that usage is in the array. Constant padding and
// output and feature items are left out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qvhid {

struct HidElement {
  uint32_t cookie = 0;      // the index in the descriptor's list
  uint16_t usagePage = 0;
  uint16_t usage = 0;
  uint8_t reportId = 0;     // 0 when the device numbers no reports
  uint32_t bitOffset = 0;   // within the report, after the report ID byte
  uint32_t bitSize = 0;     // of one field
  uint32_t arrayCount = 0;  // fields of the array it belongs to, 0 for a variable
  uint32_t arrayFirst = 0;  // the cookie of its array's first usage: a field holds the difference
  int32_t logicalMinimum = 0;
  bool relative = false;    // a movement (a mouse's), not a state
  bool isArray() const { return arrayCount > 0; }
};

struct HidDescriptor {
  std::vector<HidElement> elements;
  bool numberedReports = false;
  // The device's own usage, from its first application collection.
  uint16_t usagePage = 0;
  uint16_t usage = 0;
};

// What the descriptor describes; a malformed one gives the elements read up to the fault.
HidDescriptor ParseReportDescriptor(const uint8_t* inBytes, size_t inLength);

// The value of each element that one input report carries, by element index; elements of other
// reports are left out. A report too short for an element leaves that element out.
std::vector<std::pair<uint32_t, int64_t>> ReadReport(const HidDescriptor& inDescriptor, const uint8_t* inReport,
                                                     size_t inLength);

}  // namespace qvhid
