#pragma once
// Runs the game's binary (or any command line) the way a user would, for
// tests of the executable.
#include <string>

namespace testing_support {

struct CommandResult {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string out;  // what it wrote to standard output
};

// Runs `commandLine` through the shell and waits for it.
CommandResult runCommand(const std::string& commandLine);

}  // namespace testing_support
