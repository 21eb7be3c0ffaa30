// The nearest-rank percentile the benchmarks report their timings by.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace qvbench {

// The value at that fraction of the sorted values (the nearest rank); -1 without values.
inline double Percentile(std::vector<double> inValues, double inFraction) {
  if (inValues.empty()) return -1;
  std::sort(inValues.begin(), inValues.end());
  const size_t rank = size_t(std::ceil(inFraction * double(inValues.size())));
  return inValues[std::clamp<size_t>(rank, 1, inValues.size()) - 1];
}

}  // namespace qvbench
