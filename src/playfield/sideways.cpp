#include "playfield/control_game.hpp"

void ControlGame::MoveHorizontal(bool) {}
void ControlGame::StopHorizontal() {}
engine::Routine ControlGame::MoveHorizontalOneTime(bool) { co_return; }
bool ControlGame::CheckHorizontal(bool) const { return true; }
bool ControlGame::BoxMustCheckHorizontal(Location, bool) const { return true; }
