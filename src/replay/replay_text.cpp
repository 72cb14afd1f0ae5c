#include "replay/replay_text.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

namespace {

constexpr const char* kHeader = "boxfall-replay";

// Bounds that let every replay play to its end within seconds. A fall, sideways or row-clear
// time up to kMaxTiming keeps a game left alone moving towards its loss; the steps of a replay
// are at most six hours of play, and its end comes at most an hour of play after its last
// command.
constexpr float kMaxTiming = 10.0f;
constexpr float kMaxRepeat = 1.0f;
constexpr int64_t kStepsPerHour = int64_t{60} * 60 * 60;
constexpr int64_t kMaxSteps = 6 * kStepsPerHour;
constexpr int64_t kMaxStepsAfterLastCommand = kStepsPerHour;

// The settings that change play, as `setting NAME VALUE` lines name them.
constexpr Command kPlaySettings[] = {Command::SetRepeatDelay, Command::SetRepeatPeriod,
                                     Command::SetHoldRule, Command::SetResumeCountdown};

constexpr std::array<std::pair<GameMode, const char*>, 3> kModes{{
    {GameMode::Level, "Level"},
    {GameMode::HardMode, "HardMode"},
    {GameMode::Classic, "Classic"},
}};

constexpr std::array<std::pair<ReplayEnding, const char*>, 3> kEndings{{
    {ReplayEnding::Won, "won"},
    {ReplayEnding::Over, "over"},
    {ReplayEnding::Left, "left"},
}};

// The shortest decimal that reads back as exactly this float.
std::string FloatText(float value) {
    char text[32];
    // Nine significant digits bring back any finite float, so the loop ends with a match: 0.1f
    // stops at 6 digits as "0.1", one third needs 8 as "0.33333334". An inexact text would change
    // the timings of a replayed game.
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

// Pads with leading zeros, so 0x2a with 4 digits gives "002a"; HexNumber relies on that fixed
// width. The buffer holds the 16 digits of a full 64-bit value and the terminator.
std::string Hex(uint64_t value, int digits) {
    char text[20];
    std::snprintf(text, sizeof text, "%0*llx", digits, static_cast<unsigned long long>(value));
    return text;
}

// Takes the word only when all of it is a number in range: "12x", "+5", an empty word and an
// overflowing value give nullopt.
template <class T>
std::optional<T> Number(const std::string& word, int base = 10) {
    T value{};
    const char* end = word.data() + word.size();
    const auto [at, error] = std::from_chars(word.data(), end, value, base);
    if (error != std::errc() || at != end || word.empty()) return std::nullopt;
    return value;
}

// strtof also takes "inf" and "nan" and turns "1e39" into infinity, so the callers test with
// isfinite.
std::optional<float> FloatNumber(const std::string& word) {
    if (word.empty()) return std::nullopt;
    char* end = nullptr;
    const float value = std::strtof(word.c_str(), &end);
    if (end != word.c_str() + word.size()) return std::nullopt;
    return value;
}

// The exact length keeps a shortened "2a" from passing for "002a". A "0x2a" has four characters
// but fails too, since from_chars stops at the x.
std::optional<uint64_t> HexNumber(const std::string& word, size_t digits) {
    if (word.size() != digits) return std::nullopt;
    return Number<uint64_t>(word, 16);
}

// A play setting's value as the text form writes it: "falling", "on", seconds.
std::string SettingValueText(const GameCommand& setting) {
    switch (setting.command) {
        case Command::SetHoldRule:
            return setting.value != 0.0f ? "falling" : "next";
        case Command::SetResumeCountdown:
            return setting.value != 0.0f ? "on" : "off";
        default:
            return FloatText(setting.value);
    }
}

std::optional<Command> PlaySettingNamed(const std::string& name) {
    for (const Command setting : kPlaySettings) {
        if (InfoOf(setting).word == name) return setting;
    }
    return std::nullopt;
}

// A play setting's value text; an error text when it is not one of the setting's values.
std::string ParseSetting(Command setting, const std::string& text, GameCommand& out) {
    out = {setting, Press::Down, 0.0f};
    if (setting == Command::SetHoldRule) {
        if (text != "next" && text != "falling") return "setting hold needs next or falling";
        out.value = text == "falling" ? 1.0f : 0.0f;
    } else if (setting == Command::SetResumeCountdown) {
        if (text != "on" && text != "off") return "setting resumeCountdown needs on or off";
        out.value = text == "on" ? 1.0f : 0.0f;
    } else {
        // A repeat time of 0 is the game's own period.
        const auto value = FloatNumber(text);
        if (!value || !(*value >= 0.0f && *value <= kMaxRepeat)) {
            return "setting " + std::string(InfoOf(setting).word) + " needs seconds from 0 to " +
                   FloatText(kMaxRepeat);
        }
        out.value = *value;
    }
    return {};
}

void WriteStart(const Replay& r, std::ostringstream& out) {
    out << "mode " << ModeName(r.mode) << '\n';
    out << "level " << r.level << '\n';
    if (r.mode == GameMode::Level) out << "levelhash " << HashText(r.levelHash) << '\n';
    out << "random " << HashText(r.random) << '\n';
    const std::pair<const char*, float> settings[] = {
        {"timeToMoveDownLow", r.timings.timeToMoveDownLow},
        {"timeToMoveDownHigh", r.timings.timeToMoveDownHigh},
        {"timeToHorizontal", r.timings.timeToHorizontal},
        {"timeToDestroyRow", r.timings.timeToDestroyRow}};
    for (const auto& [name, value] : settings)
        out << "setting " << name << ' ' << FloatText(value) << '\n';
    for (const Command setting : kPlaySettings) {
        const GameCommand value{setting, Press::Down, SettingValue(r.player, setting)};
        out << "setting " << InfoOf(setting).word << ' ' << SettingValueText(value) << '\n';
    }
    out << "carry currentType " << r.currentType << '\n';
    out << "carry countTime " << FloatText(r.countTime) << '\n';
    for (const auto& [key, value] : r.saved) {
        if (const int* number = std::get_if<int>(&value)) {
            out << "saved " << key << " int " << *number << '\n';
        } else {
            out << "saved " << key << " text "
                << nlohmann::json(std::get<std::string>(value)).dump() << '\n';
        }
    }
}

}  // namespace

const char* ModeName(GameMode mode) {
    for (const auto& [value, name] : kModes) {
        if (value == mode) return name;
    }
    // The reader knows no such word, so a value missing from the table shows up as an error when
    // the text is read.
    return "?";
}

const char* EndingName(ReplayEnding ending) {
    for (const auto& [value, name] : kEndings) {
        if (value == ending) return name;
    }
    return "?";
}

std::string HashText(uint64_t hash) {
    return Hex(hash, 16);
}

std::string CommandName(const GameCommand& command) {
    if (!InfoOf(command.command).setting) return std::string(CommandWord(command));
    return "setting " + std::string(InfoOf(command.command).word) + " " + SettingValueText(command);
}

std::string ReplayToText(const Replay& replay) {
    std::ostringstream out;
    out << kHeader << ' ' << kReplayVersion << '\n';
    WriteStart(replay, out);
    for (const ReplayCommand& c : replay.commands) {
        // The star marks a command given inside a step: "12* left 0a3f" falls within step 12, "12
        // left 0a3f" between two steps.
        out << c.step << (c.inStep ? "* " : " ") << CommandName(c.command) << ' ' << Hex(c.check, 4)
            << '\n';
    }
    out << "end " << EndingName(replay.ending) << " steps " << replay.steps << " score "
        << replay.score << " hash " << HashText(replay.hash) << '\n';
    return out.str();
}

namespace {

class Reader {
public:
    explicit Reader(Replay& replay) : r_(replay) {}

