#pragma once
#include <string>

namespace engine {

/// Shows `text` in an error dialog when the desktop has a display for one, and waits for it to
/// be closed; nothing without a display or on the offscreen and dummy drivers (tests,
/// screenshots). For a start that fails where nobody reads standard error (a menu entry).
void ShowErrorBox(const std::string& title, const std::string& text);

}  // namespace engine
