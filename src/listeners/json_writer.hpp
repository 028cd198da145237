// Every JSON document of the program is written through a JsonWriter, value by value, straight
// into the buffered output: the writer keeps the nesting and puts every comma, so no record
// counts its own members, and a document of any length streams in the memory of its nesting.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/output.hpp"
#include "numbers/wide_int.hpp"

namespace skada {

class JsonWriter {
 public:
  explicit JsonWriter(Output& out) : out_(out) {}
  // A writer of members alone, as if inside an object whose braces it never writes: a piece
  // made once and copied into many objects with members() (a wound roll's row, say).
  static JsonWriter ofMembers(Output& out) {
    JsonWriter writer(out);
    writer.depth_ = 1;
    return writer;
  }

  JsonWriter& beginObject() {
    beforeValue();
    opened(false);
    out_.text("{");
    return *this;
  }
  JsonWriter& beginArray() {
    beforeValue();
    opened(true);
    out_.text("[");
    return *this;
  }
  // Closes the innermost object or array.
  JsonWriter& end() {
    const bool array = (arrays_ >> depth_) & 1;
    --depth_;
    out_.text(array ? "]" : "}");
    return *this;
  }
  // The name of the next member: a plain ASCII name of the program's own, written as it is.
  JsonWriter& key(std::string_view name) {
    out_.text(inUse() ? ",\"" : "\"");
    used();
    out_.text(name);
    out_.text("\":");
    afterKey_ = true;
    return *this;
  }
  // Members a writer ofMembers() made, put into the innermost object as they are.
  JsonWriter& members(std::string_view written) {
    if (inUse()) out_.text(",");
    used();
    out_.text(written);
    return *this;
  }

  // Within -2^53 to 2^53 a JSON number; beyond it, where a reader holding numbers as doubles
  // would lose digits, a JSON string of its decimal digits.
  JsonWriter& whole(WideInt value);
  JsonWriter& wholeOrNull(std::optional<WideInt> value) { return value ? whole(*value) : null(); }
  // A JSON string: quotes, backslashes and control bytes escaped, UTF-8 kept as it is; a byte
  // that is not UTF-8 becomes U+FFFD (one for each longest run that begins a character but
  // does not end it), never invalid JSON.
  JsonWriter& text(std::string_view text);
  JsonWriter& boolean(bool value) {
    beforeValue();
    out_.text(value ? "true" : "false");
    return *this;
  }
  JsonWriter& null() {
    beforeValue();
    out_.text("null");
    return *this;
  }

 private:
  // Whether the innermost object or array has a member or an element already.
  bool inUse() const { return (inUse_ >> depth_) & 1; }
  void used() { inUse_ |= std::uint64_t(1) << depth_; }
  void opened(bool array) {
    ++depth_;
    inUse_ &= ~(std::uint64_t(1) << depth_);
    arrays_ = (arrays_ & ~(std::uint64_t(1) << depth_)) | (std::uint64_t(array) << depth_);
  }
  // A value after its key takes no comma; an element after another does; one at the top none.
  void beforeValue() {
    if (afterKey_) {
      afterKey_ = false;
    } else if (depth_ != 0) {
      if (inUse()) out_.text(",");
      used();
    }
  }
  void escaped(std::string_view text);

  Output& out_;
  // One bit for each depth of nesting (1 for the outermost object or array): whether it has a
  // member or an element, and whether it is an array. The program's documents nest a few deep.
  std::uint64_t inUse_ = 0;
  std::uint64_t arrays_ = 0;
  int depth_ = 0;
  bool afterKey_ = false;
};

}  // namespace skada
