#include "app/script_driver.hpp"

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "ads/scripted_ads.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/input.hpp"
#include "scene/controls.hpp"
#include "scene/operations.hpp"
#include "scene/state_dump.hpp"
#include "scene/touch_gestures.hpp"

namespace {

template <class T>
bool ReadExact(std::istream& words, T& value) {
    // The value must be the last word on the line. Reading "1.5" as an integer takes the 1 and
    // leaves ".5", which the second read finds and refuses, as it does the "x" of "12x".
    if (!(words >> value)) return false;
    std::string extra;
    return !(words >> extra);
}

// Longer than any command; a script that is no text (/dev/zero, a binary) ends here.
constexpr std::size_t kMaxLineLength = 4096;

// TooLong is kept apart from End so that Run reports it as an error and does not take it for a
// normal finish.
enum class LineRead { Line, TooLong, End };

// One line without its line feed and a carriage return before it; at most kMaxLineLength
// characters are kept, so a line without end cannot fill the memory.
LineRead ReadLine(std::istream& in, std::string& line) {
    line.clear();
    // Tells an empty line from the end of the input: a lone line feed sets it and gives an empty
    // Line, while an immediate end leaves it false. A last line without a line feed still counts
    // as a line.
    bool any = false;
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        any = true;
        if (c == '\n') break;
        // The test comes after the line feed check, so exactly 4096 characters and a line feed
        // pass. A carriage return counts towards the limit, since it is stripped only later.
        if (line.size() == kMaxLineLength) return LineRead::TooLong;
        line.push_back(static_cast<char>(c));
    }
    if (!any) return LineRead::End;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return LineRead::Line;
}

// Takes one further word, or gives an empty string when there is none. Callers use it both to
// fetch an optional word and to detect surplus ones.
std::string Rest(std::istream& words) {
    std::string extra;
    return words >> extra ? extra : std::string();
}

}  // namespace

int ScriptDriver::Run(std::istream& in, const std::string& name, std::ostream& err) {
    std::string line;
    int number = 0;
    bool quit = false;
    while (!quit) {
        const LineRead read = ReadLine(in, line);
        if (read == LineRead::End) break;
        // Blank and comment lines are counted too, so the number matches what a text editor shows.
        // An unknown command on the third line of a.txt gives "a.txt:3: unknown command 'fly'".
        ++number;
        const std::string error =
            read == LineRead::TooLong
                ? "a line is at most " + std::to_string(kMaxLineLength) + " characters"
                : Execute(line, quit);
        if (!error.empty()) {
            err << name << ":" << number << ": " << error << '\n';
            return kExitBadUsage;
        }
    }
    // ReadLine reports a read failure as End as well, so the stream's state is what separates a
    // broken read from a finished script.
    if (in.bad()) {
        err << name << ": cannot read the script after line " << number << '\n';
        return kExitBadUsage;
    }
    // Both `quit` and the end of the input come through here. The error returns above leave
    // without calling QuitGame.
    QuitGame(*app_.scene);
    return kExitOk;
}

int ScriptDriver::RunSource(const std::string& source, std::ostream& err) {
    if (source == "-") return Run(std::cin, "stdin", err);
    std::ifstream file(source);
    if (!file) {
        err << "boxfall: cannot read the script " << source << '\n';
        return kExitBadUsage;
    }
    return Run(file, source, err);
}

void ScriptDriver::Step() {
    // The hook runs after the frame, so it sees the state that frame produced.
    runner_.Frame();
    if (afterFrame_) afterFrame_();
}

std::string ScriptDriver::Execute(const std::string& rawLine, bool& quit) {
    const std::string line = rawLine.substr(0, rawLine.find('#'));
    std::istringstream words(line);
    std::string command;
    if (!(words >> command)) return {};
    engine::Scene& scene = *app_.scene;
    // Every other command reaches the scene as input does: the next step runs in full.
    if (command != "frames" && command != "seconds" && command != "dump") runner_.InputArrived();
    if (command == "frames") {
        long long count = 0;
        if (!ReadExact(words, count) || count < 0) return "frames needs a frame count";
        for (long long i = 0; i < count; ++i)
            Step();
    } else if (command == "seconds") {
        double seconds = 0.0;
        if (!ReadExact(words, seconds) || !std::isfinite(seconds) || seconds < 0.0) {
            return "seconds needs a number of seconds";
        }
        for (int64_t i = engine::HeadlessRunner::FramesFor(seconds, runner_.FramePeriod()); i > 0;
             --i)
            Step();
    } else if (command == "call") {
        return Call(words);
    } else if (command == "press" || command == "release") {
        std::string name;
        if (!ReadExact(words, name)) return command + " needs one key name";
        const engine::Key key = engine::KeyFromName(name);
        if (key == engine::Key::Unknown) return "unknown key '" + name + "'";
        auto* controls = scene.Find<GameControls>();
        if (controls == nullptr) return "the game scene is not built";
        if (command == "press") {
            controls->KeyDown(key);
        } else {
            controls->KeyUp(key);
        }
    } else if (command == "click") {
        float x = 0.0f;
        float y = 0.0f;
        if (!(words >> x >> y) || !Rest(words).empty())
            return "click needs X Y on the 720 x 1280 canvas";
        engine::PointerInput pointer;
        pointer.Press(scene, *app_.camera, x, y);
        pointer.Release(scene, *app_.camera, x, y);
    } else if (command == "touch") {
        return Touch(words);
    } else if (command == "ads") {
        return Ads(words);
    } else if (command == "dump") {
        return Dump(words);
    } else if (command == "quit") {
        if (!Rest(words).empty()) return "quit takes no argument";
        quit = true;
    } else {
        return "unknown command '" + command + "'";
    }
    return {};
}

