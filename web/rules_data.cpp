#include "rules_data.hpp"

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "dialogue/hit_question_table.hpp"
#include "dialogue/hit_questions.hpp"
#include "listeners/hit_statistics.hpp"
#include "listeners/json_values.hpp"
#include "module_answers.hpp"
#include "rules/knockback.hpp"
#include "rules/sub_areas.hpp"

namespace skada {
namespace {

void texts(std::string& json, std::span<const std::string_view> lines) {
  json += '[';
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i != 0) json += ',';
    json += json::quoted(lines[i]);
  }
  json += ']';
}

}  // namespace

std::string rulesAsJson() {
  std::string json = "{\"answers\":[";
  for (const HitQuestion& question : kHitQuestions) {
    if (question.id != HitQuestionId::damageType) json += ',';
    json += json::quoted(question.name);
  }
  json += ']';
  json += ",\"locatingAnswers\":" + std::to_string(kLocatingAnswers);
  json += ",\"lowestAnswer\":" + std::to_string(std::numeric_limits<std::int32_t>::min());
  json += ",\"highestAnswer\":" + std::to_string(std::numeric_limits<std::int32_t>::max());
  json += ",\"highestSeed\":" + std::to_string(std::numeric_limits<std::uint32_t>::max());
  json += ",\"mostSimulatedHits\":" + std::to_string(kMostSimulatedHits);

  json += ",\"menus\":{";
  bool first = true;
  for (const HitQuestion& question : kHitQuestions) {
    if (question.menu.empty()) continue;
    if (!first) json += ',';
    first = false;
    json += json::quoted(question.name) + ':';
    texts(json, question.menu);
  }
  json += "},\"armourQuestion\":" + json::quoted(armourQuestion(std::nullopt));

  json += ",\"subAreas\":[";
  for (SubArea subArea = kFirstSubArea; subArea <= kLastSubArea; ++subArea) {
    if (subArea != kFirstSubArea) json += ',';
    json += "{\"number\":" + std::to_string(subArea) + ",\"name\":" + json::quoted(subAreaName(subArea)) +
            ",\"bodyArea\":" + std::to_string(bodyAreaOf(subArea)) + '}';
  }
  json += "],\"bodyAreas\":[";
  for (BodyArea area = body::kFirst; area <= body::kLast; ++area) {
    if (area != body::kFirst) json += ',';
    json += "{\"number\":" + std::to_string(area) + ",\"name\":" + json::quoted(bodyAreaName(area)) + '}';
  }
  json += "],\"knockedBackWho\":" + json::quoted(kKnockedBackWho);
  json += ",\"knockback\":{\"thrown\":" + json::quoted(knockbackWords(KnockbackKind::thrown).moves) +
          ",\"pushed\":" + json::quoted(knockbackWords(KnockbackKind::pushed).moves) + "}}";
  return json;
}

}  // namespace skada
