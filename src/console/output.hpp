// Buffered text output of the dialogue and the report.
// Texts and numbers collect in a fixed buffer that goes to its sink only when full, before each
// read of an answer and at the end, so even a report of thousands of wounds costs few writes.
// The buffer is part of the object (one on the heap cost a short run two more system calls and
// its page faults); whoever keeps an Output on a small stack gives it the room.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "numbers/wide_int.hpp"

namespace skada {

// Where buffered bytes finally go: the real console, a string in tests, nowhere in benchmarks.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void write(const char* bytes, std::size_t size) = 0;
};

class StringSink final : public ByteSink {
 public:
  void write(const char* bytes, std::size_t size) override { text.append(bytes, size); }
  std::string text;
};

class DiscardSink final : public ByteSink {
 public:
  void write(const char*, std::size_t) override {}
};

class Output {
 public:
  explicit Output(ByteSink& sink) : sink_(sink) {}
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  ~Output() { flush(); }

  // Inline, for a report of many wounds is mostly short texts one after another.
  void text(std::string_view piece) {
    if (piece.empty()) return;  // an empty view may hold no buffer at all
    if (piece.size() > kCapacity - used_) {
      spill(piece);
      return;
    }
    copy(buffer_ + used_, piece.data(), piece.size());
    used_ += piece.size();
  }
  // Plain decimal, a minus sign when negative, no padding.
  void number(WideInt value);
  void flush();
  // Whether what was written so far ends a line (or nothing was written): a prompt left on a
  // terminal does not, and a notice after it needs a line of its own.
  bool endsLine() const { return used_ != 0 ? buffer_[used_ - 1] == '\n' : last_ == '\n'; }

 private:
  // Most texts of a report are a few dozen bytes, and a call into the library for each costs
  // more than the copy: up to 256 bytes go as overlapping fixed-size moves, inline.
  static void copy(char* to, const char* from, std::size_t size) {
    if (size > 256 || size < 8) {
      std::memcpy(to, from, size);
    } else if (size > 64) {
      for (std::size_t at = 0; at + 32 < size; at += 32) std::memcpy(to + at, from + at, 32);
      std::memcpy(to + size - 32, from + size - 32, 32);
    } else if (size >= 32) {
      std::memcpy(to, from, 32);
      std::memcpy(to + size - 32, from + size - 32, 32);
    } else if (size >= 16) {
      std::memcpy(to, from, 16);
      std::memcpy(to + size - 16, from + size - 16, 16);
    } else {
      std::memcpy(to, from, 8);
      std::memcpy(to + size - 8, from + size - 8, 8);
    }
  }
  // A piece that does not fit: flushes first, and one larger than the buffer goes straight on.
  void spill(std::string_view piece);

  static constexpr std::size_t kCapacity = 1 << 16;
  ByteSink& sink_;
  std::size_t used_ = 0;
  char last_ = '\n';  // the last byte handed to the sink
  char buffer_[kCapacity];
};

}  // namespace skada
