#include "bot/game_view.hpp"

#include "playfield/control_game.hpp"

namespace bot {

GameView ReadView(const ControlGame& game) {
    GameView view;
    for (const BoxRef& box : game.currentBox) {
        if (!box || view.piece.count == rules::kMaxPieceBoxes) continue;
        view.piece.cells[static_cast<size_t>(view.piece.count++)] = box->location;
    }
    view.piece.pivot = game.rotatePivot;
    view.piece.type = game.currentType;
    view.pieceColor = game.currentColor;
    view.board = game.Colors();
    for (const Location& at : view.piece)
        view.board.Empty(at);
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
