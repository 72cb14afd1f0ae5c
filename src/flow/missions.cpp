/*
 * Counts down the goals of a level game and tells when both are met. The row and piece steps call
 * the Decrease methods, each of which hands its own kind to CountDown, where mission1Type decides
 * whether the event counts at all. Both counters are shared state: the second moves only once the
 * first is spent, and CheckWin reads the two together.
 */
#include "playfield/control_game.hpp"

namespace {

// Only events of mission 1's kind count: against mission 1 while it is open, then against
// mission 2. A surplus is lost, and a count never drops below 0.
void CountDown(MissonType mission1Type, MissonType kind, int32_t& mission1Value,
               int32_t& mission2Value, int32_t value) {
    if (mission1Type != kind) return;
    // The counter is chosen once per event, before the subtraction, so one event never touches
    // both.
    int32_t& target = mission1Value >= 1 ? mission1Value : mission2Value;
    if (target < 1) return;
    // With 50 left on mission 1, a row worth 100 points brings it to 0 and leaves mission 2 as it
    // was; the next piece's 8 points then come off mission 2.
    target = target - value <= 0 ? 0 : target - value;
}

}  // namespace

void ControlGame::DecreaseScoreMission(int32_t value) {
    CountDown(mission1Type, MissonType::Score, mission1Value, mission2Value, value);
}
void ControlGame::DecreaseLineMission(int32_t value) {
    CountDown(mission1Type, MissonType::Line, mission1Value, mission2Value, value);
}
void ControlGame::DecreaseX2Mission(int32_t value) {
    CountDown(mission1Type, MissonType::x2, mission1Value, mission2Value, value);
}
void ControlGame::DecreaseX3Mission(int32_t value) {
    CountDown(mission1Type, MissonType::x3, mission1Value, mission2Value, value);
}
void ControlGame::DecreaseX4Mission(int32_t value) {
    CountDown(mission1Type, MissonType::x4, mission1Value, mission2Value, value);
}
void ControlGame::DecreaseBlue1Mission(int32_t value) {
    CountDown(mission1Type, MissonType::Blue1, mission1Value, mission2Value, value);
}
void ControlGame::DecreaseBlue2Mission(int32_t value) {
    CountDown(mission1Type, MissonType::Blue2, mission1Value, mission2Value, value);
}
void ControlGame::DecreaseGreenMission(int32_t value) {
    CountDown(mission1Type, MissonType::Green, mission1Value, mission2Value, value);
}
void ControlGame::DecreaseOrangeMission(int32_t value) {
    CountDown(mission1Type, MissonType::Orange, mission1Value, mission2Value, value);
}
void ControlGame::DecreasePuppleMission(int32_t value) {
    CountDown(mission1Type, MissonType::Pupple, mission1Value, mission2Value, value);
}
void ControlGame::DecreaseRedMission(int32_t value) {
    CountDown(mission1Type, MissonType::Red, mission1Value, mission2Value, value);
}
void ControlGame::DecreaseYellowMission(int32_t value) {
    CountDown(mission1Type, MissonType::Yellow, mission1Value, mission2Value, value);
}
void ControlGame::DecreaseGreyMission(int32_t value) {
    CountDown(mission1Type, MissonType::Grey, mission1Value, mission2Value, value);
}

// Stays true once both counts are 0, which is why LockPiece also asks InPlay before it posts a
// win.
bool ControlGame::CheckWin() const {
    return mission1Value == 0 && mission2Value == 0;
}
