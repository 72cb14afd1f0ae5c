/*
 * Copies a running game into plain values the bot can plan on, reading the game through a const
 * reference and leaving it unchanged.
 */
#include "bot/game_view.hpp"

#include <algorithm>

#include "playfield/control_game.hpp"

namespace bot {

GameView ReadView(const ControlGame& game) {
    GameView view;
    for (const BoxRef& box : game.currentBox) {
        // The count doubles as the write index, so empty slots leave no gaps and surplus boxes
        // cannot overrun the array.
        if (!box || view.piece.count == kMaxPieceBoxes) continue;
        view.piece.cells[static_cast<size_t>(view.piece.count++)] = box->location;
    }
    view.piece.pivot = game.rotatePivot;
    view.piece.type = game.currentType;
    view.pieceColor = game.currentColor;
    // Needs the piece read above: matrix cells at its locations stay out of the board, or the
    // piece would collide with itself when dropped.
    for (int x = 0; x < kBoardWidth; ++x) {
        for (int y = 0; y < kBoardHeight; ++y) {
            const BoxRef& cell = game.Matrix[static_cast<size_t>(x)][static_cast<size_t>(y)];
            const Location at{x, y};
            if (!cell || std::find(view.piece.begin(), view.piece.end(), at) != view.piece.end())
                continue;
            view.board.Put(at, static_cast<int>(cell->color));
        }
    }
    view.next = game.nextType;
    view.nextColor = game.nextColor;
    view.held = static_cast<PieceType>(game.holdType);
    view.heldColor = game.holdColor;
    view.holdsFalling = game.playSettings.hold == HoldRule::FallingPiece;
    view.mode = game.gameMode;
    view.missions = {game.Mission1Type(), game.mission1Value, game.mission2Value};
    view.clearing = game.IsDestroyRow();
    return view;
}

}  // namespace bot