    // An error text for the line, or empty when it was read.
    std::string Line(const std::string& line) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        // Tested before ended_, so blank lines are allowed even after the end line.
        if (first.empty()) return {};
        if (ended_) return "nothing may follow the end line";
        // A leading digit makes a line a command, so a negative step ends up as an unknown line.
        // The cast is needed because isdigit is undefined for negative char values.
        if (std::isdigit(static_cast<unsigned char>(first[0])) != 0) return Command(first, words);
        if (first == "mode") return Mode(words);
        if (first == "level") return Whole(words, r_.level, 1, "level needs a level number");
        if (first == "levelhash") return Hash(words, r_.levelHash, "levelhash");
        if (first == "random") return Hash(words, r_.random, "random");
        if (first == "setting") return Setting(words);
        if (first == "carry") return Carry(words);
        if (first == "saved") return Saved(words);
        if (first == "end") return End(words);
        return "unknown line '" + first + "'";
    }
    bool Ended() const { return ended_; }

private:
    // Skips leading blanks and keeps everything after them, trailing blanks included; with nothing
    // left it gives an empty string. Handlers use it to take a whole value or to notice surplus
    // words.
    static std::string Rest(std::istringstream& words) {
        std::string rest;
        std::getline(words >> std::ws, rest);
        return rest;
    }

