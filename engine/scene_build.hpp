#pragma once

#include "engine/coroutine_std.hpp"
#include <exception>
#include <utility>

namespace engine {

// A scene builder written as a sequence of steps: a coroutine that makes the scene's objects and
// marks, with `co_yield engine::kBuildStep`, where its work may be cut. A part built by another
// such builder is awaited (`co_await BuildStage(...)`), and its steps are steps of the whole.
// The builder says what it builds; the engine decides when each step runs: all at once, or one
// step a frame behind a loading screen (docs/engine.md, Scenes and loads).
class SceneBuild {
 public:
  struct StepBreak {};

  struct promise_type {
    coro::coroutine_handle<promise_type> child;  // the part being awaited, while it runs
    std::exception_ptr exception;
    bool yielded = false;

    SceneBuild get_return_object() { return SceneBuild{coro::coroutine_handle<promise_type>::from_promise(*this)}; }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    coro::suspend_always yield_value(StepBreak) noexcept {
      yielded = true;
      return {};
    }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }

    // Awaiting a part: the driver runs it next, step by step, and comes back here when it ends.
    struct PartAwaiter;
    PartAwaiter await_transform(SceneBuild&& part) noexcept;
  };
  using Handle = coro::coroutine_handle<promise_type>;

  SceneBuild() = default;
  explicit SceneBuild(Handle h) : handle_(h) {}
  SceneBuild(SceneBuild&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  SceneBuild& operator=(SceneBuild&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  SceneBuild(const SceneBuild&) = delete;
  SceneBuild& operator=(const SceneBuild&) = delete;
  ~SceneBuild() {
    if (handle_) handle_.destroy();
  }

  bool Done() const { return !handle_ || handle_.done(); }

  // Runs the build up to its next step mark (through the parts it awaits); true once it has
  // ended. What it throws comes out of here.
  bool Step() {
    if (Done()) return true;
    for (;;) {
      // The innermost part running: the builder awaits it, it may await another.
      Handle parent;
      Handle h = handle_;
      while (h.promise().child) {
        parent = h;
        h = h.promise().child;
      }
      h.promise().yielded = false;
      h.resume();
      if (h.done()) {
        if (!parent) {
          if (h.promise().exception) std::rethrow_exception(h.promise().exception);
          return true;
        }
        // The awaiting builder goes on in this step; its awaiter lets the part go.
        parent.promise().child = {};
        continue;
      }
      if (h.promise().yielded) return false;
      // It began awaiting a part: that part's first step is part of this step.
    }
  }

  // Every step now.
  void RunAll() {
    while (!Step()) {
    }
  }

 private:
  friend struct promise_type::PartAwaiter;
  Handle handle_;
};

struct SceneBuild::promise_type::PartAwaiter {
  SceneBuild part;
  bool await_ready() const noexcept { return part.Done(); }
  void await_suspend(coro::coroutine_handle<promise_type> self) noexcept { self.promise().child = part.handle_; }
  void await_resume() {
    if (part.handle_ && part.handle_.promise().exception) std::rethrow_exception(part.handle_.promise().exception);
  }
};

inline SceneBuild::promise_type::PartAwaiter SceneBuild::promise_type::await_transform(SceneBuild&& part) noexcept {
  return PartAwaiter{std::move(part)};
}

// Where a builder's work may be cut between frames: `co_yield engine::kBuildStep;`.
inline constexpr SceneBuild::StepBreak kBuildStep{};

}  // namespace engine
