#pragma once
#include <string>
#include <vector>

namespace engine {
class Scene;
}

/// The player controls and menu operations by their names ("UIHome.ChangeMode",
/// "ControlGame.Rotate", ...), as buttons and the script driver invoke them.
struct OperationInfo {
    std::string name;
    std::string argument;  ///< what the argument must be, empty when it takes none
};

const std::vector<OperationInfo>& Operations();

/// Runs `name` with `argument` (empty for none) on the live scene. Returns an error text
/// naming what is wrong (unknown operation, bad or missing argument), or empty on success.
std::string CallOperation(engine::Scene& scene, const std::string& name,
                          const std::string& argument);
