// The script driver's lines, run in this process on the real scene: every line runs or is one
// error naming its line, every dump is one line of JSON, and the board holds after every frame.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/script_driver.hpp"
#include "fuzz/fuzz_support.hpp"

#include <nlohmann/json.hpp>

namespace {

// A script may ask for any number of frames; the fuzzer only runs short ones.
constexpr double kMaxFrames = 1200.0;
constexpr double kFramesPerSecond = 60.0;

// The frames the script's "frames" and "seconds" lines ask for, read as the driver reads them.
double FramesAsked(const std::string& text) {
    std::istringstream lines(text);
    double total = 0.0;
    for (std::string line; std::getline(lines, line) && total <= kMaxFrames;) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string command;
        words >> command;
        if (command == "frames") {
            long long count = 0;
            if (words >> count && count > 0) total += static_cast<double>(count);
        } else if (command == "seconds") {
            double seconds = 0.0;
            if (words >> seconds && seconds > 0.0) total += seconds * kFramesPerSecond + 1.0;
            if (std::isnan(seconds) || std::isinf(seconds)) total = kMaxFrames + 1.0;
        }
    }
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzz::Text(data, size));
    if (FramesAsked(text) > kMaxFrames) return -1;  // not kept in the corpus

    GameApp app = fuzz::StartGame(fuzz::ShippedConfig(), nullptr, fuzz::Hash(text));
    std::ostringstream out;
    std::ostringstream err;
    ScriptDriver driver(app, 1.0 / kFramesPerSecond, out);
    driver.SetAfterFrame([&app] { fuzz::CheckBoard(*app.scene); });
    std::istringstream in(text);
    const int code = driver.Run(in, "fuzzed", err);

    fuzz::Require(code == 0 || code == 2, "the driver exits 0 or 2");
    if (code == 2) {
        const std::string message = err.str();
        fuzz::Require(message.rfind("fuzzed:", 0) == 0 &&
                          std::count(message.begin(), message.end(), '\n') == 1,
                      "a bad script is one error line naming the script");
    } else {
        fuzz::Require(err.str().empty(), "a good script writes no error");
    }
    std::istringstream dumps(out.str());
    for (std::string line; std::getline(dumps, line);) {
        const auto dump = nlohmann::json::parse(line, nullptr, false);
        fuzz::Require(!dump.is_discarded() && dump.is_object(), "a dump is one JSON object");
    }
    fuzz::CheckBoard(*app.scene);
    return 0;
}
