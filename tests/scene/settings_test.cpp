/*
 * Checks how settings are read from JSON, by path through LoadSettings and from a string through
 * ParseSettings, whose second argument is the file name its messages use. Both hand back the
 * settings together with an error text, and an empty error means success. The tests compare whole
 * messages, so rewording one breaks them even if the same input is still refused.
 */
#include "scene/settings.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(Settings, TheShippedFileReadsAndAFieldLeftOutKeepsItsDefault) {
    const SettingsResult shipped =
        LoadSettings(std::string(BOXFALL_SOURCE_DIR) + "/data/settings.json");
    ASSERT_EQ(shipped.error, "");
    EXPECT_EQ(shipped.settings.controlGame.timeToMoveDownLow, 0.5f);
    EXPECT_EQ(shipped.settings.ads.bannerType, BannerType::SmartBanner);

    // Comparing with a default-constructed object keeps these checks valid when a default value
    // changes.
    const GameSettings defaults;
    // An unknown key beside the known ones is no error, even with an array as its value.
    const SettingsResult partial =
        ParseSettings(R"({"ControlGame": {"countTime": 3}, "Unknown": [1]})", "s.json");
    ASSERT_EQ(partial.error, "");
    EXPECT_EQ(partial.settings.controlGame.countTime, 3.0f);
    EXPECT_EQ(partial.settings.controlGame.timeToMoveDownLow,
              defaults.controlGame.timeToMoveDownLow);
    EXPECT_EQ(partial.settings.appIdentifier, defaults.appIdentifier);
}

TEST(Settings, ABadValueIsAnErrorNamingFileAndField) {
    // Some rows sit just past a type's range: 4294967296 is 2^32, which cut to 32 bits would
    // become 0 and pass as Banner, and 1.1e47 fits a double but not a float.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"{\"ControlGame\": ", "s.json: not a JSON object of settings"},
        {"[1, 2]", "s.json: not a JSON object of settings"},
        {R"({"ControlGame": 5})", "s.json: ControlGame: expected an object of fields"},
        {R"({"ControlGame": {"timeToHorizontal": "fast"}})",
         "s.json: ControlGame.timeToHorizontal: expected a number"},
        {R"({"ControlGame": {"countTime": 1.1e47}})",
         "s.json: ControlGame.countTime: expected a number between -3.4e38 and 3.4e38"},
        {R"({"ControlGame": {"timeToMoveDownLow": 0}})",
         "s.json: ControlGame.timeToMoveDownLow: expected a number above 0"},
        {R"({"ManagerAds": {"bannerType": 4294967296}})",
         "s.json: ManagerAds.bannerType: expected a 32-bit integer"},
        {R"({"ManagerAds": {"bannerType": 2}})",
         "s.json: ManagerAds.bannerType: expected 0 (Banner) or 1 (SmartBanner)"},
        {R"({"ManagerAds": {"isStartBanner": 1}})",
         "s.json: ManagerAds.isStartBanner: expected true or false"},
        {R"({"TestAds": {"fillRate": 1.5}})",
         "s.json: TestAds.fillRate: expected a number from 0 to 1"},
        {R"({"Platform": {"appIdentifier": null}})",
         "s.json: Platform.appIdentifier: expected a text"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseSettings(c.text, "s.json").error, c.error) << c.text;
}

// Reading ends: a device or a huge file is refused before it is read.
TEST(Settings, APathThatIsNoSettingsFileIsRefusedBeforeItIsRead) {
    const fs::path folder = fs::path(testing::TempDir()) / "boxfall_settings_paths";
    // Clears what an interrupted run may have left; a missing folder is no error here.
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "huge.json") << "{}";
    // 2u << 20 is 2 * 1048576 = 2097152 bytes, twice the limit and the size the message must
    // report.
    fs::resize_file(folder / "huge.json", 2u << 20);  // sparse
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {"/dev/zero", "not a regular file"},
        {folder.string(), "not a regular file"},
        {(folder / "none.json").string(), "no such file"},
        {(folder / "huge.json").string(), "too large (2097152 bytes; at most 1048576 are read)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoadSettings(c.path).error,
                  c.path + ": cannot read the settings file: " + c.reason);
    }
    fs::remove_all(folder);
}

}  // namespace
