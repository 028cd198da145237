// The fight fuzzer's reading of the records' schema file: a document checked against one of its
// definitions, keyword by keyword as the schema file states them. Only the keywords of that
// definition are understood; a schema that uses any other fails the run at once, so a change of
// the schema file cannot pass this checker unread.
#pragma once

#include <cstdint>
#include <map>
#include <regex>
#include <string>

#include <nlohmann/json.hpp>

namespace skada::fuzzing {

class SchemaCheck {
 public:
  // `schema` is the whole schema file; `definition` a name under its "$defs".
  SchemaCheck(nlohmann::json schema, const std::string& definition);

  // Empty when `document` fits the definition; else where and why it does not.
  std::string problem(const nlohmann::json& document) const;

 private:
  std::string check(const nlohmann::json& value, const nlohmann::json& rule, const std::string& where) const;
  const nlohmann::json& resolved(const std::string& reference) const;
  void learn(const nlohmann::json& rule);  // every keyword known, every pattern compiled

  nlohmann::json schema_;
  const nlohmann::json* root_ = nullptr;
  std::map<std::string, std::regex> patterns_;
};

}  // namespace skada::fuzzing
