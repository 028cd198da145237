// Where the fuzz harness's runs write: nothing kept whole, however long the report, but a hash
// and the length of everything, the first bytes after a mark (where a report begins) and the
// last bytes written, which is all the harness's checks read.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "console/output.hpp"

namespace skada::fuzzing {

class WatchedSink final : public ByteSink {
 public:
  static constexpr std::size_t kHeadKept = 4096;
  static constexpr std::size_t kTailKept = 1 << 16;

  void write(const char* bytes, std::size_t size) override {
    const std::string_view piece(bytes, size);
    hash_ = hash_ * 0x100000001b3u ^ std::hash<std::string_view>{}(piece);
    if (piece.find('\x1b') != std::string_view::npos) sawEscape_ = true;
    length_ += size;
    if (marked_ && head_.size() < kHeadKept) head_.append(bytes, std::min(size, kHeadKept - head_.size()));
    tail_.append(bytes, size);
    if (tail_.size() > 2 * kTailKept) tail_.erase(0, tail_.size() - kTailKept);
  }

  // From here on the first bytes are kept: call it after flushing the output.
  void mark() { marked_ = true; }

  const std::string& head() const { return head_; }
  // At least the last kTailKept bytes (all of them when fewer were written).
  const std::string& tail() const { return tail_; }
  bool sawEscape() const { return sawEscape_; }
  bool sameBytesAs(const WatchedSink& other) const { return hash_ == other.hash_ && length_ == other.length_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325u;
  std::uint64_t length_ = 0;
  bool marked_ = false;
  bool sawEscape_ = false;
  std::string head_;
  std::string tail_;
};

}  // namespace skada::fuzzing
