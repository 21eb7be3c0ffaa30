// The openings of one program over a run of presses, and how they are reported: medians and
// 90th percentiles of the window mapped and of its pixels complete, and ours over a peer's.
#pragma once

#include <string>
#include <vector>

#include "support/OpeningWatch.h"
#include "support/Percentile.h"

namespace qvbench {

struct OpeningLatencies {
  std::vector<double> mapped, settled;
  int unsettled = 0;  // openings whose pixels still changed when the bound ran out

  void Add(const Opening& inOpening);
  // Two lines, "<name> mapped   median ... p90 ..." and "<name> complete median ... p90 ...",
  // the second with the count of unsettled openings when there are any.
  void Print(const std::string& inName, double inSettleTimeout) const;
};

// "  <what>  <ours> / <theirs> = 0.42" for the medians and the 90th percentiles of both
// measures; returns the ratio of the complete medians (-1 when either has no openings).
double PrintRatios(const OpeningLatencies& inOurs, const std::string& inOursName, const OpeningLatencies& inTheirs,
                   const std::string& inTheirsName);

}  // namespace qvbench
