#include "screens/ui_ingame.hpp"

engine::Ref<UIIngame> UIIngame::instance;

void UIIngame::OnCreate() {
    if (instance && !instance.Is(this)) {
        Object().Destroy();
        return;
    }
    instance = engine::RefTo(*this);
}

void UIIngame::OnStart() {}
void UIIngame::DisplayLevel() {}
void UIIngame::DisplayScore() {}
void UIIngame::DisplayBest() {}
void UIIngame::DisplayMission1() {}
void UIIngame::DisplayMission2() {}
void UIIngame::DisplaySpeed() {}
void UIIngame::DisplayCount() {}
void UIIngame::DisplayPause(bool) {}
void UIIngame::OnRestart() {}
void UIIngame::OnRevival() {}
void UIIngame::OnLost() {}
void UIIngame::OnWin() {}
void UIIngame::OnGameOver() {}
void UIIngame::OnReturnHome() {}
void UIIngame::SpawnPiece(PieceType, Location, bool) {}
void UIIngame::SpawnHoldNext(Location, bool) {}
engine::Vec2 UIIngame::PosOfNextBox(Location) const {
    return {};
}
