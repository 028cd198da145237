// The questions of one hit (the table of hit_question_table.hpp), asked in the dialogue's order,
// with the screen cleared where the dialogue clears it. A single consultation draws each chance
// element the answers call for the moment it is asked for (the location after its menu, the
// damage dice after the modifier); a simulation draws nothing while it asks, and its armour
// question says that a rolled location is rolled for every hit.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/output.hpp"
#include "dialogue/dialogue.hpp"
#include "dialogue/hit_question_table.hpp"
#include "dialogue/known_answers.hpp"
#include "rules/chance.hpp"
#include "rules/hit_answers.hpp"
#include "rules/hit_location.hpp"
#include "rules/resolve_hit.hpp"

namespace skada {

// Each false when the input ends before the last answer (or the game master's own dice stop),
// with `hit` or `answers` only partly filled in.
bool askAndDrawHit(Dialogue& dialogue, Chance& chance, LocatedHit& hit);
// The same without the questions `known` answers: strength and toughness never, the armour
// question only where nothing is stored for the struck body area.
bool askAndDrawHit(Dialogue& dialogue, Chance& chance, LocatedHit& hit, const KnownDefender& known);
bool askHitToDrawEachTime(Dialogue& dialogue, HitAnswers& answers);

// Answers given before their questions, as a program hands them over: each question's prompt is
// written as the console writes it on a pipe, and the next answer taken, never read from text.
class GivenAnswers {
 public:
  GivenAnswers(Output& out, std::span<const std::int32_t> answers) : out_(out), answers_(answers) {}

  // False, with `answer` untouched, once the answers have run out.
  bool ask(std::span<const std::string_view> prompt, std::int32_t& answer);
  bool ask(std::initializer_list<std::string_view> prompt, std::int32_t& answer) {
    return ask(std::span<const std::string_view>(prompt.begin(), prompt.size()), answer);
  }
  bool allTaken() const { return answers_.empty(); }

 private:
  Output& out_;
  std::span<const std::int32_t> answers_;
};

// The same questions of a hit with their answers given; with `located`, the blow lands there and
// nothing is drawn for it. `hit.location` is kept as soon as it is known, though the answers end
// at the armour question.
bool askAndDrawHit(GivenAnswers& given, Chance& chance, LocatedHit& hit, const HitLocation* located = nullptr);
// The same for a combatant of a fight: the answers hold none of the questions `known` answers.
bool askAndDrawHit(GivenAnswers& given, Chance& chance, LocatedHit& hit, const KnownDefender& known,
                   const HitLocation* located);
bool askHitToDrawEachTime(GivenAnswers& given, HitAnswers& answers);

// The first line of the armour question: it names the struck sub-area, or, where a simulation
// rolls it for every hit, says so.
std::string armourQuestion(std::optional<SubArea> struck);

// The screen cleared and, when `askArea` is set (roll mode 3, choose the area), the area menu
// asked into `typedArea`. False when the input ended.
bool askBodyArea(Dialogue& dialogue, bool askArea, std::optional<BodyArea>& typedArea);

}  // namespace skada
