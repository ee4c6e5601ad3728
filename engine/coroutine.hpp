#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/coroutine_std.hpp"

namespace engine {

class Component;

// Coroutine frames come from size-classed free lists, so starting a sequence during play
// allocates nothing once the pool is warm.
namespace coroutine_pool {
void* Allocate(std::size_t size);
void Release(void* block, std::size_t size);
// Blocks taken from the heap since start (tests and benchmarks read it).
std::size_t HeapBlocks();
}  // namespace coroutine_pool

enum class WaitKind : std::uint8_t { None, Seconds, NextFrame, Until, Sequence };

// A timed sequence: a coroutine that a component starts and the engine resumes after each
// frame's updates. It runs at once up to its first wait.
class Coroutine {
 public:
  struct promise_type {
    WaitKind waitKind = WaitKind::None;
    double deadline = 0;               // game time, for Seconds
    std::uint64_t suspendedFrame = 0;  // frame of the last suspension: nothing resumes in the same frame
    const std::function<bool()>* until = nullptr;
    std::uint64_t awaitedSequence = 0;  // id of a nested sequence being awaited
    std::exception_ptr exception;

    Coroutine get_return_object() { return Coroutine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }

    static void* operator new(std::size_t size) { return coroutine_pool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) { coroutine_pool::Release(block, size); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Coroutine() = default;
  explicit Coroutine(Handle h) : handle_(h) {}
  Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Coroutine& operator=(Coroutine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Coroutine(const Coroutine&) = delete;
  Coroutine& operator=(const Coroutine&) = delete;
  ~Coroutine() {
    if (handle_) handle_.destroy();
  }

  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a sequence from another one runs it as a nested sequence of the same component;
  // the outer one resumes once the nested one has finished.
  struct Awaiter {
    Coroutine* nested;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle outer);
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() && { return Awaiter{this}; }

 private:
  Handle handle_;
};

// Waits s seconds of game time, and always at least one frame. It holds only its duration, so
// one kept object can be awaited by several sequences at once, each with its own deadline.
struct WaitForSeconds {
  float seconds = 0;

  explicit WaitForSeconds(float s = 0) : seconds(s) {}

  struct Awaiter {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() const { return Awaiter{seconds}; }
};

// Resumes on the next frame, after its updates.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const;
  void await_resume() const noexcept {}
};

// Checks the condition once per frame, from the next frame on, and resumes when it holds.
struct WaitUntil {
  std::function<bool()> condition;

  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const;
  void await_resume() const noexcept {}
};

// The identity of a started sequence, for stopping it.
struct SequenceId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

}  // namespace engine
