#include "console/output.hpp"

#include <cstring>

namespace skada {

void Output::spill(std::string_view piece) {
  flush();
  if (piece.size() > kCapacity) {
    sink_.write(piece.data(), piece.size());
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
  do {
    *--start = char('0' + int(magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--start = '-';
  text(std::string_view(start, std::size_t(end - start)));
}

void Output::flush() {
  if (used_ == 0) return;
  sink_.write(buffer_, used_);
  used_ = 0;
}

}  // namespace skada
