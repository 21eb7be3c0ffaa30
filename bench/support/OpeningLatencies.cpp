#include "support/OpeningLatencies.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qvbench {

void OpeningLatencies::Add(const Opening& inOpening) {
  mapped.push_back(inOpening.mapped);
  settled.push_back(inOpening.settled);
  unsettled += !inOpening.settledInTime;
}

void OpeningLatencies::Print(const std::string& inName, double inSettleTimeout) const {
  std::printf("%-10s mapped   median %7.2f ms  p90 %7.2f ms\n", inName.c_str(), Percentile(mapped, 0.5) * 1e3,
              Percentile(mapped, 0.9) * 1e3);
  std::printf("%-10s complete median %7.2f ms  p90 %7.2f ms", inName.c_str(), Percentile(settled, 0.5) * 1e3,
              Percentile(settled, 0.9) * 1e3);
  if (unsettled) std::printf("  (%d still changing after %.0f s)", unsettled, inSettleTimeout);
  std::printf("\n");
}

double PrintRatios(const OpeningLatencies& inOurs, const std::string& inOursName, const OpeningLatencies& inTheirs,
                   const std::string& inTheirsName) {
  if (inOurs.settled.empty() || inTheirs.settled.empty()) return -1;
  const struct {
    const char* what;
    const std::vector<double>& ours;
    const std::vector<double>& theirs;
    double fraction;
  } rows[] = {{"mapped, median", inOurs.mapped, inTheirs.mapped, 0.5},
              {"mapped, p90", inOurs.mapped, inTheirs.mapped, 0.9},
              {"complete, median", inOurs.settled, inTheirs.settled, 0.5},
              {"complete, p90", inOurs.settled, inTheirs.settled, 0.9}};
  for (const auto& row : rows)
    std::printf("  %-26s %s / %s = %.2f\n", row.what, inOursName.c_str(), inTheirsName.c_str(),
                Percentile(row.ours, row.fraction) / Percentile(row.theirs, row.fraction));
  return Percentile(inOurs.settled, 0.5) / Percentile(inTheirs.settled, 0.5);
}

}  // namespace qvbench
