#pragma once
// A host for the name core that records what the core would show. Message boxes are answered
// with OK; a fatal runtime error is thrown as RecordedFatal, so that a test can see it and the
// code after the fault never runs.

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "names/random_source.h"
#include "platform/host.h"

namespace testing_support {

struct RecordedBox {
  std::string text;
  std::string caption;
  std::uint32_t style;
};

struct RecordedFatal : std::runtime_error {
  explicit RecordedFatal(std::string box_text)
      : std::runtime_error("fatal runtime error"), text(std::move(box_text)) {}
  std::string text;
};

class RecordingHost final : public platform::Host {
 public:
  RecordingHost() : previous_(platform::set_host(this)) {}
  ~RecordingHost() override { platform::set_host(previous_); }
  RecordingHost(const RecordingHost&) = delete;
  RecordingHost& operator=(const RecordingHost&) = delete;

  int message_box(std::string_view text, std::string_view caption, std::uint32_t style) override {
    boxes.push_back({std::string(text), std::string(caption), style});
    return 0;
  }
  [[noreturn]] void fatal_error(std::string_view text) override {
    throw RecordedFatal(std::string(text));
  }

  std::vector<RecordedBox> boxes;

 private:
  platform::Host* previous_;
};

// A tick counter that stands still until the test moves it: seeding reads what it is set to.
class FrozenClock {
 public:
  explicit FrozenClock(std::uint32_t ticks) : ticks_(ticks) {}
  FrozenClock(const FrozenClock&) = delete;
  FrozenClock& operator=(const FrozenClock&) = delete;
  void set(std::uint32_t ticks) { ticks_ = ticks; }
  // A tick source that reads this clock; it must not outlive it.
  names::TickSource source() const {
    return [this] { return ticks_; };
  }

 private:
  std::uint32_t ticks_;
};

// The first 15-bit value the generator yields after being seeded with `seed`.
constexpr std::int32_t first_value_after(std::uint32_t seed) {
  return static_cast<std::int32_t>(((seed * 214013u + 2531011u) >> 16) & 0x7FFFu);
}

// A seed whose first draw from 1..n is r.
inline std::uint32_t seed_for_draw(std::int32_t r, std::int32_t n) {
  for (std::uint32_t seed = 0;; ++seed) {
    if (1 + first_value_after(seed) % n == r) return seed;
  }
}

// A seed whose consecutive draws from 1..n_k come out as r_k.
inline std::uint32_t seed_for_draws(
    std::initializer_list<std::pair<std::int32_t, std::int32_t>> draws) {
  for (std::uint32_t seed = 0;; ++seed) {
    std::uint32_t state = seed;
    bool all = true;
    for (const auto& [r, n] : draws) {
      state = state * 214013u + 2531011u;
      if (1 + static_cast<std::int32_t>((state >> 16) & 0x7FFFu) % n != r) {
        all = false;
        break;
      }
    }
    if (all) return seed;
  }
}

}  // namespace testing_support
