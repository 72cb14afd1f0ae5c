#include "scene/settings.hpp"

#include <nlohmann/json.hpp>

#include "engine/platform/small_file.hpp"
#include "scene/settings_reader.hpp"

namespace {

// The shipped file is under a kilobyte.
constexpr std::uintmax_t kMaxSettingsBytes = 1 << 20;

std::string ReadControlGame(const nlohmann::json& root, const std::string& file,
                            ControlGameSettings& out) {
    SettingsReader reader(root, file, "ControlGame");
    reader.Read("timeToMoveDownLow", out.timeToMoveDownLow);
    reader.Read("timeToMoveDownHigh", out.timeToMoveDownHigh);
    reader.Read("timeToHorizontal", out.timeToHorizontal);
    reader.Read("countTime", out.countTime);
    reader.Read("timeToDestroyRow", out.timeToDestroyRow);
    // Reading errors are reported before the ranges are checked, so a value of the wrong type is
    // not mistaken for one out of range.
    if (!reader.Ok()) return reader.Error();
    // A period of zero or less would make a routine step every frame.
    const std::pair<const char*, float> periods[] = {{"timeToMoveDownLow", out.timeToMoveDownLow},
                                                     {"timeToMoveDownHigh", out.timeToMoveDownHigh},
                                                     {"timeToHorizontal", out.timeToHorizontal}};
    for (const auto& [name, value] : periods) {
        if (value <= 0.0f) return file + ": ControlGame." + name + ": expected a number above 0";
    }
    return {};
}

// Fills one AdsSettings from two sections, ManagerAds and then TestAds. Returns the first error,
// or empty text; fields read before an error stay written.
std::string ReadAds(const nlohmann::json& root, const std::string& file, AdsSettings& out) {
    SettingsReader ads(root, file, "ManagerAds");
    ads.Read("APP_ID", out.APP_ID);
    ads.Read("ID_BANNER", out.ID_BANNER);
    ads.Read("ID_FULL", out.ID_FULL);
    ads.Read("ID_REWARD", out.ID_REWARD);
    ads.Read("ID_VIREO_ADS", out.ID_VIREO_ADS);
    ads.Read("ID_MORE", out.ID_MORE);
    ads.Read("isStartBanner", out.isStartBanner);
    ads.Read("URL_RATE", out.URL_RATE);
    ads.Read("URL_MORE", out.URL_MORE);
    // Read as an int first, so that only 0 or 1 is ever cast to BannerType. With a value such as 2
    // the field keeps what it had.
    int bannerType = static_cast<int>(out.bannerType);
    ads.Read("bannerType", bannerType);
    if (!ads.Ok()) return ads.Error();
    if (bannerType != 0 && bannerType != 1) {
        return file + ": ManagerAds.bannerType: expected 0 (Banner) or 1 (SmartBanner)";
    }
    out.bannerType = static_cast<BannerType>(bannerType);

    SettingsReader test(root, file, "TestAds");
    test.Read("loadLatencySeconds", out.loadLatencySeconds);
    test.Read("fillRate", out.fillRate);
    test.Read("interstitialCloseDelaySeconds", out.interstitialCloseDelaySeconds);
    test.Read("videoLengthSeconds", out.videoLengthSeconds);
    if (!test.Ok()) return test.Error();
    // Both ends are allowed: 0 and 1 pass, 1.5 is refused.
    if (out.fillRate < 0.0f || out.fillRate > 1.0f) {
        return file + ": TestAds.fillRate: expected a number from 0 to 1";
    }
    return {};
}

}  // namespace

SettingsResult ParseSettings(const std::string& text, const std::string& file) {
    SettingsResult result;
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        result.error = file + ": not a JSON object of settings";
        return result;
    }
    result.error = ReadControlGame(root, file, result.settings.controlGame);
    if (result.error.empty()) result.error = ReadAds(root, file, result.settings.ads);
    if (result.error.empty()) {
        SettingsReader platform(root, file, "Platform");
        platform.Read("appIdentifier", result.settings.appIdentifier);
        result.error = platform.Error();
    }
    if (result.error.empty()) {
        SettingsReader links(root, file, "Links");
        links.Read("address", result.settings.linkAddress);
        result.error = links.Error();
        const std::string& address = result.settings.linkAddress;
        if (result.error.empty() && address.find('#') != std::string::npos)
            result.error = file + ": Links.address: expected an address without a # part";
    }
    return result;
}

SettingsResult LoadSettings(const std::string& path) {
    const engine::SmallFile read = engine::ReadSmallFile(path, kMaxSettingsBytes);
    // A file that cannot be read gives default settings together with the reason.
    if (!read.Ok()) return {{}, path + ": cannot read the settings file: " + read.error};
    return ParseSettings(read.text, path);
}
