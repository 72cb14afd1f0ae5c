#include "playfield/control_game.hpp"

void ControlGame::UpdateScoreManager() {}
void ControlGame::UpdateBestManager() {}
void ControlGame::UpdateMatrixManager() {}
void ControlGame::UpdateNextCurrentManager() {}
void ControlGame::UpdateHoldManager() {}
void ControlGame::UpdatePivotManager() {}
void ControlGame::OnApplicationQuit() {}
