#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "scene/operations.hpp"

namespace engine {
class Scene;
}

/// One operation the script driver and the buttons can call: its name and argument, and what
/// it does; `run` returns an error text, empty on success.
struct OperationEntry {
    OperationInfo info;
    std::function<std::string(engine::Scene&, const std::string&)> run;
};

/// The whole decimal number `text` is, if it is one.
std::optional<int> ParseInt(const std::string& text);

/// The operations of the player's settings and of the settings and records screens.
void AddSettingsOperations(std::vector<OperationEntry>& entries);

/// The operations of a challenge link's card: Challenge.Open LINK, Play, Watch, Close.
void AddChallengeOperations(std::vector<OperationEntry>& entries);
