// What the XML property-list reader and writer agree on.
#pragma once

namespace qvcf::plistxml {

// Deeper trees are refused: they come only from damaged or hostile input, and a
// self-containing mutable container would otherwise recurse without end.
constexpr int kMaxDepth = 512;

}  // namespace qvcf::plistxml
