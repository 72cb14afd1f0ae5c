#pragma once
#include <ostream>
#include <string>
#include <vector>

/// `boxfall --check-levels PATH...`: reads each level file (a folder stands for its *.txt
/// files in name order) and prints one compact JSON line per file with what was read.
/// Returns 0 when every file is a playable level, 1 otherwise.
int RunCheckLevels(const std::vector<std::string>& paths, std::ostream& out);
