#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/random.hpp"

// Small helpers shared by the generators and the dialogues.
class Utils {
 public:
  // Fisher-Yates shuffle driven by strong random bytes. Each draw is uniform over a whole number
  // of blocks of n values below 255. Lists longer than 255 cannot be served by one byte, so they
  // draw four bytes at a time with the same rejection rule over 2^32.
  template <class T>
  static void ShuffleList(std::vector<T>& listToShuffle) {
    std::size_t n = listToShuffle.size();
    while (n > 1) {
      const std::size_t k = DrawBelow(n);
      --n;
      using std::swap;
      swap(listToShuffle[k], listToShuffle[n]);
    }
  }

  // A uniform index in [0, n), n > 1, as the shuffle draws it.
  static std::size_t DrawBelow(std::size_t n);
};
