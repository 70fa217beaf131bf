/*
 * Keeps one process-wide list of release functions. Null and already-listed functions are not
 * added, and running empties the list before any call.
 */
#include "platform/releases.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {
namespace {

std::vector<void (*)()>& releases() {
  static std::vector<void (*)()> list;
  return list;
}

}  // namespace

void register_release(void (*release)()) {
  auto& list = releases();
  if (release != nullptr && std::find(list.begin(), list.end(), release) == list.end()) {
    list.push_back(release);
  }
}

void run_releases() {
  // The list is emptied before the first call, so a release that registers again lands in a fresh
  // list.
  const std::vector<void (*)()> due = std::exchange(releases(), {});
  for (void (*release)() : due) release();
}

}  // namespace platform
