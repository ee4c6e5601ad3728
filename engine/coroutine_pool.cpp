/*
 * Recycles coroutine frames through one free list per size class, going to the heap when the
 * fitting list is empty or the frame is too large.
 */
#include <array>
#include <cstdlib>
#include <new>

#include "engine/coroutine.hpp"

namespace engine::coroutine_pool {

namespace {
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;  // up to 4 KiB frames are pooled; larger ones use the heap

struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  std::array<FreeBlock*, kClasses> free{};
  std::size_t heapBlocks = 0;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

// Rounds up to whole granules: 64 bytes gives class 1, 65 gives class 2.
std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule; }
}  // namespace

void* Allocate(std::size_t size) {
  Pool& p = ThePool();
  const std::size_t c = ClassOf(size);
  if (c < kClasses && p.free[c] != nullptr) {
    FreeBlock* b = p.free[c];
    p.free[c] = b->next;
    return b;
  }
  ++p.heapBlocks;
  // The class's full size is taken, so the block fits a later request of the same class.
  const std::size_t bytes = c < kClasses ? c * kGranule : size;
  void* block = std::malloc(bytes);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void Release(void* block, std::size_t size) {
  if (block == nullptr) return;
  Pool& p = ThePool();
  const std::size_t c = ClassOf(size);
  if (c < kClasses) {
    auto* b = static_cast<FreeBlock*>(block);
    // The link lives inside the freed block itself.
    b->next = p.free[c];
    p.free[c] = b;
    return;
  }
  std::free(block);
}

std::size_t HeapBlocks() { return ThePool().heapBlocks; }

}  // namespace engine::coroutine_pool
