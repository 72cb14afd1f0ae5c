/*
 * Turns the text of a level into its two missions and its grid of cell numbers. LoadFile cuts the
 * text into lines, GetData replaces the header and mission lines with the two mission texts, and
 * GetMission and GetMap each start from that result, parsing the text anew. Faults in the
 * structure end the call with a LevelError naming the problem, whereas a bad cell is only logged
 * and left out.
 */
#include "store/create_map.hpp"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

namespace CreateMap {
namespace {

// Fixed characters around each mission text on the mission line.
constexpr std::size_t kFirstMissionPrefix = 13;
constexpr std::size_t kSecondMissionPrefix = 12;
constexpr std::size_t kMissionSuffix = 1;
// Taken off every line before its line feed, whatever the two characters are.
constexpr std::size_t kDroppedLineEnd = 2;

// Keeps empty pieces: "a,,b" gives three, and empty text gives one empty piece, so the result
// never has zero entries. The pieces are views into the text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A decimal 32-bit integer with optional surrounding white space and one leading sign.
std::optional<int32_t> ParseInteger(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Reached with nothing left for blank text and for a lone sign; both are refused.
    if (text.empty()) return std::nullopt;
    // The negative side reaches one further: -2147483648 is accepted but 2147483648 is not. The
    // minimum is widened to 64 bits before it is negated, as its positive value does not fit in
    // 32.
    const int64_t limit = negative ? -int64_t{std::numeric_limits<int32_t>::min()}
                                   : int64_t{std::numeric_limits<int32_t>::max()};
    int64_t magnitude = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        // Checked after every digit, so a very long number is refused long before the 64-bit sum
        // could overflow.
        if (magnitude > limit) return std::nullopt;
    }
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Cuts the mission text out of its field of the mission line.
LevelResult<std::string> MissionText(std::string_view field, std::size_t prefix,
                                     const char* which) {
    // Guards the subtraction below, which is unsigned and would wrap for a short field. A first
    // field of 17 characters passes, and 17 - 13 - 1 leaves 3 for the mission text, enough for
    // "1_5".
    if (field.size() < prefix + kMissionSuffix) {
        return LevelError{"line 2: the " + std::string(which) + " mission field " + Quoted(field) +
                          " is shorter than its " + std::to_string(prefix + kMissionSuffix) +
                          " fixed characters"};
    }
    return std::string(field.substr(prefix, field.size() - prefix - kMissionSuffix));
}

// Appends type and number of one mission text; returns the problem when it is malformed.
std::optional<std::string> AppendMission(std::string_view mission, const char* which,
                                         std::vector<int>& out) {
    // Only the first underscore divides the text: "2_15" gives 2 and 15, while "2_1_5" fails
    // because "1_5" is no integer.
    const std::size_t underscore = mission.find('_');
    if (underscore == std::string_view::npos) {
        return "line 2: the " + std::string(which) + " mission " + Quoted(mission) +
               " has no \"_\" between its type and number";
    }
    const std::string_view typeText = mission.substr(0, underscore);
    const std::string_view numberText = mission.substr(underscore + 1);
    const std::optional<int32_t> type = ParseInteger(typeText);
    if (!type) {
        return "line 2: the " + std::string(which) + " mission type " + Quoted(typeText) +
               " is not an integer";
    }
    const std::optional<int32_t> number = ParseInteger(numberText);
    if (!number) {
        return "line 2: the " + std::string(which) + " mission number " + Quoted(numberText) +
               " is not an integer";
    }
    // Both numbers are added only once both have parsed, so a failure leaves the output as it was.
    out.push_back(*type);
    out.push_back(*number);
    return std::nullopt;
}

}  // namespace

LevelResult<std::vector<std::string>> LoadFile(std::string_view text) {
    std::vector<std::string_view> pieces = Split(text, '\n');
    // Split returns at least one piece, so this holds for empty text too. A last line without a
    // line feed is dropped: "abc\r\ndef" yields only "ab".
    pieces.pop_back();  // whatever follows the last line feed
    std::vector<std::string> lines;
    lines.reserve(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].size() < kDroppedLineEnd) {
            return LevelError{"line " + std::to_string(i + 1) + " is shorter than two characters"};
        }
        lines.emplace_back(pieces[i].substr(0, pieces[i].size() - kDroppedLineEnd));
    }
    return lines;
}

