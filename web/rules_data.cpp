/*
 * Builds the rules document in a single pass, writing each key straight through a JSON writer into
 * a string sink. Names, menus and limits are read from the rule tables and constants at each call,
 * so a change there reaches the document without an edit here. Every begin needs its matching end,
 * in nesting order.
 */
#include "rules_data.hpp"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

#include "dialogue/hit_question_table.hpp"
#include "dialogue/hit_questions.hpp"
#include "listeners/hit_statistics.hpp"
#include "listeners/json_writer.hpp"
#include "module_answers.hpp"
#include "rules/knockback.hpp"
#include "rules/sub_areas.hpp"

namespace skada {

std::string rulesAsJson() {
  StringSink sink;
  {
    const auto out = std::make_unique<Output>(sink);  // not on the module's small stack
    JsonWriter json(*out);
    json.beginObject();
    json.key("answers").beginArray();
    for (const HitQuestion& question : kHitQuestions) json.text(question.name);
    json.end();
    // A count, not an index: the sub-area question's position plus one.
    json.key("locatingAnswers").whole(kLocatingAnswers);
    json.key("lowestAnswer").whole(std::numeric_limits<std::int32_t>::min());
    json.key("highestAnswer").whole(std::numeric_limits<std::int32_t>::max());
    // 4294967295, above the signed answer range but still exact as a JavaScript number.
    json.key("highestSeed").whole(std::numeric_limits<std::uint32_t>::max());
    json.key("mostSimulatedHits").whole(kMostSimulatedHits);

    json.key("menus").beginObject();
    for (const HitQuestion& question : kHitQuestions) {
      // A question without a menu gets no key here, though its name still stands in "answers".
      if (question.menu.empty()) continue;
      json.key(question.name).beginArray();
      for (std::string_view line : question.menu) json.text(line);
      json.end();
    }
    json.end();
    json.key("armourQuestion").text(armourQuestion(std::nullopt));

    json.key("subAreas").beginArray();
    // Both bounds are inclusive.
    for (SubArea subArea = kFirstSubArea; subArea <= kLastSubArea; ++subArea) {
      json.beginObject();
      json.key("number").whole(subArea);
      json.key("name").text(subAreaName(subArea));
      json.key("bodyArea").whole(bodyAreaOf(subArea));
      json.end();
    }
    json.end();
    json.key("bodyAreas").beginArray();
    for (BodyArea area = body::kFirst; area <= body::kLast; ++area) {
      json.beginObject();
      json.key("number").whole(area);
      json.key("name").text(bodyAreaName(area));
      json.end();
    }
    json.end();
    json.key("knockedBackWho").text(kKnockedBackWho);
    json.key("knockback").beginObject();
    json.key("thrown").text(knockbackWords(KnockbackKind::thrown).moves);
    json.key("pushed").text(knockbackWords(KnockbackKind::pushed).moves);
    // The first end closes "knockback", the second the whole document.
    json.end().end();
  }
  // Read only after the block has destroyed the writer and its output.
  return sink.text;
}

}  // namespace skada
