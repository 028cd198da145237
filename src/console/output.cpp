#include "console/output.hpp"

#include <cstring>

#include "numbers/decimal.hpp"

namespace skada {

void Output::spill(std::string_view piece) {
  flush();
  if (piece.size() > kCapacity) {
    sink_.write(piece.data(), piece.size());
    last_ = piece.back();
    return;
  }
  std::memcpy(buffer_, piece.data(), piece.size());
  used_ = piece.size();
}

void Output::number(WideInt value) {
  char digits[kLongestDecimal];
  char* const end = digits + sizeof digits;
  const char* const start = decimalEndingAt(end, value);
  // Copied here rather than through text(): its fixed-size moves for longer pieces, inlined at a
  // link-time-optimised link, made GCC 12 warn of reads past `digits` in branches no number
  // reaches.
  if (std::size_t(end - start) > kCapacity - used_) flush();
  for (const char* digit = start; digit != end; ++digit) buffer_[used_++] = *digit;
}

void Output::flush() {
  if (used_ == 0) return;
  sink_.write(buffer_, used_);
  last_ = buffer_[used_ - 1];
  used_ = 0;
}

}  // namespace skada
