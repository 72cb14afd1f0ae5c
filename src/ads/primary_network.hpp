#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ads/banner_type.hpp"

/// The primary advertising network as the facade uses it: a banner, interstitials and one
/// rewarded-video object. Events are delivered from the frame loop, never from inside a call
/// made by the facade.

/// A banner unit; it is destroyed with its object.
class PrimaryBanner {
public:
    struct Events {
        std::function<void()> loaded;
        std::function<void()> failedToLoad;
    };

    virtual ~PrimaryBanner() = default;
    virtual void Subscribe(Events events) = 0;
    virtual void Load() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

/// One interstitial: loads once, shows once, and is destroyed with its object.
class PrimaryInterstitial {
public:
    struct Events {
        std::function<void()> loaded;
        std::function<void()> failedToLoad;
        std::function<void()> closed;
        std::function<void()> leftApplication;
    };

    virtual ~PrimaryInterstitial() = default;
    virtual void Subscribe(Events events) = 0;
    virtual void Load() = 0;
    virtual bool IsLoaded() const = 0;
    /// Shows the loaded ad; without one it does nothing and reports nothing.
    virtual void Show() = 0;
};

/// The network's single rewarded-video object. A load while one is under way is merged into
/// it. A shown video reports the reward (when earned) before it reports the closing.
class PrimaryRewardedVideo {
public:
    struct Events {
        std::function<void()> loaded;
        std::function<void()> failedToLoad;
        std::function<void()> rewarded;
        std::function<void()> closed;
    };

    virtual ~PrimaryRewardedVideo() = default;
    virtual void Subscribe(Events events) = 0;
    virtual void Load(const std::string& unitId) = 0;
    virtual bool IsLoaded() const = 0;
    /// Shows the loaded video; without one it does nothing and reports nothing.
    virtual void Show() = 0;
};

class PrimaryNetwork {
public:
    virtual ~PrimaryNetwork() = default;
    virtual void Initialize(const std::string& appId) = 0;
    /// The single rewarded-video object; it lives as long as the network.
    virtual PrimaryRewardedVideo& RewardedVideo() = 0;
    virtual std::unique_ptr<PrimaryInterstitial> CreateInterstitial(const std::string& unitId) = 0;
    /// A banner at the bottom of the screen.
    virtual std::unique_ptr<PrimaryBanner> CreateBanner(const std::string& unitId,
                                                        BannerType size) = 0;
};
