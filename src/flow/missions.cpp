#include "playfield/control_game.hpp"

void ControlGame::DecreaseScoreMission(int32_t) {}
void ControlGame::DecreaseLineMission(int32_t) {}
void ControlGame::DecreaseX2Mission(int32_t) {}
void ControlGame::DecreaseX3Mission(int32_t) {}
void ControlGame::DecreaseX4Mission(int32_t) {}
void ControlGame::DecreaseBlue1Mission(int32_t) {}
void ControlGame::DecreaseBlue2Mission(int32_t) {}
void ControlGame::DecreaseGreenMission(int32_t) {}
void ControlGame::DecreaseOrangeMission(int32_t) {}
void ControlGame::DecreasePuppleMission(int32_t) {}
void ControlGame::DecreaseRedMission(int32_t) {}
void ControlGame::DecreaseYellowMission(int32_t) {}
void ControlGame::DecreaseGreyMission(int32_t) {}
bool ControlGame::CheckWin() const { return false; }
