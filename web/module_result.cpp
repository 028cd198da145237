// The result's accessors for JavaScript and the conventions it reads them by.
#include "module_result.hpp"

#include <emscripten/emscripten.h>

#include <memory>

#include "console/output.hpp"
#include "listeners/json_writer.hpp"
#include "platform/data_folder.hpp"

namespace skada {
namespace {

// Holds when row i names the status of value i. The loop alone would also accept a table whose
// last rows were dropped, which is why the last row is compared with the last status too.
constexpr bool namesInOrder() {
  for (std::size_t i = 0; i < kModuleStatusNames.size(); ++i) {
    if (kModuleStatusNames[i].status != ModuleStatus(i)) return false;
  }
  return kModuleStatusNames.back().status == ModuleStatus::linkedElsewhere;
}
static_assert(namesInOrder(), "kModuleStatusNames holds each status once, in order");

}  // namespace

// No default case, so that a compiler that warns about unhandled enumerators points here when
// StoreStatus gains one.
ModuleStatus moduleStatusOf(StoreStatus status) {
  switch (status) {
    case StoreStatus::ok: return ModuleStatus::done;
    case StoreStatus::notAFight: return ModuleStatus::notAFight;
    case StoreStatus::newerVersion: return ModuleStatus::newerVersion;
    case StoreStatus::cannotWrite: return ModuleStatus::cannotWrite;
    case StoreStatus::failed: return ModuleStatus::failed;
    case StoreStatus::damaged: return ModuleStatus::damaged;
    case StoreStatus::missing: return ModuleStatus::missing;
    case StoreStatus::linked: return ModuleStatus::linked;
    case StoreStatus::replaced: return ModuleStatus::replaced;
    case StoreStatus::forbidden: return ModuleStatus::forbidden;
    case StoreStatus::nameTooLong: return ModuleStatus::nameTooLong;
    case StoreStatus::gone: return ModuleStatus::noCombatant;
  }
  // Reached only by a value outside the cases above, which then counts as a failure.
  return ModuleStatus::failed;
}

ModuleStatus moduleStatusOf(SharedFileFault fault) {
  switch (fault) {
    case SharedFileFault::besideIt: return ModuleStatus::openElsewhere;
    case SharedFileFault::changed: return ModuleStatus::changedElsewhere;
    case SharedFileFault::removed: return ModuleStatus::removedElsewhere;
    case SharedFileFault::linked: return ModuleStatus::linkedElsewhere;
  }
  return ModuleStatus::changedElsewhere;
}

// Searches moduleStatusOf backwards, so the pairs are written down once; a new fault must join
// this list to be found. `fault` is set only on true. ModuleStatus::linkedElsewhere gives
// SharedFileFault::linked, while the store's ModuleStatus::linked gives false.
bool sharedFileFaultOf(ModuleStatus status, SharedFileFault& fault) {
  for (SharedFileFault f : {SharedFileFault::besideIt, SharedFileFault::changed, SharedFileFault::removed,
                            SharedFileFault::linked}) {
    if (moduleStatusOf(f) == status) {
      fault = f;
      return true;
    }
  }
  return false;
}

}  // namespace skada

using namespace skada;

extern "C" {

// The conventions as one JSON document: each status's number by its name and the refusal kind
// of those the package throws, each text's slot by its name, and the name a fight's file has
// where none is given (the console's).
EMSCRIPTEN_KEEPALIVE ModuleResult* skada_conventions() {
  auto result = std::make_unique<ModuleResult>();
  StringSink sink;
  {
    // The Output lives in a block of its own: nothing here flushes it, so it has to end before
    // sink.text is taken below.
    const auto out = std::make_unique<Output>(sink);
    JsonWriter json(*out);
    json.beginObject().key("statuses").beginObject();
    // The number is the enumerator's value, so answersLeft is written as 3 and a reordered enum
    // reaches JavaScript without a change there.
    for (const ModuleStatusName& row : kModuleStatusNames) json.key(row.name).whole(int(row.status));
    json.end().key("refusals").beginObject();
    for (const ModuleStatusName& row : kModuleStatusNames) {
      // Statuses with no refusal kind are left out. A kind can differ from its status's name and
      // be shared: linked and linkedElsewhere both give "linked".
      if (!row.refusal.empty()) json.key(row.name).text(row.refusal);
    }
    json.end().key("texts").beginObject();
    // Position alone ties a name to its slot, so the names must keep the order of ModuleText:
    // typedTranscript is 2 in both.
    for (std::size_t i = 0; i < kModuleTextNames.size(); ++i) json.key(kModuleTextNames[i]).whole(int(i));
    json.end().key("fightFileName").text(kFightFileName);
    json.end();
  }
  result->text(ModuleText::text) = std::move(sink.text);
  return result.release();
}

// What a call left: its status, its texts (by ModuleText) from byte `from` on, and its numbers.
EMSCRIPTEN_KEEPALIVE int skada_status(const ModuleResult* result) { return int(result->status); }
// Points into the result's own string, so it is good only until skada_result_end. `from` counts
// bytes, and skada_text_size less `from` are left to read.
EMSCRIPTEN_KEEPALIVE const char* skada_text(const ModuleResult* result, int which, std::size_t from) {
  return result->texts[std::size_t(which)].data() + from;
}
EMSCRIPTEN_KEEPALIVE std::size_t skada_text_size(const ModuleResult* result, int which) {
  return result->texts[std::size_t(which)].size();
}
EMSCRIPTEN_KEEPALIVE std::size_t skada_report_at(const ModuleResult* result) { return result->reportAt; }
// Stays 0 without own dice. Each roll typed before the report moves it on by its line: a 7 adds
// two bytes, so 100 becomes 102.
EMSCRIPTEN_KEEPALIVE std::size_t skada_typed_report_at(const ModuleResult* result) { return result->typedReportAt; }
EMSCRIPTEN_KEEPALIVE std::int32_t skada_sub_area(const ModuleResult* result) { return result->location.subArea; }
// -1 stands for no draw, as skada_resolve reads it when the location is handed back.
EMSCRIPTEN_KEEPALIVE int skada_area_draw(const ModuleResult* result) { return result->location.areaDraw.value_or(-1); }
EMSCRIPTEN_KEEPALIVE int skada_sub_area_draw(const ModuleResult* result) {
  return result->location.subAreaDraw.value_or(-1);
}
EMSCRIPTEN_KEEPALIVE std::uint32_t skada_next_seed(const ModuleResult* result) { return result->nextSeed; }
EMSCRIPTEN_KEEPALIVE std::uint32_t skada_roll_count(const ModuleResult* result) {
  return std::uint32_t(result->rolls.size());
}
// A double reaches JavaScript as a plain number, exact up to 2^53.
EMSCRIPTEN_KEEPALIVE double skada_roll(const ModuleResult* result, std::uint32_t which) {
  return double(result->rolls[which]);
}
EMSCRIPTEN_KEEPALIVE double skada_number(const ModuleResult* result) { return double(result->number); }
EMSCRIPTEN_KEEPALIVE int skada_existed(const ModuleResult* result) { return result->existed ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE ModuleFight* skada_fight_of(const ModuleResult* result) { return result->fight; }
// Frees the texts and rolls but not the fight, which the result only points to. Null is harmless.
EMSCRIPTEN_KEEPALIVE void skada_result_end(ModuleResult* result) { delete result; }

}  // extern "C"
