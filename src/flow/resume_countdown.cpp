#include "engine/scene/scene.hpp"
#include "playfield/control_game.hpp"
#include "screens/ui_ingame.hpp"

namespace {
constexpr int kResumeCount = 3;
constexpr float kResumeStep = 1.0f;  // seconds of real time per number
}  // namespace

bool ControlGame::Resuming() const {
    return GetScene().Routines().IsRunning(resumeCount);
}

void ControlGame::ResumePlay() {
    // A count left over from an earlier resume would set the time scale to 1 in the middle of the
    // new one.
    StopRoutine(resumeCount);
    resumeCount = {};
    if (!playSettings.resumeCountdown) {
        GetScene().SetTimeScale(1.0f);
        return;
    }
    GetScene().SetTimeScale(0.0f);
    resumeCount = StartRoutine(ResumeCountdown());
}

engine::Routine ControlGame::ResumeCountdown() {
    for (int left = kResumeCount; left > 0; --left) {
        if (auto* ui = GetScene().Find<UIIngame>()) ui->DisplayResumeCount(left);
        co_await engine::WaitRealSeconds(kResumeStep);
    }
    if (auto* ui = GetScene().Find<UIIngame>()) ui->DisplayResumeCount(0);
    GetScene().SetTimeScale(1.0f);
}
