#pragma once

#include <cstddef>
#include <utility>
#include <vector>

// A first-in-first-out queue of fixed contents that only ever moves its head to its tail.
// Built once while a scene starts; rotating it during play never touches the heap.
template <class T>
class RingQueue {
 public:
  // Set-up only: adds an element at the tail.
  void Push(T value) { items_.push_back(std::move(value)); }
  void Clear() {
    items_.clear();
    head_ = 0;
  }

  std::size_t Size() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }

  // The head, then the elements in queue order; the queue must not be empty.
  T& Front() { return items_[head_]; }
  const T& Front() const { return items_[head_]; }
  T& At(std::size_t i) { return items_[(head_ + i) % items_.size()]; }
  const T& At(std::size_t i) const { return items_[(head_ + i) % items_.size()]; }

  // Takes the head off and appends it at the tail; returns that element.
  T& Rotate() {
    T& taken = items_[head_];
    head_ = (head_ + 1) % items_.size();
    return taken;
  }

  // Takes the element at queue position i out and appends it at the tail, the others keeping
  // their order; returns that element.
  T& TakeAt(std::size_t i) {
    if (i == 0) return Rotate();
    T taken = std::move(At(i));
    for (std::size_t j = i; j + 1 < items_.size(); ++j) At(j) = std::move(At(j + 1));
    T& tail = At(items_.size() - 1);
    tail = std::move(taken);
    return tail;
  }

 private:
  std::vector<T> items_;
  std::size_t head_ = 0;
};
