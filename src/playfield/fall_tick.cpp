#include "playfield/control_game.hpp"

engine::Routine ControlGame::MoveDown(float) { co_return; }
bool ControlGame::CheckDown() const { return true; }
bool ControlGame::BoxMustCheckDown(Location) const { return true; }
bool ControlGame::CheckDestroyRow(int) const { return false; }
bool ControlGame::CheckLost() const { return false; }
engine::Routine ControlGame::DestroyRowEffect(int) { co_return; }
