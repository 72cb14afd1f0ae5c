// The settings reader: any text gives either settings the scene can run on or one error that
// names the file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.hpp"
#include "scene/settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzz::Text(data, size));
    const SettingsResult result = ParseSettings(text, "fuzzed.json");
    if (!result.error.empty()) {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        fuzz::Require(result.error.rfind("fuzzed.json: ", 0) == 0, "an error names the file");
        return 0;
    }
    const ControlGameSettings& game = result.settings.controlGame;
    // Zero fails here as well as negative, infinite and NaN periods.
    for (const float period :
         {game.timeToMoveDownLow, game.timeToMoveDownHigh, game.timeToHorizontal}) {
        fuzz::Require(std::isfinite(period) && period > 0.0f, "fall and sideways periods run");
    }
    // Zero and negative values pass; only infinity and NaN fail.
    fuzz::Require(std::isfinite(game.countTime) && std::isfinite(game.timeToDestroyRow),
                  "countdown and row flash are numbers");
    const AdsSettings& ads = result.settings.ads;
    // Both ends are allowed. NaN fails without a test of its own, because each comparison with it
    // is false.
    fuzz::Require(ads.fillRate >= 0.0f && ads.fillRate <= 1.0f, "the fill rate is a chance");
    // An enum can hold a number that none of its names has, so the value is compared with both
    // names.
    fuzz::Require(ads.bannerType == BannerType::Banner || ads.bannerType == BannerType::SmartBanner,
                  "the banner type is one of the two");
    return 0;
}
