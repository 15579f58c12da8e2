#pragma once
// Self-checks of the engine's own invariants: a programmer's error, never a
// data error (those are reported with their file and field and the game goes
// on). A broken one would corrupt memory a few calls later, so the check
// stops at once: it logs the message with the file and line, writes the same
// to stderr, and aborts. Always on: each check is one predictable branch.
//
//   ST_ASSERT(index < slots_.size(), "an entity handle points past the world's slots");
namespace engine {

[[noreturn]] void failSelfCheck(const char* condition, const char* message, const char* file, int line);

}  // namespace engine

#define ST_ASSERT(cond, message) \
    ((cond) ? static_cast<void>(0) : ::engine::failSelfCheck(#cond, message, __FILE__, __LINE__))
