#pragma once
// The one place that includes the coroutine header, so a toolchain that keeps it elsewhere
// needs a change here only.
#include <coroutine>
