#pragma once
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"

enum class Menu : int32_t { Home = 0, Ingame = 1 };

/// Switches between the two top-level layers: home and in-game.
class ControlUI : public engine::Component {
public:
    engine::Ref<engine::GameObject> IngameMenu;
    engine::Ref<engine::GameObject> HomeMenu;  ///< holds the home panel and the level list

    void OnCreate() override;
    void OnStart() override;
    /// Shows the in-game layer for 1, the home layer for 0; any other value hides both.
    void ChangeMenu(int32_t menu);
};
