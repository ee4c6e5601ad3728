#pragma once

// The standard coroutine types under one name. Some standard libraries (the WebAssembly
// toolchain's libc++) still ship them only as <experimental/coroutine>; the compiler finds them
// there, so one source serves both builds.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
