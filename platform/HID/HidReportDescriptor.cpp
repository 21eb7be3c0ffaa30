#include "HID/HidReportDescriptor.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace qvhid {
namespace {

struct Globals {
  uint16_t usagePage = 0;
  int32_t logicalMinimum = 0;
  int32_t logicalMaximum = 0;
  uint32_t reportSize = 0;
  uint32_t reportCount = 0;
  uint8_t reportId = 0;
};

struct Locals {
  std::vector<uint32_t> usages;  // with their page in the high half
  uint32_t usageMinimum = 0;
  uint32_t usageMaximum = 0;
  bool hasRange = false;
  void Clear() { *this = Locals(); }
};

uint32_t Unsigned(const uint8_t* p, int size) {
  uint32_t v = 0;
  for (int i = 0; i < size; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return v;
}

int32_t Signed(const uint8_t* p, int size) {
  const uint32_t v = Unsigned(p, size);
  if (size == 1) return static_cast<int8_t>(v);
  if (size == 2) return static_cast<int16_t>(v);
  return static_cast<int32_t>(v);
}

// A usage without its own page takes the page in force.
uint32_t FullUsage(uint32_t inUsage, int inSize, uint16_t inPage) {
  return inSize == 4 ? inUsage : (static_cast<uint32_t>(inPage) << 16) | (inUsage & 0xFFFF);
}

uint64_t Bits(const uint8_t* inData, size_t inLength, uint32_t inOffset, uint32_t inSize) {
  uint64_t value = 0;
  for (uint32_t i = 0; i < inSize; ++i) {
    const uint32_t bit = inOffset + i;
    if (bit / 8 >= inLength) return value;
    if (inData[bit / 8] & (1u << (bit % 8))) value |= uint64_t(1) << i;
  }
  return value;
}

}  // namespace

HidDescriptor ParseReportDescriptor(const uint8_t* inBytes, size_t inLength) {
  HidDescriptor descriptor;
  Globals globals;
  std::vector<Globals> stack;
  Locals locals;
  std::map<uint8_t, uint32_t> bitOffsets;  // by report ID
  bool haveDeviceUsage = false;
  size_t i = 0;
  while (i < inLength) {
    const uint8_t prefix = inBytes[i];
    if (prefix == 0xFE) {  // a long item: skipped whole
      if (i + 2 >= inLength) break;
      i += 3 + inBytes[i + 1];
      continue;
    }
    static const int kSizes[] = {0, 1, 2, 4};
    const int size = kSizes[prefix & 3];
    const int type = (prefix >> 2) & 3;
    const int tag = prefix >> 4;
    if (i + 1 + size > inLength) break;
    const uint8_t* data = inBytes + i + 1;
    i += 1 + size;
    if (type == 1) {  // global
      switch (tag) {
        case 0x0: globals.usagePage = static_cast<uint16_t>(Unsigned(data, size)); break;
        case 0x1: globals.logicalMinimum = Signed(data, size); break;
        case 0x2: globals.logicalMaximum = Signed(data, size); break;
        case 0x7: globals.reportSize = Unsigned(data, size); break;
        case 0x8:
          globals.reportId = static_cast<uint8_t>(Unsigned(data, size));
          descriptor.numberedReports = true;
          break;
        case 0x9: globals.reportCount = Unsigned(data, size); break;
        case 0xA: stack.push_back(globals); break;
        case 0xB:
          if (!stack.empty()) {
            globals = stack.back();
            stack.pop_back();
          }
          break;
        default: break;
      }
      continue;
    }
    if (type == 2) {  // local
      switch (tag) {
        case 0x0: locals.usages.push_back(FullUsage(Unsigned(data, size), size, globals.usagePage)); break;
        case 0x1:
          locals.usageMinimum = FullUsage(Unsigned(data, size), size, globals.usagePage);
          locals.hasRange = true;
          break;
        case 0x2:
          locals.usageMaximum = FullUsage(Unsigned(data, size), size, globals.usagePage);
          locals.hasRange = true;
          break;
        default: break;
      }
      continue;
    }
    if (type != 0) continue;
    // Main items.
    if (tag == 0xA) {  // collection: an application collection names the device
      const uint32_t kind = Unsigned(data, size);
      if (kind == 1 && !haveDeviceUsage && !locals.usages.empty()) {
        descriptor.usagePage = static_cast<uint16_t>(locals.usages.front() >> 16);
        descriptor.usage = static_cast<uint16_t>(locals.usages.front() & 0xFFFF);
        haveDeviceUsage = true;
      }
      locals.Clear();
      continue;
    }
    if (tag != 0x8) {  // output, feature, end collection: the input reports' offsets stay
      locals.Clear();
      continue;
    }
    const uint32_t flags = Unsigned(data, size);
    const bool constant = flags & 1, variable = flags & 2, relative = flags & 4;
    uint32_t& offset = bitOffsets[globals.reportId];
    const uint32_t fieldsBits = globals.reportSize * globals.reportCount;
    if (constant || globals.reportSize == 0) {
      offset += fieldsBits;
      locals.Clear();
      continue;
    }
    auto add = [&](uint32_t inUsage, uint32_t inOffset, uint32_t inArrayCount) {
      HidElement e;
      e.cookie = static_cast<uint32_t>(descriptor.elements.size());
      e.usagePage = static_cast<uint16_t>(inUsage >> 16);
      e.usage = static_cast<uint16_t>(inUsage & 0xFFFF);
      e.reportId = globals.reportId;
      e.bitOffset = inOffset;
      e.bitSize = globals.reportSize;
      e.arrayCount = inArrayCount;
      e.logicalMinimum = globals.logicalMinimum;
      e.relative = relative;
      descriptor.elements.push_back(e);
    };
    if (variable) {
      for (uint32_t n = 0; n < globals.reportCount; ++n) {
        uint32_t usage = 0;
        if (n < locals.usages.size())
          usage = locals.usages[n];
        else if (locals.hasRange && locals.usageMinimum + n <= locals.usageMaximum)
          usage = locals.usageMinimum + n;
        else if (!locals.usages.empty())
          usage = locals.usages.back();
        else if (locals.hasRange)
          usage = locals.usageMaximum;
        add(usage, offset + n * globals.reportSize, 0);
      }
    } else {
      // An array: every usage it can report, each at the array's own place.
      std::vector<uint32_t> usages = locals.usages;
      if (locals.hasRange && locals.usageMaximum >= locals.usageMinimum && locals.usageMaximum - locals.usageMinimum < 1024)
        for (uint32_t u = locals.usageMinimum; u <= locals.usageMaximum; ++u) usages.push_back(u);
      // A field holds a usage's position in this list (above the logical minimum): the
      // element's cookie less the array's first.
      // Usage 0 in a keyboard's or buttons' slot means no usage at all; ReadReport never
      // reports it.
      const uint32_t first = static_cast<uint32_t>(descriptor.elements.size());
      for (uint32_t u : usages) add(u, offset, globals.reportCount);
      for (size_t n = first; n < descriptor.elements.size(); ++n) descriptor.elements[n].arrayFirst = first;
    }
    offset += fieldsBits;
    locals.Clear();
  }
  return descriptor;
}

std::vector<std::pair<uint32_t, int64_t>> ReadReport(const HidDescriptor& inDescriptor, const uint8_t* inReport,
                                                     size_t inLength) {
  std::vector<std::pair<uint32_t, int64_t>> values;
  uint8_t reportId = 0;
  if (inDescriptor.numberedReports) {
    if (inLength == 0) return values;
    reportId = inReport[0];
    ++inReport;
    --inLength;
  }
  for (const HidElement& e : inDescriptor.elements) {
    if (e.reportId != reportId) continue;
    if (e.isArray()) continue;
    if (e.bitOffset + e.bitSize > inLength * 8) continue;
    uint64_t raw = Bits(inReport, inLength, e.bitOffset, e.bitSize);
    int64_t value = static_cast<int64_t>(raw);
    if (e.logicalMinimum < 0 && e.bitSize > 0 && e.bitSize < 64 && (raw & (uint64_t(1) << (e.bitSize - 1))))
      value = static_cast<int64_t>(raw | (~uint64_t(0) << e.bitSize));
    values.emplace_back(e.cookie, value);
  }
  // An array's fields are read once for all of its usages: each field holds the index of a
  // usage that is on.
  std::vector<int64_t> indices;
  uint32_t indicesOf = UINT32_MAX;
  for (const HidElement& e : inDescriptor.elements) {
    if (e.reportId != reportId || !e.isArray()) continue;
    if (e.bitOffset + e.bitSize * e.arrayCount > inLength * 8) continue;
    if (e.usage == 0 && (e.usagePage == 7 || e.usagePage == 9)) continue;
    if (indicesOf != e.arrayFirst) {
      indices.clear();
      for (uint32_t n = 0; n < e.arrayCount; ++n)
        indices.push_back(static_cast<int64_t>(Bits(inReport, inLength, e.bitOffset + n * e.bitSize, e.bitSize)) -
                          e.logicalMinimum);
      indicesOf = e.arrayFirst;
    }
    const int64_t mine = e.cookie - e.arrayFirst;
    const bool present = std::find(indices.begin(), indices.end(), mine) != indices.end();
    values.emplace_back(e.cookie, present ? 1 : 0);
  }
  return values;
}

}  // namespace qvhid
