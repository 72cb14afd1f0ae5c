#include "playfield/control_game.hpp"

void ControlGame::ChangeNextPiece() {}
void ControlGame::Hold() {}
