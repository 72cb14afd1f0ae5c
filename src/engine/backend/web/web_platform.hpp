#pragma once
#include "engine/platform/platform.hpp"

namespace engine::web {

/// The browser as the game's platform: addresses open in a new tab.
class WebPlatform final : public Platform {
public:
    void OpenAddress(const std::string& address) override;
    PlatformKind Kind() const override { return PlatformKind::Web; }
    /// A page on a phone or tablet: the browser reports touch points.
    bool HasTouchScreen() const override;
};

}  // namespace engine::web
