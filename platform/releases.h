#pragma once
// What parts of the program took from the system and must give back however the program ends
// (the modules the skin calls loaded): each part registers its own release here, and the end of
// the program runs them without knowing whose they are. A normal shutdown runs them after the
// exit clean-up, a fatal runtime error in place of it.

namespace platform {

// Adds `release` to the end of the list, unless it is already there.
void register_release(void (*release)());

// Takes the list out and runs it in the order registered, so each release runs once for each
// registration; a release that registers again is kept for the next run.
void run_releases();

}  // namespace platform
