#include "engine/scene/scene.hpp"
#include "playfield/control_game.hpp"

void ControlGame::OnStart() {
    RegisterHandlers();
    FitToScreen();
}

void ControlGame::FitToScreen() {}
void ControlGame::StartGame() {}
