#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/level_result.hpp"

/// Reads the plain-text authoring form of a level (the level text) into integer lists.
/// Every operation takes the whole text of one level file.
namespace CreateMap {

/// Receives one line for every cell field that could not be read.
using LogSink = std::function<void(std::string)>;

/// The text's lines, each without its last two characters; whatever follows the last
/// line feed is not a line. Fails on a line shorter than two characters.
LevelResult<std::vector<std::string>> LoadFile(std::string_view text);

/// The first mission's text, the second mission's text, then every line from line 2 on.
LevelResult<std::vector<std::string>> GetData(std::string_view text);

/// The cell values of one row line: the second character of each comma-separated field.
/// A field without a digit there is reported to `log` and adds nothing.
std::vector<int> GetTypeDataInLine(std::string_view data, const LogSink& log);

/// First mission type, first mission number, second mission type, second mission number.
LevelResult<std::vector<int>> GetMission(std::string_view text);

/// One list of cell values per row line, in text order (the first is the board's top row).
LevelResult<std::vector<std::vector<int>>> GetMap(std::string_view text, const LogSink& log);

}  // namespace CreateMap
