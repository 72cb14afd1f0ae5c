#pragma once
#include <functional>

#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"
#include "engine/ui/widgets.hpp"

/// Layers of the test advertisements: above every game layer, so that their full-screen
/// buttons take every click. An interstitial covers a video shown before it.
namespace ad_layers {
constexpr int kBanner = 900;
constexpr int kVideo = 1000;
constexpr int kInterstitial = 1010;
}  // namespace ad_layers

/// A full-screen test interstitial on its own object, inactive while hidden. Close is offered
/// after `closeDelay` seconds of wall time (the game is suspended underneath).
class TestInterstitialOverlay : public engine::Component {
public:
    using Closed = std::function<void()>;

    float closeDelay = 2.0f;
    engine::Ref<engine::GameObject> closeButton;

    bool Showing() const { return Object().ActiveSelf(); }
    /// Shows the overlay. A show still open is cut short: its callback is handed back
    /// undelivered, for the caller to report from the frame loop.
    [[nodiscard]] Closed Open(Closed onClosed);
    /// Hides the overlay and reports the closing (the Close button).
    void Close();

private:
    engine::Routine OfferClose();
    Closed onClosed_;
};

/// A full-screen test video with a countdown in wall time and a Skip button. It reports
/// true when the countdown ends, false when skipped.
class TestVideoOverlay : public engine::Component {
public:
    using Ended = std::function<void(bool watched)>;

    float length = 3.0f;
    engine::Ref<engine::UIText> countdown;

    bool Showing() const { return Object().ActiveSelf(); }
    /// As for the interstitial: a show still open is handed back undelivered.
    [[nodiscard]] Ended Open(Ended onEnded);
    void Skip();

private:
    engine::Routine Play();
    void End(bool watched);
    Ended onEnded_;
};
