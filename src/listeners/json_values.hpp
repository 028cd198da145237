// The pieces every JSON record of the project is written with: whole numbers that no reader
// holding numbers as doubles can get wrong, texts escaped by a well-kept JSON library, and the
// objects the records share (the answers, a sub-area, a wound-table row, the struck sub-area with
// its damage, a tally, a knockback).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/output.hpp"
#include "rules/hit_answers.hpp"
#include "rules/hit_report.hpp"
#include "rules/knockback.hpp"
#include "rules/sub_areas.hpp"
#include "rules/wound_data.hpp"

namespace skada::json {

// Within -2^53 to 2^53 a JSON number; beyond it, where a double loses digits, a JSON string of
// its decimal digits.
void whole(Output& out, WideInt value);
// A whole number, or null.
void wholeOrNull(Output& out, std::optional<WideInt> value);

// `text` as a JSON string, quoted and escaped.
std::string quoted(std::string_view text);
inline void string(Output& out, std::string_view text) { out.text(quoted(text)); }

// {"number":N,"name":"..."}, the name as the report prints it ("FEL!!!!!!!" outside 1 to 26).
void subArea(Output& out, SubArea subArea);
// {"region":"limb","row":3}
void row(Output& out, RowIdentity identity);

// ,"subArea":{...},"totalDamage":N,"reducedDamage":N: members of a hit's object.
void struckHit(Output& out, const StruckHit& hit);
// {"trauma":N,"pain":N,"bleedRate":N}
void tally(Output& out, const WoundTally& tally);
// {"kind":"thrown","metres":N}, "pushed" likewise, or null.
void knockback(Output& out, const Knockback& knockback);

// The answers of a hit as the program understood them; `damageDiceSum` (one hit only) is what
// the damage dice gave, null where none were rolled.
void answers(Output& out, const HitAnswers& answers);
void answers(Output& out, const HitAnswers& answers, std::optional<std::int64_t> damageDiceSum);

}  // namespace skada::json
