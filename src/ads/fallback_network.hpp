#pragma once
#include <cstdint>
#include <functional>
#include <string>

/// Outcome of one show of the fallback network.
enum class ShowResult : int32_t { Failed = 0, Skipped = 1, Finished = 2 };

/// The fallback network's placements.
inline constexpr const char* kVideoPlacement = "video";
inline constexpr const char* kRewardedVideoPlacement = "rewardedVideo";

/// The fallback advertising network: named placements that it keeps loaded by itself once
/// initialised. Results are delivered from the frame loop, never from inside Show.
class FallbackNetwork {
public:
    using ResultCallback = std::function<void(ShowResult)>;

    virtual ~FallbackNetwork() = default;
    virtual bool IsSupported() const = 0;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsReady(const std::string& placement) const = 0;
    /// Shows the placement; one that is not ready reports Failed.
    virtual void Show(const std::string& placement, ResultCallback onResult) = 0;
};
