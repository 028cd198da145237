#include "listeners/json_hit_record.hpp"

#include <algorithm>
#include <string>

#include "listeners/json_values.hpp"
#include "rules/damage_types.hpp"
#include "rules/organs.hpp"

namespace skada {

void JsonHitRecord::struck(const StruckHit& hit) {
  out_.text("{\"record\":\"hit\",\"version\":1,\"seed\":");
  if (head_.seed) {
    out_.number(*head_.seed);
  } else {
    out_.text("null");
  }
  out_.text(head_.seed ? ",\"dice\":\"drawn\",\"answers\":" : ",\"dice\":\"manual\",\"answers\":");
  json::answers(out_, *head_.answers, head_.damageDiceSum);
  out_.text(",\"location\":{\"areaDraw\":");
  json::wholeOrNull(out_, head_.location.areaDraw);
  out_.text(",\"subAreaDraw\":");
  json::wholeOrNull(out_, head_.location.subAreaDraw);
  out_.text("}");
  json::struckHit(out_, hit);
  if (damageTypeNumbered(head_.answers->damageType) == nullptr) {
    out_.text(",\"wounds\":null");
    return;
  }
  out_.text(",\"wounds\":{\"rolls\":[");
  rollsOpen_ = true;
}

const std::string& JsonHitRecord::rowFragment(const WoundRoll& roll) {
  std::string& fragment = rowFragments_[roll.identity.index()];
  if (!fragment.empty()) return fragment;
  StringSink sink;
  {
    Output out(sink);
    out.text(",\"die\":");  // the same die for every roll of a hit
    out.number(roll.die);
    out.text(",\"face\":");
    out.number(roll.face);
    out.text(",\"row\":");
    json::row(out, roll.identity);
    // The row's own texts: a plain row prints its text, the jaw its text around the count of
    // teeth; a row that checks a bone or strikes an organ prints what its check or organ gives.
    out.text(",\"texts\":[");
    const WoundRow& row = *roll.row;
    if (row.action == RowAction::none && !row.text.empty()) json::string(out, row.text);
    if (row.action == RowAction::toothCount) {
      json::string(out, row.text);
      out.text(",");
      json::string(out, row.afterCount);
    }
    out.text("]");
  }
  fragment = std::move(sink.text);
  return fragment;
}

std::string_view JsonHitRecord::openRollAfresh(std::int64_t number) {
  const bool first = !anyRoll_;
  anyRoll_ = true;
  if (number > kExactRolls || number < 1) {
    // Beyond the range a double holds exactly, or not counted from 1: printed as it is.
    out_.text(first ? kRollPrefix.substr(2) : kRollPrefix);
    json::whole(out_, number);
    rollDigits_ = nullptr;
    return {};
  }
  std::string digits = std::to_string(number);
  rollDigits_ = rollText_.data() + rollText_.size() - digits.size();
  std::copy(digits.begin(), digits.end(), rollDigits_);
  std::copy(kRollPrefix.begin(), kRollPrefix.end(), rollDigits_ - kRollPrefix.size());
  nextRoll_ = number + 1;
  const std::string_view opening(rollDigits_ - kRollPrefix.size(), kRollPrefix.size() + digits.size());
  return first ? opening.substr(2) : opening;  // the first roll closes none before it
}

void JsonHitRecord::faceAboveTheTable(const WoundRoll& roll) {
  out_.text(",\"die\":");
  out_.number(roll.die);
  out_.text(",\"face\":");
  out_.number(roll.face);
  out_.text(",\"row\":null,\"texts\":[]");  // a face above the table does nothing
}

void JsonHitRecord::teethCounted(const WoundRoll&, std::int64_t teeth) {
  out_.text(",\"teeth\":");
  json::whole(out_, teeth);
}

void JsonHitRecord::boneChecked(const BoneCheckResult& result) {
  const BoneCheck& check = *result.check;
  auto known = std::find_if(boneFragments_.begin(), boneFragments_.end(),
                            [&](const auto& entry) { return entry.first == &check; });
  if (known == boneFragments_.end()) {
    // The verdicts' texts, made once for each bone of a hit: the label, then what the verdict prints.
    std::array<std::string, 2> verdicts;
    for (bool broken : {false, true}) {
      std::string& texts = verdicts[broken ? 1 : 0];
      texts = ",\"broken\":";
      texts += broken ? "true" : "false";
      texts += ",\"texts\":[" + json::quoted(check.label);
      if (broken) {
        for (std::string_view text : check.brokenTexts) {
          if (!text.empty()) texts += "," + json::quoted(text);
        }
      } else {
        texts += "," + json::quoted(check.holdsText);
      }
      texts += "]}";
    }
    known = boneFragments_.insert(boneFragments_.end(), {&check, std::move(verdicts)});
  }
  out_.text(",\"boneCheck\":{\"name\":");
  json::string(out_, check.name());
  out_.text(",\"dice\":");
  json::whole(out_, result.dice);
  out_.text(",\"sum\":");
  json::whole(out_, result.sum);
  out_.text(",\"strength\":");
  out_.number(head_.answers->strength);
  out_.text(known->second[result.broken ? 1 : 0]);
}

void JsonHitRecord::organStruck(int organ) {
  out_.text(",\"organ\":{\"draw\":");
  out_.number(organ);
  out_.text(",\"text\":");
  json::string(out_, organText(organ));
  out_.text("}");
}

void JsonHitRecord::endRolls() {
  if (!rollsOpen_) return;
  out_.text(anyRoll_ ? "}]" : "]");
  rollsOpen_ = false;
}

void JsonHitRecord::severingChecked(const SeveringResult& severing) {
  endRolls();
  severingTold_ = true;
  out_.text(",\"severing\":{\"dice\":");
  json::whole(out_, severing.dice);
  out_.text(",\"sum\":");
  json::whole(out_, severing.sum);
  out_.text(severing.severed ? ",\"severed\":true,\"part\":" : ",\"severed\":false,\"part\":null}");
  if (!severing.severed) return;
  json::subArea(out_, severing.subArea);
  out_.text("}");
}

void JsonHitRecord::tallied(const WoundTally& tally) {
  endRolls();
  if (!severingTold_) out_.text(",\"severing\":null");
  out_.text(",\"tally\":");
  json::tally(out_, tally);
  out_.text("}");
}

void JsonHitRecord::knockedBack(const Knockback& knockback) {
  out_.text(",\"knockback\":");
  json::knockback(out_, knockback);
  out_.text("}\n");
}

}  // namespace skada
