// The objects the JSON records share: the answers, a sub-area, a wound-table row, the struck
// sub-area with its damage, a tally, a knockback.
#pragma once

#include <cstdint>
#include <optional>

#include "listeners/json_writer.hpp"
#include "rules/hit_answers.hpp"
#include "rules/hit_report.hpp"
#include "rules/knockback.hpp"
#include "rules/sub_areas.hpp"
#include "rules/wound_data.hpp"

namespace skada::json {

// {"number":N,"name":"..."}, the name as the report prints it ("FEL!!!!!!!" outside 1 to 26).
void subArea(JsonWriter& json, SubArea subArea);
// {"region":"limb","row":3}
void row(JsonWriter& json, RowIdentity identity);

// "subArea":{...},"totalDamage":N,"reducedDamage":N: members of a hit's object.
void struckHit(JsonWriter& json, const StruckHit& hit);
// {"trauma":N,"pain":N,"bleedRate":N}
void tally(JsonWriter& json, const WoundTally& tally);
// {"kind":"thrown","metres":N}, "pushed" likewise, or null.
void knockback(JsonWriter& json, const Knockback& knockback);

// The answers of a hit as the program understood them; `damageDiceSum` (one hit only) is what
// the damage dice gave, null where none were rolled.
void answers(JsonWriter& json, const HitAnswers& answers);
void answers(JsonWriter& json, const HitAnswers& answers, std::optional<std::int64_t> damageDiceSum);

}  // namespace skada::json
