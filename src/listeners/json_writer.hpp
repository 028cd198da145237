// Every JSON document of the program is written through a JsonWriter, value by value, straight
// into the buffered output: the writer keeps the nesting and puts every comma, so no record keeps
// flags of its own for them, and a document of any length streams in the memory of its nesting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/output.hpp"
#include "numbers/wide_int.hpp"

namespace skada {

class JsonWriter {
 public:
  explicit JsonWriter(Output& out) : out_(out) {}
  // A writer of members alone, as if after other members of an object whose braces it never
  // writes: a piece made once, beginning with its comma, and copied into many objects with
  // members() (a wound roll's row, say).
  static JsonWriter ofMembers(Output& out) {
    JsonWriter writer(out);
    writer.depth_ = 1;
    writer.used();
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
  // The room before members handed to nextObjectWith().
  static constexpr std::size_t kRoomBeforeMembers = 2;
  // Closes the innermost object and begins another beside it with `size` bytes of members at
  // `members` (as members() takes them), in one copy: "},{" goes in place of their comma, into the
  // kRoomBeforeMembers bytes before it, which must be the caller's to overwrite. A long array of
  // objects (the wound rolls of a hit) is mostly these.
  // With `more` members after them (as members() takes them, their comma kept), so that the
  // object's state need not be read again between the two.
  JsonWriter& nextObjectWith(char* members, std::size_t size, std::string_view more = {}) {
    char* const start = members - kRoomBeforeMembers;
    start[0] = '}';
    start[1] = ',';
    start[2] = '{';
    inUse_ = true;
    out_.text({start, size + kRoomBeforeMembers});
    out_.text(more);
    return *this;
  }
  // Closes the innermost object or array.
  JsonWriter& end() {
    const bool array = arrays_ & 1;
    arrays_ >>= 1;
    inUse_ = outerInUse_ & 1;
    outerInUse_ >>= 1;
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
  // Members a writer ofMembers() made, put into the innermost object as they are, the comma
  // they begin with left out where they come first.
  JsonWriter& members(std::string_view written) {
    if (written.empty()) return *this;
    out_.text(inUse() ? written : std::string_view(written.data() + 1, written.size() - 1));
    used();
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
  bool inUse() const { return inUse_; }
  void used() { inUse_ = true; }
  void opened(bool array) {
    ++depth_;
    outerInUse_ = (outerInUse_ << 1) | std::uint64_t(inUse_);
    arrays_ = (arrays_ << 1) | std::uint64_t(array);
    inUse_ = false;
  }
  // A value after its key takes no comma; an element after another does; one at the top none.
  void beforeValue() {
    if (afterKey_) {
      afterKey_ = false;
    } else if (depth_ != 0) {
      if (inUse_) out_.text(",");
      inUse_ = true;
    }
  }
  void escaped(std::string_view text);

  Output& out_;
  // The innermost object or array, and how deep it lies (0 at the top, outside any).
  bool inUse_ = false;
  bool afterKey_ = false;
  int depth_ = 0;
  // A bit for each enclosing one, the innermost lowest: whether it is an array, and whether it
  // had a member or an element. The program's documents nest a few deep.
  std::uint64_t arrays_ = 0;
  std::uint64_t outerInUse_ = 0;
};

}  // namespace skada
