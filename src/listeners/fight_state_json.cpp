#include "listeners/fight_state_json.hpp"

#include <cstddef>
#include <vector>

#include "listeners/json_values.hpp"

namespace skada {

namespace {

// [{"hit":N,...},...]: what the hits left, each an object that begins with its hit's number and
// goes on with what `rest` writes.
template <typename Item, typename Rest>
void hitList(Output& out, const std::vector<Item>& items, Rest rest) {
  out.text("[");
  for (std::size_t i = 0; i < items.size(); ++i) {
    out.text(i == 0 ? "{\"hit\":" : ",{\"hit\":");
    json::whole(out, items[i].hit);
    rest(items[i]);
    out.text("}");
  }
  out.text("]");
}

}  // namespace

void stateJson(Output& out, const std::string& name, const RunningState& state) {
  out.text("{\"name\":");
  json::string(out, name);
  out.text(",\"hits\":");
  json::whole(out, state.hits);
  out.text(",\"trauma\":");
  json::whole(out, state.tally.trauma);
  out.text(",\"pain\":");
  json::whole(out, state.tally.pain);
  out.text(",\"bleedRate\":");
  json::whole(out, state.tally.bleedRate);
  out.text(",\"brokenBones\":");
  hitList(out, state.bones, [&](const BrokenBone& bone) {
    out.text(",\"subArea\":");
    json::subArea(out, bone.subArea);
    out.text(",\"bone\":");
    json::string(out, bone.bone);
  });
  out.text(",\"severed\":");
  hitList(out, state.severed, [&](const SeveredPart& part) {
    out.text(",\"subArea\":");
    json::subArea(out, part.subArea);
  });
  out.text(",\"wounds\":");
  hitList(out, state.wounds, [&](const WoundLine& wound) {
    out.text(",\"text\":");
    json::string(out, wound.text);
    out.text(",\"count\":");
    json::whole(out, wound.count);
  });
  out.text(",\"lastKnockback\":");
  if (!state.lastKnockback || state.lastKnockback->kind == 0) {
    out.text("null}");
    return;
  }
  out.text(state.lastKnockback->kind == 1 ? "{\"kind\":\"thrown\",\"metres\":" : "{\"kind\":\"pushed\",\"metres\":");
  json::whole(out, state.lastKnockback->metres);
  out.text(",\"hit\":");
  json::whole(out, state.lastKnockback->hit);
  out.text("}}");
}

}  // namespace skada
