/*
 * Gathers a hit's events into lists and counts as they arrive. Wound texts are counted line by
 * line in one list, found through an index by text or, for a plain row seen before, through an
 * index by row. A broken bone takes its sub-area from the struck event, so that event must come
 * first.
 */
#include "listeners/fight_notes.hpp"

#include "listeners/json_values.hpp"
#include "rules/organs.hpp"

namespace skada {

void FightNotes::wound(std::string_view text, std::vector<std::size_t>* at) {
  // Each line the report prints is a line of the running state of its own, without its line break
  // and the spaces that end it: a row of two texts gives two.
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    if (line.empty()) continue;
    // A new text gets the list's current size as its place, is appended with 0 and raised to 1
    // below. Places are kept rather than pointers, since the list may move as it grows.
    const auto [known, added] = woundAt_.try_emplace(std::string(line), wounds_.size());
    if (added) wounds_.emplace_back(known->first, 0);
    ++wounds_[known->second].second;
    if (at != nullptr) at->push_back(known->second);
  }
}

void FightNotes::woundRolled(const WoundRoll& roll) {
  if (roll.row == nullptr) {
    ++facesAbove_;
    return;
  }
  // Counted before the action is looked at, so the abridged record also counts the rows that lead
  // to a check, a count or an organ.
  ++rowCounts_[roll.identity.index()];
  if (roll.row->action != RowAction::none) return;  // told by the check, the count or the organ
  const auto known = rowAt_.find(roll.row);
  if (known != rowAt_.end()) {
    // A line that stands twice in the row has its place noted twice, and so rises by two here as
    // it did the first time.
    for (const std::size_t at : known->second) ++wounds_[at].second;
    return;
  }
  wound(roll.row->text, &rowAt_[roll.row]);
}

// The number is part of the text, so 2 teeth and 3 teeth are separate lines; such a row's places
// therefore can't be remembered by row.
void FightNotes::teethCounted(const WoundRoll& roll, std::int64_t teeth) {
  wound(std::string(roll.row->text) + std::to_string(teeth) + std::string(roll.row->afterCount));
}

void FightNotes::boneChecked(const BoneCheckResult& check) {
  if (check.broken) bones_.emplace_back(struck_.subArea, std::string(check.check->name()));
}

void FightNotes::organStruck(int organ) { wound(organText(organ)); }

void FightNotes::severingChecked(const SeveringResult& severing) {
  if (severing.severed) severed_.push_back(severing.subArea);
}

void FightNotes::writeAbridged(Output& out, const HitRecordHead& head) const {
  JsonWriter json(out);
  json.beginObject();
  json.key("record").text("hit");
  json.key("version").whole(1);
  json.key("abridged").boolean(true);
  json.key("seed").wholeOrNull(head.seed ? std::optional<WideInt>(*head.seed) : std::nullopt);
  json.key("answers");
  json::answers(json, *head.answers, head.damageDiceSum);
  json::struckHit(json, struck_);
  json.key("rollsByRow").beginArray();
  for (std::size_t index = 0; index < rowCounts_.size(); ++index) {
    if (rowCounts_[index] == 0) continue;
    json.beginObject().key("row");
    // Undoes the flat index: were kWoundRows 20, index 43 would be region 2 and row 4, as rows
    // count from 1.
    json::row(json, {WoundRegion(index / kWoundRows), int(index % kWoundRows) + 1});
    json.key("count").whole(rowCounts_[index]);
    json.end();
  }
  json.end();
  json.key("facesAboveTheTable").whole(facesAbove_);
  json.key("tally");
  json::tally(json, tally_);
  json.key("knockback");
  json::knockback(json, knockback_);
  json.end();
  out.text("\n");
}

}  // namespace skada
