#include "playfield/control_game.hpp"

void ControlGame::Pause() {}
void ControlGame::Continue() {}
void ControlGame::Restart() {}
void ControlGame::ReturnHome() {}
void ControlGame::NextLevel() {}
void ControlGame::Revival() {}
void ControlGame::GameOver() {}
void ControlGame::OnWin() {}
void ControlGame::OnLost() {}
void ControlGame::OnPause() {}
void ControlGame::OnContinue() {}
void ControlGame::OnReturnHome() {}
void ControlGame::OnRestart() {}
void ControlGame::OnNextLevel() {}
void ControlGame::OnRevival() {}
void ControlGame::OnGameOver() {}
engine::Routine ControlGame::Count() { co_return; }
void ControlGame::RegisterHandlers() {}
