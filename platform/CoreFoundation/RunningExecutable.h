// The program file of this process, as the kernel names it.
#pragma once

#include <string>

namespace qvcf {

// The path /proc/self/exe points at, read once (the program of a process does not change while
// it runs); "" when it cannot be read.
const std::string& RunningExecutablePath();

}  // namespace qvcf
