#pragma once
#include <set>
#include <string>
#include <vector>

#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "playfield/control_game.hpp"
#include "screens/pool_holders.hpp"

namespace testing_support {

inline std::string Cell(Location at) {
    return "(" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")";
}

/// What is wrong between the board as drawn and `Matrix`, one line each; empty when the board
/// is sound: every box the board pool shows stands in `Matrix` at its own location and at that
/// cell's position, and is opaque outside a row clear; every cell of `Matrix` holds a shown
/// box; no box stands in two cells; every box of the falling piece is in `Matrix`.
inline std::vector<std::string> BoardProblems(const ControlGame& game) {
    std::vector<std::string> problems;
    std::set<const ControlBox*> inMatrix;
    for (int x = 0; x < kBoardWidth; ++x) {
        for (int y = 0; y < kBoardHeight; ++y) {
            const BoxRef& cell = game.Matrix[static_cast<size_t>(x)][static_cast<size_t>(y)];
            if (!cell) continue;
            if (!inMatrix.insert(cell.Get()).second)
                problems.push_back("one box in two cells, one of them " + Cell({x, y}));
            if (cell->location != Location{x, y})
                problems.push_back("the box in " + Cell({x, y}) + " says it is at " +
                                   Cell(cell->location));
            if (!cell->Object().ActiveSelf())
                problems.push_back("the box in " + Cell({x, y}) + " is not drawn");
        }
    }
    size_t drawn = 0;
    for (const engine::GameObject* child : PoolOf<BoxPool>(game.GetScene())->Object().Children()) {
        if (!child->ActiveSelf()) continue;  // back in the pool
        ++drawn;
        const auto* box = child->GetComponent<ControlBox>();
        if (inMatrix.count(box) == 0) {
            problems.push_back("a box drawn at " + Cell(box->location) + " is not on the board");
            continue;
        }
        const engine::Vec2 at = game.PosOfBox(box->location);
        if (child->WorldPosition() != engine::Vec3{at.x, at.y, 0.0f})
            problems.push_back("the box of " + Cell(box->location) + " is drawn elsewhere");
        const auto* sprite = child->GetComponent<engine::SpriteRenderer>();
        if (!game.IsDestroyRow() && sprite->tint != engine::kOpaqueWhite)
            problems.push_back("the box of " + Cell(box->location) + " is translucent");
    }
    if (drawn != inMatrix.size())
        problems.push_back("drawn boxes and board cells differ in number");
    for (const BoxRef& piece : game.currentBox) {
        if (!piece || inMatrix.count(piece.Get()) == 0) {
            problems.push_back("a box of the falling piece is not on the board");
        } else if (!OnBoard(piece->location)) {
            problems.push_back("a box of the falling piece is off the board");
        }
    }
    return problems;
}

}  // namespace testing_support