    std::string Command(const std::string& first, std::istringstream& words) {
        ReplayCommand command;
        std::string step = first;
        if (step.back() == '*') {
            command.inStep = true;
            step.pop_back();
        }
        std::string name;
        words >> name;
        const auto number = Number<int64_t>(step);
        if (!number) return "a command line starts with its step number, got '" + first + "'";
        command.step = *number;
        if (command.step > kMaxSteps) return PastTheLongest(command.step);
        if (!r_.commands.empty() && command.step < r_.commands.back().step)
            return "step " + step + " comes before the step of the line above";
        if (name == "setting") {
            std::string setting;
            std::string value;
            words >> setting >> value;
            const auto known = PlaySettingNamed(setting);
            if (!known) return "unknown setting '" + setting + "'";
            if (std::string error = ParseSetting(*known, value, command.command); !error.empty())
                return error;
        } else if (const auto known = WordCommand(name)) {
            command.command = *known;
        } else {
            return "unknown command '" + name + "'";
        }
        std::string check;
        words >> check;
        const auto value = HexNumber(check, 4);
        if (!value || !Rest(words).empty()) return "a command ends with its check, four hex digits";
        command.check = static_cast<uint16_t>(*value);
        r_.commands.push_back(command);
        return {};
    }

    static std::string PastTheLongest(int64_t step) {
        return "step " + std::to_string(step) + " is past the longest replay (" +
               std::to_string(kMaxSteps) + " steps, six hours of play)";
    }

    std::string Mode(std::istringstream& words) {
        const std::string name = Rest(words);
        for (const auto& [mode, text] : kModes) {
            if (name == text) {
                r_.mode = mode;
                return {};
            }
        }
        return "mode needs Level, HardMode or Classic, got '" + name + "'";
    }

    // Writes the result only when the number is valid and not below the lower bound; otherwise the
    // old value stays.
    static std::string Whole(std::istringstream& words, int32_t& out, int32_t low,
                             const std::string& message) {
        const auto value = Number<int32_t>(Rest(words));
        if (!value || *value < low) return message;
        out = *value;
        return {};
    }

    static std::string Hash(std::istringstream& words, uint64_t& out, const std::string& name) {
        const auto value = HexNumber(Rest(words), 16);
        if (!value) return name + " needs 16 hex digits";
        out = *value;
        return {};
    }

    // The word of a command line, as the command table gives it; settings have lines of their
    // own.
    static std::optional<GameCommand> WordCommand(const std::string& word) {
        for (const CommandInfo& info : Commands()) {
            if (info.setting) continue;
            if (info.word == word) return GameCommand{info.command, Press::Down};
            if (info.upWord == word) return GameCommand{info.command, Press::Up};
        }
        return std::nullopt;
    }

    std::string Setting(std::istringstream& words) {
        std::string name;
        words >> name;
        const std::string text = Rest(words);
        if (const auto setting = PlaySettingNamed(name)) {
            GameCommand value;
            std::string error = ParseSetting(*setting, text, value);
            if (error.empty()) ApplySetting(r_.player, value);
            return error;
        }
        const auto value = FloatNumber(text);
        float* field = nullptr;
        if (name == "timeToMoveDownLow") field = &r_.timings.timeToMoveDownLow;
        if (name == "timeToMoveDownHigh") field = &r_.timings.timeToMoveDownHigh;
        if (name == "timeToHorizontal") field = &r_.timings.timeToHorizontal;
        if (name == "timeToDestroyRow") field = &r_.timings.timeToDestroyRow;
        if (field == nullptr) return "unknown setting '" + name + "'";
        // The row flash may last no time at all; the periods of the fall and the sideways
        // moves must be above 0.
        const bool mayBeZero = field == &r_.timings.timeToDestroyRow;
        if (!value || !(*value >= 0.0f && *value <= kMaxTiming) || (!mayBeZero && *value == 0.0f)) {
            return "setting " + name + " needs seconds " + (mayBeZero ? "from 0" : "above 0") +
                   " to " + FloatText(kMaxTiming);
        }
        *field = *value;
        return {};
    }

