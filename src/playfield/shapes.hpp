#pragma once
#include <vector>

#include "playfield/game_types.hpp"

// The sixteen piece shapes, kept as data in one table that the board and the previews share.

/// Offsets (dx, dy) of the shape's boxes from the spawn point, in creation order; empty for
/// a value that names no shape (None included).
std::vector<Location> BoardCells(PieceType type);

/// Offset of the rotation pivot from the spawn point; (0, 0) for a value that names no shape.
Location PivotOffset(PieceType type);

/// Offsets of the boxes as the previews draw them: the board's, except that the one-row shapes
/// I, Two and Three stand on the row of the preview's own pivot.
std::vector<Location> PreviewCells(PieceType type);