// The operation and its argument: every word after the name, one space between them.
std::string ScriptDriver::Call(std::istream& words) {
    std::string operation;
    if (!(words >> operation)) return "call needs Component.Operation";
    std::string argument;
    for (std::string word; words >> word;)
        argument += (argument.empty() ? "" : " ") + word;
    // The operation's name goes in front of its error, and Run then adds the script name and line
    // before that.
    const std::string error = CallOperation(*app_.scene, operation, argument);
    return error.empty() ? std::string() : operation + ": " + error;
}

// A finger on the canvas, as the desktop's touch events give it: down, move and up, through
// the buttons' hit testing and, beside every button, the board's gestures.
std::string ScriptDriver::Touch(std::istream& words) {
    std::string phase;
    float x = 0.0f;
    float y = 0.0f;
    int finger = 0;
    if (!(words >> phase >> x >> y) || (phase != "down" && phase != "move" && phase != "up")) {
        return "expected: touch down|move|up X Y [FINGER]";
    }
    if (!(words >> finger)) finger = 0;
    if (!Rest(words).empty()) return "expected: touch down|move|up X Y [FINGER]";
    engine::Scene& scene = *app_.scene;
    if (phase == "down") {
        auto [entry, added] = fingers_.try_emplace(finger, scene.Find<TouchGestures>(), finger);
        entry->second.Press(scene, *app_.camera, x, y);
        return {};
    }
    const auto found = fingers_.find(finger);
    if (found == fingers_.end()) return "touch " + phase + " of a finger that is not down";
    if (phase == "move") {
        found->second.Move(x, y);
    } else {
        found->second.Release(scene, *app_.camera, x, y);
        fingers_.erase(found);
    }
    return {};
}

std::string ScriptDriver::Dump(std::istream& words) {
    const std::string part = Rest(words);
    if (!Rest(words).empty()) return "dump takes one part name at most";
    if (part.empty()) {
        out_ << DumpState(*app_.scene).dump() << '\n';
    } else if (const auto dumped = DumpPart(*app_.scene, part)) {
        out_ << dumped->dump() << '\n';
    } else {
        return "unknown dump '" + part + "' (settings, records, ghost, screens, challenge)";
    }
    out_.flush();
    return {};
}

std::string ScriptDriver::Ads(std::istream& words) {
    if (app_.scriptedAds == nullptr)
        return "ads lines need the scripted networks of a headless run without --test-ads";
    ScriptedAds& ads = *app_.scriptedAds;
    std::string unit;
    std::string what;
    // Missing words leave these strings empty, which matches none of the known forms and ends in
    // an error below.
    words >> unit >> what;
    // The fallback forms take a third word, so they are handled before the check that refuses
    // anything beyond two.
    if (unit == "fallback" && (what == "video" || what == "rewardedVideo")) {
        std::string state;
        if (!ReadExact(words, state) || (state != "ready" && state != "none")) {
            return "expected: ads fallback " + what + " ready|none";
        }
        ads.SetFallbackReady(what, state == "ready");
        return {};
    }
    if (unit == "fallback" && what == "result") {
        std::string result;
        if (!ReadExact(words, result))
            return "expected: ads fallback result finished|skipped|failed";
        if (result == "finished") {
            ads.SetFallbackResult(ShowResult::Finished);
        } else if (result == "skipped") {
            ads.SetFallbackResult(ShowResult::Skipped);
        } else if (result == "failed") {
            ads.SetFallbackResult(ShowResult::Failed);
        } else {
            return "expected: ads fallback result finished|skipped|failed";
        }
        return {};
    }
    if (!Rest(words).empty()) return "too many words in the ads line";
    if (unit == "interstitial" && (what == "loaded" || what == "failed")) {
        ads.SetInterstitialLoads(what == "loaded");
    } else if (unit == "rewarded" && (what == "loaded" || what == "failed")) {
        ads.SetRewardedLoads(what == "loaded");
    } else if (unit == "rewarded" && (what == "reward" || what == "close")) {
        ads.SetRewardedOutcome(what == "reward" ? RewardedOutcome::Reward : RewardedOutcome::Close);
    } else if (unit == "show-frames") {
        int frames = 0;
        // The count was already taken as a word, so it gets a stream of its own for the same
        // strict reading: "3" passes, while "3x", "0" and an empty word are refused.
        std::istringstream number(what);
        if (!ReadExact(number, frames) || frames < 1)
            return "ads show-frames needs a frame count of 1 or more";
        ads.SetShowFrames(frames);
    } else {
        return "unknown ads line '" + unit + " " + what + "'";
    }
    return {};
}
