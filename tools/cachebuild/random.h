/*
 * Steps a 64-bit state and mixes it into a number, from which below(), unit() and pick() take
 * their values, so a seed and an order of calls fix the sequence.
 */
#pragma once
#include <stddef.h>
#include <stdint.h>

// splitmix64: small, fast and the same on every machine.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint32_t below(uint32_t bound) { return bound ? static_cast<uint32_t>(next() % bound) : 0; }
  // The top 53 bits over 2^53: from 0 up to, but not including, 1.
  double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
  template <size_t N>
  const char* pick(const char* const (&words)[N]) {
    return words[below(N)];
  }

 private:
  uint64_t state_;
};
