/*
 * Writes a hit as one line of JSON while its events arrive, so their order decides where each
 * member lands. struck opens the document, the wounds and the list of rolls; a roll is left open
 * so that teeth, a bone check or an organ can still be added to it. severingChecked or tallied
 * ends the list, tallied closes the wounds, and knockedBack closes the document. Row and bone
 * texts are kept ready-made for reuse within the hit. Those texts and severingTold_ are never
 * reset, so one object serves one hit.
 */
#include "listeners/json_hit_record.hpp"

#include <algorithm>
#include <string>

#include "listeners/json_values.hpp"
#include "rules/damage_types.hpp"
#include "rules/organs.hpp"

namespace skada {

void JsonHitRecord::struck(const StruckHit& hit) {
  json_.beginObject();
  json_.key("record").text("hit");
  json_.key("version").whole(1);
  // The seed decides two members: without one it is written as null and the dice are called
  // manual.
  json_.key("seed").wholeOrNull(head_.seed ? std::optional<WideInt>(*head_.seed) : std::nullopt);
  json_.key("dice").text(head_.seed ? "drawn" : "manual");
  json_.key("answers");
  json::answers(json_, *head_.answers, head_.damageDiceSum);
  json_.key("location").beginObject();
  json_.key("areaDraw").wholeOrNull(head_.location.areaDraw);
  json_.key("subAreaDraw").wholeOrNull(head_.location.subAreaDraw);
  json_.end();
  json::struckHit(json_, hit);
  json_.key("wounds");
  // A damage type without a number has no wounds object: rollsOpen_ stays false, and knockedBack
  // must follow without a tally, which would close a level that was never opened.
  if (damageTypeNumbered(head_.answers->damageType) == nullptr) {
    json_.null();
    return;
  }
  json_.beginObject();
  json_.key("rolls").beginArray();
  rollsOpen_ = true;
}

// Makes the members from the die on as bare text without braces, so that they can be put behind
// any roll number. The inner block ends the Output and its buffer before the sink's text is moved
// out.
const std::string& JsonHitRecord::firstRowFragment(const WoundRoll& roll) {
  std::string& fragment = rowFragments_[roll.identity.index()];
  StringSink sink;
  {
    Output out(sink);
    JsonWriter json = JsonWriter::ofMembers(out);
    json.key("die").whole(roll.die);  // the same die for every roll of a hit
    json.key("face").whole(roll.face);
    json.key("row");
    json::row(json, roll.identity);
    // The row's own texts: a plain row prints its text, the jaw its text around the count of
    // teeth; a row that checks a bone or strikes an organ prints what its check or organ gives.
    json.key("texts").beginArray();
    const WoundRow& row = *roll.row;
    if (row.action == RowAction::none && !row.text.empty()) json.text(row.text);
    if (row.action == RowAction::toothCount) json.text(row.text).text(row.afterCount);
    json.end();
  }
  fragment = std::move(sink.text);
  return fragment;
}

// Writes the number in full and lays the same digits at the right end of rollText_, with the key
// just before them, for nextRoll to count up. After 99 the digits fill the last two places, and
// 100 takes one more to the left.
void JsonHitRecord::rollNumberAfresh(std::int64_t number) {
  if (rollOpen_) json_.end();  // the roll before, left open for what its checks add
  json_.beginObject();
  rollOpen_ = true;
  json_.key("roll").whole(number);
  if (number > kExactRolls || number < 1) {
    // With the pointer null, counted is false for the next roll too, which then comes back here to
    // be written in full.
    rollDigits_ = nullptr;  // beyond the range a double holds exactly, or not counted from 1
    return;
  }
  const std::string digits = std::to_string(number);
  rollDigits_ = rollText_.data() + rollText_.size() - digits.size();
  std::copy(digits.begin(), digits.end(), rollDigits_);
  std::copy(kRollKey.begin(), kRollKey.end(), rollDigits_ - kRollKey.size());
  nextRoll_ = number + 1;
}

void JsonHitRecord::faceAboveTheTable(const WoundRoll& roll) {
  if (counted(roll)) {
    // No members are handed over, so the roll stays open with only its number and the lines below
    // fill in the rest.
    nextRoll({});
  } else {
    rollNumberAfresh(roll.which.number);
  }
  json_.key("die").whole(roll.die);
  json_.key("face").whole(roll.face);
  json_.key("row").null();
  json_.key("texts").beginArray().end();  // a face above the table does nothing
}

void JsonHitRecord::teethCounted(const WoundRoll&, std::int64_t teeth) { json_.key("teeth").whole(teeth); }

void JsonHitRecord::boneChecked(const BoneCheckResult& result) {
  const BoneCheck& check = *result.check;
  // Found by the address of the check, not by its label, so two checks with equal labels keep
  // separate texts.
  auto known = std::find_if(boneFragments_.begin(), boneFragments_.end(),
                            [&](const auto& entry) { return entry.first == &check; });
  if (known == boneFragments_.end()) {
    // The verdicts' members, made once for each bone of a hit: the label, then what the verdict prints.
    std::array<std::string, 2> verdicts;
    for (bool broken : {false, true}) {
      StringSink sink;
      {
        Output out(sink);
        JsonWriter json = JsonWriter::ofMembers(out);
        json.key("broken").boolean(broken);
        json.key("texts").beginArray().text(check.label);
        if (broken) {
          for (std::string_view text : check.brokenTexts) {
            if (!text.empty()) json.text(text);
          }
        } else {
          json.text(check.holdsText);
        }
        json.end();
      }
      verdicts[broken ? 1 : 0] = std::move(sink.text);
    }
    known = boneFragments_.insert(boneFragments_.end(), {&check, std::move(verdicts)});
  }
  // Name, dice, sum and strength are written afresh at each check; only the verdict and its texts
  // come from the kept fragment, 0 for holds and 1 for broken.
  json_.key("boneCheck").beginObject();
  json_.key("name").text(check.name());
  json_.key("dice").whole(result.dice);
  json_.key("sum").whole(result.sum);
  json_.key("strength").whole(head_.answers->strength);
  json_.members(known->second[result.broken ? 1 : 0]);
  json_.end();
}

void JsonHitRecord::organStruck(int organ) {
  json_.key("organ").beginObject();
  json_.key("draw").whole(organ);
  json_.key("text").text(organText(organ));
  json_.end();
}

void JsonHitRecord::endRolls() {
  // severingChecked and tallied both call this, and whichever comes second must not close a level
  // again.
  if (!rollsOpen_) return;
  // The open roll lies inside the list, so it is closed first; a hit without rolls has only the
  // list to close.
  if (rollOpen_) json_.end();
  json_.end();
  rollsOpen_ = rollOpen_ = false;
  rollDigits_ = nullptr;
}

void JsonHitRecord::severingChecked(const SeveringResult& severing) {
  endRolls();
  // Keeps tallied from writing a second severing member, this time as null.
  severingTold_ = true;
  json_.key("severing").beginObject();
  json_.key("dice").whole(severing.dice);
  json_.key("sum").whole(severing.sum);
  json_.key("severed").boolean(severing.severed);
  json_.key("part");
  if (severing.severed) {
    json::subArea(json_, severing.subArea);
  } else {
    json_.null();
  }
  json_.end();
}

void JsonHitRecord::tallied(const WoundTally& tally) {
  endRolls();
  // The member is present even when no severing was checked, so a reader can count on finding it
  // beside the tally.
  if (!severingTold_) json_.key("severing").null();
  json_.key("tally");
  json::tally(json_, tally);
  json_.end();  // the wounds
}

void JsonHitRecord::knockedBack(const Knockback& knockback) {
  json_.key("knockback");
  json::knockback(json_, knockback);
  // Closes the document that struck opened; the line break then goes straight to the output, being
  // no part of the JSON.
  json_.end();
  out_.text("\n");
}

}  // namespace skada
