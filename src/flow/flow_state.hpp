#pragma once

/// Where a game is in its course. The controller is in exactly one state at a time; each flow
/// command acts only in the states it leads out of, so a menu's button does nothing once its
/// menu is gone.
enum class FlowState {
    Home,            ///< no game on screen
    Playing,         ///< the game runs
    Paused,          ///< the pause menu is shown; frozen once its interstitial has run
    Lost,            ///< the lost menu and the revival countdown
    RevivalPending,  ///< a revival asked for; the countdown runs on
    GameOver,        ///< the game-over menu
    Won,             ///< the win menu
};
