#include "dialogue/hit_questions.hpp"

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "rules/damage_types.hpp"
#include "rules/hit_location.hpp"
#include "rules/resolve_hit.hpp"
#include "rules/sub_areas.hpp"

namespace skada {

namespace {

// The prompt of `question` before its menu lines, in pieces. The armour question names `named`,
// the struck sub-area, or says that it is not known yet.
struct PromptPieces {
  std::array<std::string_view, 3> pieces{};
  std::size_t count = 0;
};
PromptPieces promptOf(const HitQuestion& question, std::optional<SubArea> named) {
  PromptPieces prompt;
  if (!question.afterSubArea.empty() && named) {
    prompt.pieces = {question.prompt, subAreaName(*named), question.afterSubArea};
    prompt.count = 3;
  } else if (!question.unlocated.empty()) {
    prompt.pieces[prompt.count++] = question.unlocated;
  } else if (!question.prompt.empty()) {
    prompt.pieces[prompt.count++] = question.prompt;
  }
  return prompt;
}

// The prompt of `question` and its menu lines, pieces printed in turn.
template <typename Asker>
bool askQuestion(Asker& dialogue, const HitQuestion& question, std::optional<SubArea> named, std::int32_t& answer) {
  std::array<std::string_view, 3 + kLocationMenu.size() + kAreaMenu.size()> pieces{};
  const PromptPieces prompt = promptOf(question, named);
  std::size_t count = 0;
  for (std::size_t i = 0; i < prompt.count; ++i) pieces[count++] = prompt.pieces[i];
  for (std::string_view line : question.menu) pieces[count++] = line;
  return dialogue.ask(std::span<const std::string_view>(pieces.data(), count), answer);
}

// The screen cleared where the dialogue clears it: at the console as its terminal does, for given
// answers not at all, as on a pipe.
void clearScreen(Dialogue& dialogue) { dialogue.console().clearScreen(); }
void clearScreen(GivenAnswers&) {}

// The draws of a single consultation, made as the answers call for them. The location is kept in
// the hit as soon as it is known, so that a dialogue that ends at the armour question has it; a
// location already known is taken as it is.
struct DrawAsAsked {
  Chance& chance;
  HitLocation& location;
  const HitLocation* known;
  DamageRoll rolledDamage;

