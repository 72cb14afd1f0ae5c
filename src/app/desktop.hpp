#pragma once
#include "app/options.hpp"

/// The desktop game in an SDL window. With a script (or a screenshot request) the script
/// drives the frames and the window only paints, so it works with SDL's offscreen driver.
int RunDesktop(const Options& options);
