#pragma once
#include <string_view>

#include "engine/backend/raster/looks.hpp"

// The painters behind the look registry, one family per file.
namespace engine::raster::looks {

void Box(Pixmap& pixmap, const LookRequest& request);
/// The landing shadow of a box: its colour's rim over a faint fill.
void Ghost(Pixmap& pixmap, const LookRequest& request);

void Background(Pixmap& pixmap, const LookRequest& request);
void Board(Pixmap& pixmap, const LookRequest& request);
void Panel(Pixmap& pixmap, const LookRequest& request);
void Button(Pixmap& pixmap, const LookRequest& request);
void Frame(Pixmap& pixmap, const LookRequest& request);
void Plain(Pixmap& pixmap, const LookRequest& request);

/// The icons; false when `look` names none.
bool Icon(Pixmap& pixmap, std::string_view look, ColorF color);

/// Canvas pixels of the board's frame outside its cells.
inline constexpr float kBoardOutset = 8.0f;

}  // namespace engine::raster::looks