  // The sub-area the armour question names: the struck one.
  bool located(const HitAnswers& answers, std::optional<SubArea>& named) {
    location = known != nullptr ? *known : locateHit(chance, answers);
    named = location.subArea;
    return !chance.stopped();
  }
  bool damageAnswered(const HitAnswers& answers) {
    rolledDamage = rollDamage(chance, answers.damage);
    return !chance.stopped();
  }
};

// A simulation draws afresh for every hit, after the dialogue.
struct DrawEachTime {
  // The armour question names the sub-area only where it is known before the roll: typed, or the
  // one sub-area of a typed body area (the chest).
  bool located(const HitAnswers& answers, std::optional<SubArea>& named) {
    const LocationAnswer& location = answers.location;
    named = location.rolled ? (location.typedArea ? onlySubAreaOf(*location.typedArea) : std::nullopt)
                            : std::optional(location.subArea);
    return true;
  }
  bool damageAnswered(const HitAnswers&) { return true; }
};

// Walks the table of questions, asking each one the answers so far ask but those `known`
// answers, with the screen cleared between them where the console's dialogue clears it, and the
// draws of `draws` made once the location and once the damage are answered.
template <typename Asker, typename Draws>
bool askHitWith(Asker& dialogue, Draws& draws, HitAnswers& answers, const KnownDefender* known = nullptr) {
  TypedAnswers typed{};
  bool knownArmour = known != nullptr && putKnownAnswers(typed, *known, std::nullopt);
  std::optional<SubArea> named;
  for (const HitQuestion& question : kHitQuestions) {
    const HitQuestionId id = question.id;
    const bool asked = !(known != nullptr && isKnownAnswer(id, knownArmour)) && isAsked(question, typed);
    if (asked && !askQuestion(dialogue, question, id == HitQuestionId::armour ? named : std::nullopt,
                              typed[std::size_t(id)])) {
      return false;
    }
    switch (id) {
      case HitQuestionId::damageType:
        clearScreen(dialogue);
        break;
      case HitQuestionId::lethal:
        if (asked) clearScreen(dialogue);
        break;
      case HitQuestionId::location:  // a rolled location: the area menu or the roll on a screen of its own
        if (const std::int32_t answer = typedAnswer(typed, id);
            answer >= kFirstRolledLocation && answer <= kLocationOnTypedArea) {
          clearScreen(dialogue);
        }
        break;
      case HitQuestionId::subArea: {  // the location answered
        answers = hitAnswersFrom(typed);
        if (!draws.located(answers, named)) return false;
        clearScreen(dialogue);
        if (known != nullptr) knownArmour = putKnownAnswers(typed, *known, named);
        break;
      }
      case HitQuestionId::armour:
      case HitQuestionId::absorption:
        if (!knownArmour) clearScreen(dialogue);
        break;
      case HitQuestionId::modifier:  // the damage answered
        answers = hitAnswersFrom(typed);
        if (!draws.damageAnswered(answers)) return false;
        break;
      case HitQuestionId::aimPoints:
      case HitQuestionId::quickAttack:
        clearScreen(dialogue);
        break;
      case HitQuestionId::toughness:
        clearScreen(dialogue);
        clearScreen(dialogue);
        break;
      case HitQuestionId::area:
      case HitQuestionId::damage:
      case HitQuestionId::diceCount:
      case HitQuestionId::strength:
        break;
    }
  }
  answers = hitAnswersFrom(typed);
  return true;
}

template <typename Asker>
bool askAndDraw(Asker& dialogue, Chance& chance, LocatedHit& hit, const KnownDefender* known,
                const HitLocation* located = nullptr) {
  DrawAsAsked draws{.chance = chance, .location = hit.location, .known = located, .rolledDamage = {}};
  if (!askHitWith(dialogue, draws, hit.answers, known)) return false;
  hit.damage = draws.rolledDamage;
  return true;
}

}  // namespace

bool askBodyArea(Dialogue& dialogue, bool askArea, std::optional<BodyArea>& typedArea) {
  dialogue.console().clearScreen();
  typedArea.reset();
  if (!askArea) return true;
  BodyArea area = 0;
  if (!askQuestion(dialogue, hitQuestion(HitQuestionId::area), std::nullopt, area)) return false;
  typedArea = area;
  return true;
}

bool askAndDrawHit(Dialogue& dialogue, Chance& chance, LocatedHit& hit) {
  return askAndDraw(dialogue, chance, hit, nullptr);
}

bool askAndDrawHit(Dialogue& dialogue, Chance& chance, LocatedHit& hit, const KnownDefender& known) {
  return askAndDraw(dialogue, chance, hit, &known);
}

bool askHitToDrawEachTime(Dialogue& dialogue, HitAnswers& answers) {
  DrawEachTime draws;
  return askHitWith(dialogue, draws, answers);
}

bool GivenAnswers::ask(std::span<const std::string_view> prompt, std::int32_t& answer) {
  for (std::string_view piece : prompt) out_.text(piece);
  if (answers_.empty()) return false;
  answer = answers_.front();
  answers_ = answers_.subspan(1);
  return true;
}

bool askAndDrawHit(GivenAnswers& given, Chance& chance, LocatedHit& hit, const HitLocation* located) {
  return askAndDraw(given, chance, hit, nullptr, located);
}

bool askAndDrawHit(GivenAnswers& given, Chance& chance, LocatedHit& hit, const KnownDefender& known,
                   const HitLocation* located) {
  return askAndDraw(given, chance, hit, &known, located);
}

bool askHitToDrawEachTime(GivenAnswers& given, HitAnswers& answers) {
  DrawEachTime draws;
  return askHitWith(given, draws, answers);
}

std::string armourQuestion(std::optional<SubArea> struck) {
  const PromptPieces prompt = promptOf(hitQuestion(HitQuestionId::armour), struck);
  std::string question;
  for (std::size_t i = 0; i < prompt.count; ++i) question.append(prompt.pieces[i]);
  return question;
}

}  // namespace skada
