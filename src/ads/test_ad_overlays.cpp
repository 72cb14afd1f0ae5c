/*
 * Runs the two full-screen test advertisements, each holding one callback for the show in
 * progress. Open stores it and starts a wall-time routine; Close, Skip or the end of the countdown
 * takes it out, hides the object and calls it last, so the handler can open the overlay again.
 */
#include "ads/test_ad_overlays.hpp"

#include <cmath>
#include <string>
#include <utility>

TestInterstitialOverlay::Closed TestInterstitialOverlay::Open(Closed onClosed) {
    // Showing must be read before the object is hidden below, or an interrupted show's callback
    // would be lost.
    Closed previous = Showing() ? std::exchange(onClosed_, {}) : Closed{};
    // Restart from hidden so the close delay and its routine begin afresh.
    Object().SetActive(false);
    onClosed_ = std::move(onClosed);
    Object().SetActive(true);
    if (closeButton) closeButton->SetActive(false);
    StartRoutine(OfferClose());
    return previous;
}

void TestInterstitialOverlay::Close() {
    // A close while hidden is ignored, so a show reports its closing once at most.
    if (!Showing()) return;
    Closed closed = std::exchange(onClosed_, {});
    Object().SetActive(false);
    if (closed) closed();
}

engine::Routine TestInterstitialOverlay::OfferClose() {
    co_await engine::WaitWallSeconds(closeDelay > 0.0f ? closeDelay : 0.0f);
    if (closeButton) closeButton->SetActive(true);
}

TestVideoOverlay::Ended TestVideoOverlay::Open(Ended onEnded) {
    Ended previous = Showing() ? std::exchange(onEnded_, {}) : Ended{};
    Object().SetActive(false);
    onEnded_ = std::move(onEnded);
    Object().SetActive(true);
    StartRoutine(Play());
    return previous;
}

void TestVideoOverlay::Skip() {
    if (Showing()) End(false);
}

engine::Routine TestVideoOverlay::Play() {
    double remaining = length > 0.0f ? length : 0.0;
    while (remaining > 0.0) {
        // Whole seconds left, counted down on each whole second.
        const double shown = std::ceil(remaining);
        if (countdown) countdown->text = "Reward in " + std::to_string(static_cast<int>(shown));
        // The first step takes the fraction: a length of 2.5 shows 3 for 0.5 seconds, then 2 and 1
        // for a second each. A length of 0 skips the loop and counts as watched.
        const double step = remaining - (shown - 1.0);
        co_await engine::WaitWallSeconds(step);
        remaining -= step;
    }
    End(true);
}

void TestVideoOverlay::End(bool watched) {
    Ended ended = std::exchange(onEnded_, {});
    // Hiding stops the countdown routine, also when it is the caller.
    Object().SetActive(false);
    if (ended) ended(watched);
}