LevelResult<std::vector<std::string>> GetData(std::string_view text) {
    LevelResult<std::vector<std::string>> loaded = LoadFile(text);
    if (!loaded.Ok()) return loaded;
    std::vector<std::string> lines = std::move(loaded).Value();
    if (lines.size() < 2) {
        return LevelError{"the text has fewer than two complete lines (" +
                          std::to_string(lines.size()) +
                          "); it needs a header line and the mission line"};
    }
    // Only the first two fields are used; further ones are ignored.
    const std::vector<std::string_view> fields = Split(lines[1], ',');
    if (fields.size() < 2) {
        return LevelError{"line 2: the mission line " + Quoted(lines[1]) +
                          " has fewer than two fields"};
    }
    LevelResult<std::string> first = MissionText(fields[0], kFirstMissionPrefix, "first");
    if (!first.Ok()) return LevelError{first.Error()};
    LevelResult<std::string> second = MissionText(fields[1], kSecondMissionPrefix, "second");
    if (!second.Ok()) return LevelError{second.Error()};

    std::vector<std::string> data;
    data.reserve(lines.size());
    data.push_back(std::move(first).Value());
    data.push_back(std::move(second).Value());
    // The header is dropped and the mission line becomes two entries, so the count stays the same
    // and each later line keeps its index.
    for (std::size_t i = 2; i < lines.size(); ++i)
        data.push_back(std::move(lines[i]));
    return data;
}

// A cell's number is the second character of its field, so it lies between 0 and 9. Rejected
// fields leave no placeholder: "a3,b,c5" gives 3 and 5, and a row can hold fewer cells than it has
// fields.
std::vector<int> GetTypeDataInLine(std::string_view data, const LogSink& log) {
    std::vector<int> cells;
    const std::vector<std::string_view> fields = Split(data, ',');
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string_view field = fields[i];
        // Named only for a log line: a level has hundreds of good cells.
        const auto where = [&] {
            return "cell field " + std::to_string(i + 1) + " " + Quoted(field);
        };
        if (field.size() < 2) {
            if (log) log(where() + " is shorter than two characters");
            continue;
        }
        const char digit = field[1];
        if (digit < '0' || digit > '9') {
            if (log) log(where() + ": its second character is not a digit 0 to 9");
            continue;
        }
        cells.push_back(digit - '0');
    }
    return cells;
}

// On success the result holds exactly four numbers: type and number of the first mission, then of
// the second.
LevelResult<std::vector<int>> GetMission(std::string_view text) {
    LevelResult<std::vector<std::string>> data = GetData(text);
    if (!data.Ok()) return LevelError{data.Error()};
    std::vector<int> missions;
    missions.reserve(4);
    if (auto problem = AppendMission(data.Value()[0], "first", missions)) {
        return LevelError{*problem};
    }
    if (auto problem = AppendMission(data.Value()[1], "second", missions)) {
        return LevelError{*problem};
    }
    return missions;
}

LevelResult<std::vector<std::vector<int>>> GetMap(std::string_view text, const LogSink& log) {
    LevelResult<std::vector<std::string>> data = GetData(text);
    if (!data.Ok()) return LevelError{data.Error()};
    const std::vector<std::string>& entries = data.Value();
    std::vector<std::vector<int>> map;
    // Cannot wrap below zero, because a successful GetData returns at least the two mission
    // entries.
    map.reserve(entries.size() - 2);
    for (std::size_t i = 2; i < entries.size(); ++i) {
        // Entry i is line i + 1 of the text, counted from 1 as editors show it.
        const std::string linePrefix = "line " + std::to_string(i + 1) + ": ";
        // Puts the line number before each cell message. It refers to the prefix of this pass, so
        // it must not be kept beyond it.
        const LogSink lineLog = [&](std::string message) {
            if (log) log(linePrefix + message);
        };
        // A line without a single good cell still adds an empty row, which keeps row numbers in
        // step with the lines of the text.
        map.push_back(GetTypeDataInLine(entries[i], lineLog));
    }
    return map;
}

}  // namespace CreateMap
