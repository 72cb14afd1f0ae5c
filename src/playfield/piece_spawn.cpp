#include "playfield/control_game.hpp"

void ControlGame::SpawnPiece(PieceType, Location) {}
