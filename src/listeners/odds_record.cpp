// The odds of many hits as one JSON document: the counts behind every share of the summary, and
// the whole distribution of each tally.
#include "listeners/hit_statistics.hpp"
#include "listeners/json_values.hpp"
#include "listeners/json_writer.hpp"

namespace skada {

namespace {

void figures(JsonWriter& json, const ValueCounts& values) {
  json.beginObject();
  json.key("distribution").beginArray();
  values.forEach([&](WideInt value, std::uint64_t hits) { json.beginArray().whole(value).whole(hits).end(); });
  json.end();
  json.key("sum").whole(values.sum());
  json.key("mean").text(meanText(values.sum(), values.count(), "."));
  json.key("median").whole(values.percentile(50));
  json.key("p10").whole(values.percentile(10));
  json.key("p90").whole(values.percentile(90));
  json.key("max").whole(values.maximum());
  json.end();
}

}  // namespace

void HitStatistics::writeJson(Output& out, const HitAnswers& answers, std::uint32_t seed) const {
  JsonWriter json(out);
  json.beginObject();
  json.key("record").text("odds");
  json.key("version").whole(1);
  json.key("hits").whole(hits_);
  json.key("seed").whole(seed);
  json.key("answers");
  json::answers(json, answers);
  json.key("subArea");
  if (locationRolled_) {
    json.null();
  } else {
    json::subArea(json, fixedSubArea_);
  }

  json.key("tallies");
  if (trauma_.count() == 0) {
    json.null();
  } else {
    json.beginObject();
    json.key("trauma");
    figures(json, trauma_);
    json.key("pain");
    figures(json, pain_);
    json.key("bleedRate");
    figures(json, bleedRate_);
    json.end();
  }

  json.key("boneChecks").beginArray();
  for (const BoneEvents* bone : bonesByBreaks()) {
    json.beginObject();
    json.key("name").text(bone->label.substr(0, bone->label.size() - 2));  // without its ": "
    json.key("checked").whole(bone->checked.hits);
    json.key("broken").whole(bone->broke.hits);
    json.end();
  }
  json.end();

  json.key("severed");
  if (severing_) {
    json.whole(severedEvent_.hits);
  } else {
    json.null();
  }
  json.key("thrown").whole(thrown_.hits);
  json.key("pushed").whole(pushed_.hits);

  json.key("subAreas");
  if (locationRolled_) {
    json.beginArray();
    forEachStruckSubArea([&](SubArea subArea, std::uint64_t hits) {
      json.beginObject().key("subArea");
      json::subArea(json, subArea);
      json.key("hits").whole(hits);
      json.end();
    });
    json.end();
  } else {
    json.null();
  }

  // A line of the summary may stand for rows of several tables with the same text (the flesh
  // wound of a limb and of the chest) and for organs: each is listed by its identity.
  json.key("wounds").beginArray();
  for (std::size_t entry : woundsByHits()) {
    json.beginObject();
    json.key("text").text(texts_[entry].shown);
    json.key("hits").whole(texts_[entry].cameUp.hits);
    json.key("rows").beginArray();
    for (std::size_t index = 0; index < rowEntries_.size(); ++index) {
      if (rowEntries_[index] == entry) {
        json::row(json, {.region = WoundRegion(index / kWoundRows), .row = int(index % kWoundRows) + 1});
      }
    }
    json.end();
    json.key("organs").beginArray();
    for (std::size_t organ = 0; organ < organEntries_.size(); ++organ) {
      if (organEntries_[organ] == entry) json.whole(WideInt(organ));
    }
    json.end();
    json.end();
  }
  json.end();
  json.end();
  out.text("\n");
}

}  // namespace skada
