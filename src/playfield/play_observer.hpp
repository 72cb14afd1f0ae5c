#pragma once
#include <functional>

#include "playfield/command.hpp"

/// Told what happens to a game as it happens; the replay recorder listens. Each member may be
/// empty.
struct PlayObserver {
    std::function<void()> gameStarting;  ///< a game is about to start (or restart)
    std::function<void()> gameStarted;   ///< it has started: board, pieces and missions are set
    std::function<void()> gameLeaving;   ///< it is about to be left for the home screen
    std::function<void(const GameCommand&)> command;  ///< a command has taken effect
};

/// Tells the observer of a command when it goes out of scope, so on every path out of the
/// command and after its effect.
class CommandNote {
public:
    CommandNote(const PlayObserver& observer, GameCommand command)
        : observer_(observer), command_(command) {}
    CommandNote(const CommandNote&) = delete;
    CommandNote& operator=(const CommandNote&) = delete;
    ~CommandNote() {
        if (observer_.command) observer_.command(command_);
    }

private:
    const PlayObserver& observer_;
    GameCommand command_;
};
