/*
 * Checks a JSON document against one definition of a schema and gives the first misfit as a
 * sentence with its place, or an empty string. The constructor picks the definition and walks the
 * rules reachable from it, ending the process on a keyword it does not know and compiling the
 * patterns. Checking then descends through value and rule together, calling itself for references,
 * members, elements and choices. It relies on that first walk, since a pattern is looked up as
 * already compiled.
 */
#include "schema_check.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "numbers/wide_int.hpp"

namespace skada::fuzzing {

namespace {

using nlohmann::json;

// What the checker understands; "description" and "title" say nothing about a document.
const std::set<std::string> kKeywords = {"type",       "required",    "additionalProperties",
                                         "properties", "items",       "const",
                                         "enum",       "oneOf",       "$ref",
                                         "minimum",    "maximum",     "minLength",
                                         "pattern",    "description", "title"};

// Ends the process instead of returning, so an unreadable schema cannot be taken for a document
// that fits. Being noreturn, it also lets hasType end without a return value.
[[noreturn]] void unreadable(const std::string& what) {
  std::fprintf(stderr, "fight fuzzer: the schema file %s\n", what.c_str());
  std::abort();
}

// A JSON number against a bound, exactly where both are whole numbers of 64 bits.
int compare(const json& number, const json& bound) {
  // Whole numbers are stored as signed or unsigned 64 bits; bringing both into one type keeps -1
  // below 18446744073709551615.
  auto wide = [](const json& n) {
    return n.is_number_unsigned() ? WideInt(n.get<std::uint64_t>()) : WideInt(n.get<std::int64_t>());
  };
  if (number.is_number_integer() && bound.is_number_integer()) {
    const WideInt a = wide(number), b = wide(bound);
    return a < b ? -1 : a > b ? 1 : 0;
  }
  // Once either side is stored as floating point, both are compared that way: 2.5 against a
  // minimum of 3 gives -1, which check reports as below.
  const long double a = number.get<long double>(), b = bound.get<long double>();
  return a < b ? -1 : a > b ? 1 : 0;
}

// 3.0 passes as "integer" because its floor equals itself, 3.5 does not. Infinity equals its own
// floor too, hence the isfinite test.
bool hasType(const json& value, const std::string& type) {
  if (type == "integer") {
    if (value.is_number_integer()) return true;
    // A number with no fraction is an integer to a schema, whatever its spelling.
    return value.is_number_float() && std::isfinite(value.get<double>()) &&
           std::floor(value.get<double>()) == value.get<double>();
  }
  if (type == "number") return value.is_number();
  if (type == "string") return value.is_string();
  if (type == "object") return value.is_object();
  if (type == "array") return value.is_array();
  if (type == "boolean") return value.is_boolean();
  if (type == "null") return value.is_null();
  unreadable("names an unknown type: " + type);
}

// The length a schema gives a string: its characters, not its bytes.
std::size_t characters(const std::string& text) {
  std::size_t count = 0;
  // Counts each byte that is not a UTF-8 continuation byte (binary 10xxxxxx): "Å" is C3 85, of
  // which only C3 counts, so its length is 1.
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
  return count;
}

}  // namespace

SchemaCheck::SchemaCheck(json schema, const std::string& definition) : schema_(std::move(schema)) {
  if (!schema_.contains("$defs") || !schema_["$defs"].contains(definition))
    unreadable("has no definition " + definition);
  // Points into schema_ itself, so schema_ must not be changed after this.
  root_ = &schema_["$defs"][definition];
  learn(*root_);
}

// What follows the prefix is taken as one plain key: "#/$defs/hit" looks up "hit". The key is
// tested first because indexing a const json with a missing key is undefined.
const json& SchemaCheck::resolved(const std::string& reference) const {
  const std::string prefix = "#/$defs/";
  if (!reference.starts_with(prefix) || !schema_["$defs"].contains(reference.substr(prefix.size()))) {
    unreadable("refers to what it does not define: " + reference);
  }
  return schema_["$defs"][reference.substr(prefix.size())];
}

// Must descend wherever check does; a rule left out here could reach check with an unknown keyword
// or an uncompiled pattern.
void SchemaCheck::learn(const json& rule) {
  if (!rule.is_object()) unreadable("has a rule that is not an object");
  for (const auto& [keyword, value] : rule.items()) {
    if (!kKeywords.contains(keyword)) unreadable("uses a keyword this checker does not know: " + keyword);
    if (keyword == "$ref") learn(resolved(value.get<std::string>()));
    if (keyword == "items") learn(value);
    if (keyword == "additionalProperties" && value.is_object()) learn(value);
    if (keyword == "properties") {
      // The names here are the document's own keys, not keywords, so only their rules are learned.
      for (const auto& [name, property] : value.items()) learn(property);
    }
    if (keyword == "oneOf") {
      for (const json& choice : value) learn(choice);
    }
    if (keyword == "pattern" && !patterns_.contains(value.get<std::string>())) {
      patterns_.emplace(value.get<std::string>(), std::regex(value.get<std::string>(), std::regex::ECMAScript));
    }
  }
}

std::string SchemaCheck::problem(const json& document) const { return check(document, *root_, ""); }

// `where` is the path so far, such as "/hits/0", and stays empty at the top so that inner paths
// start with a single slash; `at` is its form for messages.
std::string SchemaCheck::check(const json& value, const json& rule, const std::string& where) const {
  const std::string at = where.empty() ? "the document" : where;
  // A reference does not end the check: keywords beside it must hold as well.
  if (rule.contains("$ref")) {
    if (std::string found = check(value, resolved(rule["$ref"].get<std::string>()), where); !found.empty())
      return found;
  }
  if (rule.contains("type")) {
    const json& types = rule["type"];
    bool fits = false;
    if (types.is_string()) fits = hasType(value, types.get<std::string>());
    // Handles a list of types, where one match is enough; for a single type name the loop runs
    // over an empty array.
    for (const json& type : types.is_array() ? types : json::array())
      fits = fits || hasType(value, type.get<std::string>());
    if (!fits) return at + " is not of type " + types.dump() + ": " + value.dump();
  }
  if (rule.contains("const") && value != rule["const"]) return at + " is not " + rule["const"].dump();
  if (rule.contains("enum")) {
    bool listed = false;
    for (const json& choice : rule["enum"]) listed = listed || value == choice;
    if (!listed) return at + " is none of " + rule["enum"].dump();
  }
  // Bounds concern numbers only; a value of another kind passes them and is left to "type" to
  // refuse.
  if (value.is_number()) {
    if (rule.contains("minimum") && compare(value, rule["minimum"]) < 0)
      return at + " is below its minimum: " + value.dump();
    if (rule.contains("maximum") && compare(value, rule["maximum"]) > 0)
      return at + " is above its maximum: " + value.dump();
  }
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    if (rule.contains("minLength") && characters(text) < rule["minLength"].get<std::size_t>()) {
      return at + " is shorter than " + rule["minLength"].dump() + " characters";
    }
    // The search accepts a match anywhere in the text, so a pattern must carry its own ^ and $ to
    // cover all of it.
    if (rule.contains("pattern") && !std::regex_search(text, patterns_.at(rule["pattern"].get<std::string>()))) {
      return at + " does not match " + rule["pattern"].get<std::string>() + ": " + value.dump();
    }
  }
  if (value.is_object()) {
    for (const json& key : rule.value("required", json::array())) {
      if (!value.contains(key.get<std::string>())) return at + " lacks " + key.get<std::string>();
    }
    const json properties = rule.value("properties", json::object());
    for (const auto& [key, member] : value.items()) {
      const std::string inner = where + "/" + key;
      if (properties.contains(key)) {
        if (std::string found = check(member, properties[key], inner); !found.empty()) return found;
      } else if (rule.contains("additionalProperties")) {
        // Applies only to keys not listed under "properties": false refuses them, an object is the
        // rule for their values, and true lets them through.
        const json& others = rule["additionalProperties"];
        if (others == false) return at + " has a key it may not have: " + key;
        if (others.is_object()) {
          if (std::string found = check(member, others, inner); !found.empty()) return found;
        }
      }
    }
  }
  if (value.is_array() && rule.contains("items")) {
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (std::string found = check(value[i], rule["items"], where + "/" + std::to_string(i)); !found.empty())
        return found;
    }
  }
  if (rule.contains("oneOf")) {
    std::size_t fitting = 0;
    std::string last;
    for (const json& choice : rule["oneOf"]) {
      std::string found = check(value, choice, where);
      if (found.empty())
        ++fitting;
      else
        last = std::move(found);
    }
    // Two fitting choices are as wrong as none. Only when none fits is a reason added, that of the
    // last choice tried.
    if (fitting != 1)
      return at + " fits " + std::to_string(fitting) + " of its choices, not one" + (fitting == 0 ? ": " + last : "");
  }
  return {};
}

}  // namespace skada::fuzzing
