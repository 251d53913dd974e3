#pragma once
// One place picks the coroutine header: the browser toolchain's libc++ still
// ships it under <experimental/>, the desktop one has the standard header.
#if __has_include(<coroutine>) && !defined(SLIDECOOP_EXPERIMENTAL_COROUTINES)
#include <coroutine>
namespace slidecoop::platform::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace slidecoop::platform::co
#else
#include <experimental/coroutine>
namespace slidecoop::platform::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace slidecoop::platform::co
#endif
