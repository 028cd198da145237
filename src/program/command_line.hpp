// The program as started from a shell: its options, its exit statuses and its messages.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "console/input.hpp"
#include "console/output.hpp"

namespace skada {

inline constexpr int kExitDone = 0;
inline constexpr int kExitInputEnded = 1;
inline constexpr int kExitUsage = 2;

struct ProgramStreams {
  ByteSource& in;
  ByteSink& out;
  ByteSink& err;
  std::string_view clearSequence;  // what clears the screen on this output; empty unless a terminal
  ByteSink* progress = nullptr;    // where a long simulation shows its progress: a terminal's err
  // Where the dialogue goes under --json, and what clears the screen there: a terminal's err; on
  // anything else the dialogue goes nowhere.
  ByteSink* dialogueSink = nullptr;
  std::string_view dialogueClearSequence = {};
};

// Runs the program for the arguments after its name; `clockSeed` seeds the generator unless
// --seed gives one. Returns the exit status.
int runProgram(std::span<const std::string_view> arguments, ProgramStreams streams, std::uint32_t clockSeed);

}  // namespace skada
