/*
 * Writes one combatant's running state as a single object through the caller's JSON writer. Bones,
 * severed parts and wounds share a list helper that opens and closes each item, so the callbacks
 * only add keys to an object already open.
 */
#include "listeners/fight_state_json.hpp"

#include <vector>

#include "listeners/json_values.hpp"

namespace skada {

namespace {

// [{"hit":N,...},...]: what the hits left, each an object that begins with its hit's number and
// goes on with what `rest` writes.
template <typename Item, typename Rest>
void hitList(JsonWriter& json, const std::vector<Item>& items, Rest rest) {
  // An empty list still gives an empty array, so its key never lacks a value.
  json.beginArray();
  for (const Item& item : items) {
    json.beginObject().key("hit").whole(item.hit);
    rest(item);
    json.end();
  }
  json.end();
}

}  // namespace

void stateJson(JsonWriter& json, const std::string& name, const RunningState& state) {
  json.beginObject();
  json.key("name").text(name);
  json.key("hits").whole(state.hits);
  json.key("trauma").whole(state.tally.trauma);
  json.key("pain").whole(state.tally.pain);
  json.key("bleedRate").whole(state.tally.bleedRate);
  json.key("brokenBones");
  hitList(json, state.bones, [&](const BrokenBone& bone) {
    json.key("subArea");
    json::subArea(json, bone.subArea);
    json.key("bone").text(bone.bone);
  });
  json.key("severed");
  hitList(json, state.severed, [&](const SeveredPart& part) {
    json.key("subArea");
    json::subArea(json, part.subArea);
  });
  json.key("wounds");
  hitList(json, state.wounds, [&](const WoundLine& wound) {
    json.key("text").text(wound.text);
    json.key("count").whole(wound.count);
  });
  json.key("lastKnockback");
  // No knockback and a stored kind 0 both give null; the state's object is closed here because the
  // return skips the end below.
  if (!state.lastKnockback || state.lastKnockback->kind == 0) {
    json.null().end();
    return;
  }
  json.beginObject();
  json.key("kind").text(state.lastKnockback->kind == 1 ? "thrown" : "pushed");
  json.key("metres").whole(state.lastKnockback->metres);
  json.key("hit").whole(state.lastKnockback->hit);
  // The first end closes the knockback, the second the state.
  json.end().end();
}

}  // namespace skada
