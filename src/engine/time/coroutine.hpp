#pragma once
// The one place that includes the coroutine header, so a toolchain that keeps it elsewhere
// needs a change here only.
#if __has_include(<coroutine>)
#include <coroutine>
#else
// The browser build's C++ library (libc++ 13) still keeps coroutines in std::experimental;
// its compiler finds them there. The game names them as the standard does.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
