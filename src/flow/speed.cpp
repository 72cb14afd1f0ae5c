#include "playfield/control_game.hpp"

void ControlGame::IncreaseSpeed() {}
void ControlGame::DecreaseSpeed() {}
