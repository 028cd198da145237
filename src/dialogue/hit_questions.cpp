#include "dialogue/hit_questions.hpp"

#include <array>
#include <span>
#include <string_view>

#include "rules/damage_types.hpp"
#include "rules/hit_location.hpp"
#include "rules/resolve_hit.hpp"
#include "rules/sub_areas.hpp"

namespace skada {

namespace {

// The prompt of `question` and its menu lines, pieces printed in turn. The armour question names
// `named`, the struck sub-area, or says that it is not known yet.
bool askQuestion(Dialogue& dialogue, const HitQuestion& question, std::optional<SubArea> named,
                 std::int32_t& answer) {
  std::array<std::string_view, 3 + kLocationMenu.size() + kAreaMenu.size()> pieces{};
  std::size_t count = 0;
  if (!question.afterSubArea.empty() && named) {
    pieces[count++] = question.prompt;
    pieces[count++] = subAreaName(*named);
    pieces[count++] = question.afterSubArea;
  } else if (!question.unlocated.empty()) {
    pieces[count++] = question.unlocated;
  } else if (!question.prompt.empty()) {
    pieces[count++] = question.prompt;
  }
  for (std::string_view line : question.menu) pieces[count++] = line;
  return dialogue.ask(std::span<const std::string_view>(pieces.data(), count), answer);
}

// The draws of a single consultation, made as the answers call for them.
struct DrawAsAsked {
  Chance& chance;
  HitLocation location;
  DamageRoll rolledDamage;

  // The sub-area the armour question names: the struck one.
  bool located(const HitAnswers& answers, std::optional<SubArea>& named) {
    location = locateHit(chance, answers);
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
template <typename Draws>
bool askHitWith(Dialogue& dialogue, Draws& draws, HitAnswers& answers, const KnownDefender* known = nullptr) {
  Console& console = dialogue.console();
  TypedAnswers typed{};
  bool knownArmour = false;
  if (known != nullptr) {
    typed[std::size_t(HitQuestionId::strength)] = known->strength;
    typed[std::size_t(HitQuestionId::toughness)] = known->toughness;
  }
  std::optional<SubArea> named;
  for (const HitQuestion& question : kHitQuestions) {
    const HitQuestionId id = question.id;
    const bool answeredBefore =
        id == HitQuestionId::strength || id == HitQuestionId::toughness
            ? known != nullptr
            : (id == HitQuestionId::armour || id == HitQuestionId::absorption) && knownArmour;
    const bool asked = !answeredBefore && isAsked(question, typed);
    if (asked && !askQuestion(dialogue, question, id == HitQuestionId::armour ? named : std::nullopt,
                              typed[std::size_t(id)])) {
      return false;
    }
    switch (id) {
      case HitQuestionId::damageType:
        console.clearScreen();
        break;
      case HitQuestionId::lethal:
        if (asked) console.clearScreen();
        break;
      case HitQuestionId::location:  // a rolled location: the area menu or the roll on a screen of its own
        if (const std::int32_t answer = typedAnswer(typed, id);
            answer >= kFirstRolledLocation && answer <= kLocationOnTypedArea) {
          console.clearScreen();
        }
        break;
      case HitQuestionId::subArea: {  // the location answered
        answers = hitAnswersFrom(typed);
        if (!draws.located(answers, named)) return false;
        console.clearScreen();
        const std::optional<std::int32_t> stored =
            known != nullptr && named && isSubArea(*named) ? known->absorption[std::size_t(bodyAreaOf(*named) - 1)]
                                                           : std::nullopt;
        if (stored) {  // as if the game master had answered yes and typed it
          knownArmour = true;
          typed[std::size_t(HitQuestionId::armour)] = 1;
          typed[std::size_t(HitQuestionId::absorption)] = *stored;
        }
        break;
      }
      case HitQuestionId::armour:
      case HitQuestionId::absorption:
        if (!knownArmour) console.clearScreen();
        break;
      case HitQuestionId::modifier:  // the damage answered
        answers = hitAnswersFrom(typed);
        if (!draws.damageAnswered(answers)) return false;
        break;
      case HitQuestionId::aimPoints:
      case HitQuestionId::quickAttack:
        console.clearScreen();
        break;
      case HitQuestionId::toughness:
        console.clearScreen();
        console.clearScreen();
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

bool askAndDraw(Dialogue& dialogue, Chance& chance, LocatedHit& hit, const KnownDefender* known) {
  DrawAsAsked draws{.chance = chance, .location = {}, .rolledDamage = {}};
  if (!askHitWith(dialogue, draws, hit.answers, known)) return false;
  hit.location = draws.location;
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

}  // namespace skada
