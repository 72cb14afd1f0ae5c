#include "playfield/control_game.hpp"

void ControlGame::Rotate() {}
int32_t ControlGame::CheckRotateAndHold(const std::vector<Location>&) const { return -1; }
bool ControlGame::CheckPieceItseft(Location) const { return false; }
