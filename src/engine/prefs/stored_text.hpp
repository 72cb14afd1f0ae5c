#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The one check of every text read back from a store: text that is not UTF-8 (another
/// writer's bytes, a damaged row) has each bad byte replaced by U+FFFD, so that nothing that
/// shows or writes the text can fail on it. True when something was replaced.
bool RepairUtf8(std::string& text);

/// Counts the texts a load repaired, for its one log line.
struct RepairedTexts {
    int count = 0;
    std::string first;  ///< where the first one was: its key, or its table and column

    /// Repairs `text`, counting it under `where` when it needed it.
    void Check(std::string& text, std::string_view where);
    /// "N stored text(s) were not UTF-8 (the first: X); their bad bytes were replaced".
    std::string Line() const;
};

/// How deep stored JSON may nest. The store's own texts nest three levels at most; anything
/// deeper is refused before it is parsed, so that no reader walks an unbounded tree.
constexpr int kStoredJsonDepth = 32;

/// Why `text` may not be parsed as stored JSON ("nested 5000 levels deep, more than 32"), or
/// nothing. Counts the brackets outside strings; the text need not be valid JSON.
std::optional<std::string> JsonNestingProblem(std::string_view text, int limit = kStoredJsonDepth);

}  // namespace engine
