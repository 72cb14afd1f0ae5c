#include "engine/prefs/commit_retry.hpp"

#include <algorithm>

namespace engine {

namespace {

constexpr int kFirstWait = 15;
constexpr int kLongestWait = 240;

}  // namespace

bool CommitRetry::Due() {
    if (wait_ == 0) return true;
    --wait_;
    return false;
}

void CommitRetry::Failed() {
    wait_ = std::min(kFirstWait << std::min(failures_, 8), kLongestWait);
    ++failures_;
}

}  // namespace engine
