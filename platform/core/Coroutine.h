#pragma once
// The coroutine library's names in std, wherever the standard library keeps them: libc++ 14
// (the browser build's) has only <experimental/coroutine>, which clang accepts in C++20.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif
