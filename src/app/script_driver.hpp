#pragma once
#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>

#include "app/game_app.hpp"
#include "engine/backend/headless/headless_runner.hpp"
#include "engine/ui/input.hpp"

/// Runs the game from a script, one command per line (`#` starts a comment): frames,
/// seconds, call, press, release, click, touch, ads, dump and quit. A command runs between two
/// frames, like a player's input. Frames are those of a simulated display of `framePeriod`
/// seconds, each running the fixed game steps due by then; real time is that simulated
/// clock, so the same script gives the same result on any machine.
class ScriptDriver {
public:
    ScriptDriver(GameApp& app, double framePeriod, std::ostream& out)
        : app_(app), runner_(*app.scene, framePeriod), out_(out) {}

    /// Called after every display frame (the desktop screenshot hook).
    void SetAfterFrame(std::function<void()> hook) { afterFrame_ = std::move(hook); }

    /// Returns 0 after `quit` or the end of the script; on a bad line writes
    /// "NAME:LINE: message" to `err` and returns 2.
    int Run(std::istream& in, const std::string& name, std::ostream& err);
    /// Runs the script file `source` ("-" for standard input); a file that cannot be read
    /// is a bad command line (2).
    int RunSource(const std::string& source, std::ostream& err);

private:
    std::string Execute(const std::string& line, bool& quit);
    std::string Call(std::istream& words);
    std::string Touch(std::istream& words);
    std::string Dump(std::istream& words);
    std::string Ads(std::istream& words);
    void Step();

    GameApp& app_;
    engine::HeadlessRunner runner_;
    std::ostream& out_;
    std::function<void()> afterFrame_;
    std::map<int, engine::PointerInput> fingers_;  ///< the touches of `touch`, by finger
};
