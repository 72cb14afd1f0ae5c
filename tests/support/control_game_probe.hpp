#pragma once
#include <cstdint>

#include "engine/time/routine_scheduler.hpp"
#include "playfield/control_game.hpp"

/// Test access to the controller's private state: what a game start would set, the fall
/// routine, and the mission counters.
struct ControlGameProbe {
    static void SetCountLine(ControlGame& game, int32_t value) { game.countLine = value; }
    static void SetDestroyRow(ControlGame& game, bool value) { game.isDestroyRow = value; }
    static void SetFlow(ControlGame& game, FlowState flow) { game.flow = flow; }
    /// Tells the games of one run apart: it changes whenever a game is left or started.
    static uint32_t GameNumber(const ControlGame& game) { return game.gameNumber; }
    static void SetMissions(ControlGame& game, Mission first, Mission second) {
        game.mission1Type = first.type;
        game.mission1Value = first.number;
        game.mission2Type = second.type;
        game.mission2Value = second.number;
    }

    /// Replaces the fall routine with a new one of `period`, as a game start does.
    static engine::RoutineHandle StartFall(ControlGame& game, float period) {
        game.StopRoutine(game.Down);
        game.Down = game.StartRoutine(game.MoveDown(period));
        return game.Down;
    }
    static void StopFall(ControlGame& game) {
        game.StopRoutine(game.Down);
        game.Down = {};
    }

    /// Reports `value` to the counter of mission kind `kind`, as the fall tick does.
    static void Count(ControlGame& game, MissonType kind, int32_t value) {
        switch (kind) {
            case MissonType::Score:
                game.DecreaseScoreMission(value);
                break;
            case MissonType::Line:
                game.DecreaseLineMission(value);
                break;
            case MissonType::x2:
                game.DecreaseX2Mission(value);
                break;
            case MissonType::x3:
                game.DecreaseX3Mission(value);
                break;
            case MissonType::x4:
                game.DecreaseX4Mission(value);
                break;
            case MissonType::Blue1:
                game.DecreaseBlue1Mission(value);
                break;
            case MissonType::Blue2:
                game.DecreaseBlue2Mission(value);
                break;
            case MissonType::Green:
                game.DecreaseGreenMission(value);
                break;
            case MissonType::Orange:
                game.DecreaseOrangeMission(value);
                break;
            case MissonType::Pupple:
                game.DecreasePuppleMission(value);
                break;
            case MissonType::Red:
                game.DecreaseRedMission(value);
                break;
            case MissonType::Yellow:
                game.DecreaseYellowMission(value);
                break;
            case MissonType::Grey:
                game.DecreaseGreyMission(value);
                break;
            case MissonType::None:
                break;
        }
    }
    static bool CheckWin(const ControlGame& game) { return game.CheckWin(); }
};
