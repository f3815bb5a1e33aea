#pragma once
// The coroutine library. The browser build's standard library (libc++ 13) still keeps it
// under std::experimental; the names the routines use are brought into std there, and the
// compiler finds the traits in std::experimental by itself.

#if defined(__EMSCRIPTEN__) && !__has_include(<coroutine>)
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#else
#include <coroutine>
#endif
