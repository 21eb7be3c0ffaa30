#include "Carbon/internal/ProcessSerialNumbers.h"

#include <map>
#include <vector>

namespace qvcarbon {

namespace {

// Low words below this stay free, far from the three reserved serial numbers.
constexpr UInt32 kFirstSerialNumber = 0x1000;

struct Table {
  std::map<qvdesktop::ProcessIdentity, UInt32> numbers;
  std::vector<qvdesktop::ProcessIdentity> identities;  // by low word minus kFirstSerialNumber
  std::map<qvdesktop::ProcessIdentity, qvdesktop::RunningApplication> applications;
};

Table& TheTable() {
  static Table sTable;
  return sTable;
}

}  // namespace

ProcessSerialNumber SerialNumberOf(qvdesktop::ProcessIdentity inProcess) {
  Table& table = TheTable();
  auto [it, added] = table.numbers.try_emplace(inProcess, 0);
  if (added) {
    it->second = kFirstSerialNumber + static_cast<UInt32>(table.identities.size());
    table.identities.push_back(inProcess);
  }
  return ProcessSerialNumber{0, it->second};
}

std::optional<qvdesktop::ProcessIdentity> IdentityOf(const ProcessSerialNumber& inPSN) {
  const Table& table = TheTable();
  if (inPSN.highLongOfPSN != 0 || inPSN.lowLongOfPSN < kFirstSerialNumber) return std::nullopt;
  const size_t index = inPSN.lowLongOfPSN - kFirstSerialNumber;
  if (index >= table.identities.size()) return std::nullopt;
  return table.identities[index];
}

void RememberApplication(const qvdesktop::RunningApplication& inApplication) {
  TheTable().applications[inApplication.process] = inApplication;
}

std::optional<qvdesktop::RunningApplication> RememberedApplication(qvdesktop::ProcessIdentity inProcess) {
  const Table& table = TheTable();
  auto it = table.applications.find(inProcess);
  if (it == table.applications.end()) return std::nullopt;
  return it->second;
}

}  // namespace qvcarbon
