#pragma once
#include <vector>

#include "playfield/game_types.hpp"

// The sixteen piece shapes, kept as data in one table that the board and the previews share.

/// Offsets (dx, dy) of the shape's boxes from the spawn point, in creation order; empty for
/// a value that names no shape (None included).
std::vector<Location> BoardCells(PieceType type);

/// Offset of the rotation pivot from the spawn point; (0, 0) for a value that names no shape.
Location PivotOffset(PieceType type);

/// The shape that `cells` make in one of its four turns, wherever it stands (a kick moves a
/// piece off its pivot, so the pivot does not tell); None when no shape has these cells. The
/// sixteen shapes differ in every turn, so at most one matches.
PieceType ShapeOfCells(const std::vector<Location>& cells);

/// Offsets of the boxes as the previews draw them: the board's, except that the one-row shapes
/// I, Two and Three stand on the row of the preview's own pivot.
std::vector<Location> PreviewCells(PieceType type);
