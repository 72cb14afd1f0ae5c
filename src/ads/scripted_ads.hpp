#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/fallback_network.hpp"
#include "ads/primary_network.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/ref.hpp"

struct ScriptedAdsState;

/// What a shown primary rewarded video reports: the reward and then the closing, or only
/// the closing.
enum class RewardedOutcome { Reward, Close };

/// Simulated advertising networks for headless runs and tests: the script says what each
/// unit reports, and the events are delivered when this component ticks, one frame after the
/// request at the earliest. Everything starts empty: loads stay unanswered, the fallback
/// network is supported and has nothing ready, a shown video is watched to the end, a
/// fallback show finishes, and a shown advertisement closes one frame after it is shown.
class ScriptedAds : public engine::Component {
public:
    ScriptedAds();
    ~ScriptedAds() override;

    void OnCreate() override;
    void OnUpdate() override;

    /// Loads of the unit succeed (true) or fail (false) from now on; a load under way is
    /// answered on the next tick.
    void SetInterstitialLoads(bool succeed);
    void SetRewardedLoads(bool succeed);
    void SetBannerLoads(bool succeed);
    void SetRewardedOutcome(RewardedOutcome outcome);
    void SetFallbackSupported(bool supported);
    void SetFallbackReady(const std::string& placement, bool ready);
    /// The result of the fallback shows from now on.
    void SetFallbackResult(ShowResult result);
    /// A shown advertisement reports its end this many frames later; values below 1 count as 1.
    void SetShowFrames(int frames);
    /// The full-screen object shown while an advertisement is on screen, as a real one covers
    /// the app: it takes the clicks meant for the game.
    void SetScreen(engine::Ref<engine::GameObject> screen);

    /// Networks for the facade; they share this component's script.
    std::unique_ptr<PrimaryNetwork> MakePrimaryNetwork();
    std::unique_ptr<FallbackNetwork> MakeFallbackNetwork();

    /// Every call the facade made on the networks, in order, such as "rewarded.load ID".
    const std::vector<std::string>& Calls() const;
    /// How many calls start with `prefix`.
    int CountCalls(std::string_view prefix) const;
    void ClearCalls();

private:
    std::shared_ptr<ScriptedAdsState> state_;
};
