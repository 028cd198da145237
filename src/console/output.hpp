// Buffered text output of the dialogue and the report.
// Texts and numbers collect in a fixed buffer that goes to its sink only when full, before each
// read of an answer and at the end, so even a report of thousands of wounds costs few writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

// The widest whole number the report prints: wound tallies can outgrow 64 bits on absurd damage.
__extension__ typedef __int128 WideInt;

class Output {
 public:
  explicit Output(ByteSink& sink) : sink_(sink) {}
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  ~Output() { flush(); }

  void text(std::string_view piece);
  // Plain decimal, a minus sign when negative, no padding.
  void number(WideInt value);
  void flush();

 private:
  static constexpr std::size_t kCapacity = 1 << 16;
  ByteSink& sink_;
  std::size_t used_ = 0;
  char buffer_[kCapacity];
};

}  // namespace skada
