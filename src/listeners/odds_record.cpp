// The odds of many hits as one JSON document: the counts behind every share of the summary, and
// the whole distribution of each tally.
#include "listeners/hit_statistics.hpp"
#include "listeners/json_values.hpp"

namespace skada {

namespace {

void count(Output& out, std::uint64_t hits) { json::whole(out, WideInt(hits)); }

void figures(Output& out, const ValueCounts& values) {
  out.text("{\"distribution\":[");
  bool first = true;
  values.forEach([&](WideInt value, std::uint64_t hits) {
    out.text(first ? "[" : ",[");
    first = false;
    json::whole(out, value);
    out.text(",");
    count(out, hits);
    out.text("]");
  });
  out.text("],\"sum\":");
  json::whole(out, values.sum());
  out.text(",\"mean\":\"");
  printMean(out, values.sum(), values.count(), ".");
  out.text("\",\"median\":");
  json::whole(out, values.percentile(50));
  out.text(",\"p10\":");
  json::whole(out, values.percentile(10));
  out.text(",\"p90\":");
  json::whole(out, values.percentile(90));
  out.text(",\"max\":");
  json::whole(out, values.maximum());
  out.text("}");
}

}  // namespace

void HitStatistics::writeJson(Output& out, const HitAnswers& answers, std::uint32_t seed) const {
  out.text("{\"record\":\"odds\",\"version\":1,\"hits\":");
  count(out, hits_);
  out.text(",\"seed\":");
  out.number(seed);
  out.text(",\"answers\":");
  json::answers(out, answers);
  out.text(",\"subArea\":");
  if (locationRolled_) {
    out.text("null");
  } else {
    json::subArea(out, fixedSubArea_);
  }

  out.text(",\"tallies\":");
  if (trauma_.count() == 0) {
    out.text("null");
  } else {
    out.text("{\"trauma\":");
    figures(out, trauma_);
    out.text(",\"pain\":");
    figures(out, pain_);
    out.text(",\"bleedRate\":");
    figures(out, bleedRate_);
    out.text("}");
  }

  out.text(",\"boneChecks\":[");
  const char* separator = "";
  for (const BoneEvents* bone : bonesByBreaks()) {
    out.text(separator);
    separator = ",";
    out.text("{\"name\":");
    json::string(out, bone->label.substr(0, bone->label.size() - 2));  // without its ": "
    out.text(",\"checked\":");
    count(out, bone->checked.hits);
    out.text(",\"broken\":");
    count(out, bone->broke.hits);
    out.text("}");
  }

  out.text("],\"severed\":");
  if (severing_) {
    count(out, severedEvent_.hits);
  } else {
    out.text("null");
  }
  out.text(",\"thrown\":");
  count(out, thrown_.hits);
  out.text(",\"pushed\":");
  count(out, pushed_.hits);

  out.text(",\"subAreas\":");
  if (locationRolled_) {
    out.text("[");
    separator = "";
    forEachStruckSubArea([&](SubArea subArea, std::uint64_t hits) {
      out.text(separator);
      separator = ",";
      out.text("{\"subArea\":");
      json::subArea(out, subArea);
      out.text(",\"hits\":");
      count(out, hits);
      out.text("}");
    });
    out.text("]");
  } else {
    out.text("null");
  }

  // A line of the summary may stand for rows of several tables with the same text (the flesh
  // wound of a limb and of the chest) and for organs: each is listed by its identity.
  out.text(",\"wounds\":[");
  separator = "";
  for (std::size_t entry : woundsByHits()) {
    out.text(separator);
    separator = ",";
    out.text("{\"text\":");
    json::string(out, texts_[entry].shown);
    out.text(",\"hits\":");
    count(out, texts_[entry].cameUp.hits);
    out.text(",\"rows\":[");
    const char* inner = "";
    for (std::size_t index = 0; index < rowEntries_.size(); ++index) {
      if (rowEntries_[index] != entry) continue;
      out.text(inner);
      inner = ",";
      json::row(out, {.region = WoundRegion(index / kWoundRows), .row = int(index % kWoundRows) + 1});
    }
    out.text("],\"organs\":[");
    inner = "";
    for (std::size_t organ = 0; organ < organEntries_.size(); ++organ) {
      if (organEntries_[organ] != entry) continue;
      out.text(inner);
      inner = ",";
      out.number(WideInt(organ));
    }
    out.text("]}");
  }
  out.text("]}\n");
}

}  // namespace skada
