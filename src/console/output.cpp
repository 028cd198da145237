#include "console/output.hpp"

#include <cstring>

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
  // Digits are produced from the magnitude as unsigned, so the most negative value needs no care.
  __extension__ typedef unsigned __int128 WideUnsigned;
  WideUnsigned magnitude = value < 0 ? WideUnsigned(0) - WideUnsigned(value) : WideUnsigned(value);
  char digits[48];
  char* end = digits + sizeof digits;
  char* start = end;
  // Wide division is a library call; digits past the 64-bit range are rare, so the rest of
  // the number goes by 64-bit division.
  while (magnitude > ~std::uint64_t(0)) {
    *--start = char('0' + int(magnitude % 10));
    magnitude /= 10;
  }
  std::uint64_t narrow = std::uint64_t(magnitude);
  do {
    *--start = char('0' + int(narrow % 10));
    narrow /= 10;
  } while (narrow != 0);
  if (value < 0) *--start = '-';
  // At most 40 bytes, copied here rather than through text(): its fixed-size moves for longer
  // pieces, inlined at a link-time-optimised link, made GCC 12 warn of reads past `digits` in
  // branches no number reaches.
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
