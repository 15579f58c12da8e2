#pragma once
// The rules a preference store has to keep through a power cut, checked on
// every state the crash simulator builds, each written into a real folder
// and loaded by the real store as the next start would load it:
//   - it loads as a state the store held, from its main file or its backup:
//     what a start would have loaded, had there been no crash, at some
//     operation between the last moment the program showed its state (a
//     save returned, a frame was drawn) and the crash;
//   - the bytes of an unusable file are never lost: still in place or moved
//     aside, and after the load and a save, in a file moved aside.
#include <string>
#include <vector>

#include "support/crash_simulator.h"

namespace testing_support {

struct StoreCrashCheck {
    std::string storeFile;               // the main file, relative to the simulated folder
    std::vector<size_t> shown;           // operation counts at which the program showed its state
    std::vector<std::string> mustKeep;   // bytes of unusable files
};

// The first crash state that breaks a rule, with where and why; empty when none does.
std::string firstBadCrashState(const CrashSimulator& sim, const StoreCrashCheck& check);

}  // namespace testing_support