    std::string Carry(std::istringstream& words) {
        std::string name;
        words >> name;
        if (name == "currentType") {
            const auto value = Number<int32_t>(Rest(words));
            // The value -1 is let through besides the shapes, which run from 0 to one below
            // kPieceTypeCount.
            if (!value || *value < -1 || *value >= kPieceTypeCount)
                return "carry currentType needs a shape from -1 to 15";
            r_.currentType = *value;
            return {};
        }
        if (name == "countTime") {
            const auto value = FloatNumber(Rest(words));
            // Only a finite number is asked for, so 0 and negative values pass.
            if (!value || !std::isfinite(*value)) return "carry countTime needs seconds";
            r_.countTime = *value;
            return {};
        }
        return "unknown carry '" + name + "'";
    }

    std::string Saved(std::istringstream& words) {
        std::string key;
        std::string kind;
        words >> key >> kind;
        // Takes the rest of the line rather than one word, so that blanks inside the quoted text
        // survive.
        const std::string value = Rest(words);
        if (key.empty()) return "saved needs a key";
        if (kind == "int") {
            const auto number = Number<int>(value);
            if (!number) return "saved " + key + " int needs a whole number";
            r_.saved.emplace_back(key, *number);
            return {};
        }
        // With exceptions turned off, malformed JSON gives a discarded value, which is not a
        // string and so falls into the error below.
        const nlohmann::json text = nlohmann::json::parse(value, nullptr, false);
        if (kind != "text" || !text.is_string())
            return "saved " + key + " needs int N or text \"...\"";
        r_.saved.emplace_back(key, text.get<std::string>());
        return {};
    }

    std::string End(std::istringstream& words) {
        std::string ending;
        std::string stepsWord;
        std::string steps;
        std::string scoreWord;
        std::string score;
        std::string hashWord;
        std::string hash;
        words >> ending >> stepsWord >> steps >> scoreWord >> score >> hashWord >> hash;
        bool known = false;
        for (const auto& [value, name] : kEndings) {
            if (ending == name) {
                r_.ending = value;
                known = true;
            }
        }
        const auto stepCount = Number<int64_t>(steps);
        const auto points = Number<int32_t>(score);
        const auto state = HexNumber(hash, 16);
        if (!known || stepsWord != "steps" || scoreWord != "score" || hashWord != "hash" ||
            !stepCount || !points || !state || !Rest(words).empty()) {
            return "expected: end won|over|left steps N score N hash HEX16";
        }
        if (*stepCount < 0) return "the end needs a step count of 0 or more";
        const int64_t last = r_.commands.empty() ? 0 : r_.commands.back().step;
        if (last > *stepCount) return "the end comes before the last command's step";
        if (*stepCount > kMaxSteps) return PastTheLongest(*stepCount);
        if (*stepCount - last > kMaxStepsAfterLastCommand) {
            return "the end at step " + std::to_string(*stepCount) + " comes more than " +
                   std::to_string(kMaxStepsAfterLastCommand) +
                   " steps (an hour of play) after the last command";
        }
        r_.steps = *stepCount;
        r_.score = *points;
        r_.hash = *state;
        ended_ = true;
        return {};
    }

    Replay& r_;
    bool ended_ = false;
};

// The version is compared as text, so a leading zero already makes it another version. Words after
// the version are ignored.
std::string HeaderError(const std::string& line) {
    std::istringstream words(line);
    std::string name;
    std::string version;
    words >> name >> version;
    const std::string expected = std::string("its first line must be '") + kHeader + " " +
                                 std::to_string(kReplayVersion) + "'";
    if (name != kHeader) return "not a replay: " + expected;
    if (version != std::to_string(kReplayVersion)) {
        return "version " + version + " of the replay text form; this program reads version " +
               std::to_string(kReplayVersion) + " only";
    }
    return {};
}

}  // namespace

ReplayParse ParseReplay(std::string_view text) {
    ReplayParse parsed;
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    Reader reader(parsed.replay);
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string error = number == 1 ? HeaderError(line) : reader.Line(line);
        if (!error.empty()) {
            parsed.error = "line " + std::to_string(number) + ": " + error;
            return parsed;
        }
    }
    if (number == 0) {
        parsed.error = "line 1: " + HeaderError("");
    } else if (!reader.Ended()) {
        parsed.error = "the replay has no end line (end won|over|left steps N score N hash HEX16)";
    }
    // Only a Level game is bound to its level's board and missions (found by fuzzing: another
    // mode's levelhash was read but not written back).
    if (parsed.replay.mode != GameMode::Level) parsed.replay.levelHash = 0;
    return parsed;
}
