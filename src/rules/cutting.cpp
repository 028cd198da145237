// Cutting ("Huggskada"): its base tally, wound tables, bone-break checks and severing rules.
#include "rules/damage_types.hpp"
#include "rules/shared_texts.hpp"

namespace skada {

namespace {

using namespace texts;

// The mildest result, closing all seven tables on their highest faces; it costs one unit of pain,
// or two on the skull.
constexpr std::string_view kLongCut = "Långt sår: Kraftigt ärr.\n";

// A broken bone also traps the weapon, so each cutting check lists three texts where crushing has
// one: the break, then the two shared ones about getting the weapon loose.
constexpr BoneCheck kNeckVertebrae{
    .label = "Nackkotor: ",
    .extraDice = 0,
    .oneFewerOnLegs = false,
    .brokenTexts = {"Nackkotan bruten... Vapnet har fastnat.\n", kFreeTheWeapon, kPullingHurts},
    .holdsText = "Nackkotan klarar sig från att brytas.\n",
};
// With no extra die to make up for it, a leg rolls one below the base: 4 dice on an arm, 3 on a
// leg.
constexpr BoneCheck kLongBone{
    .label = "Benpipa: ",
    .extraDice = 0,
    .oneFewerOnLegs = true,
    .brokenTexts = {"Benpipan bruten... Vapnet har fastnat.\n", kFreeTheWeapon, kPullingHurts},
    .holdsText = "Benpipan klarar sig från att brytas.\n",
};
// The only negative extraDice of the cutting checks. A base of 1 die leaves 0, and openDice gives
// a total of 0 for no dice, as it does for a count below 0. The chest and the belly share this
// check.
constexpr BoneCheck kSpine{
    .label = "Ryggrad: ",
    .extraDice = -1,
    .oneFewerOnLegs = false,
    .brokenTexts = {"Ryggraden bruten... Vapnet har fastnat.\n", kFreeTheWeapon, kPullingHurts},
    .holdsText = "Ryggraden klarar sig från att brytas.\n",
};
// Read by faces 6 and 7 of the chest table; its two dice settings equal those of the neck check,
// and only the texts differ.
constexpr BoneCheck kRib{
    .label = "Revben: ",
    .extraDice = 0,
    .oneFewerOnLegs = false,
    .brokenTexts = {"Revbenet brutet... Vapnet har fastnat.\n", kFreeTheWeapon, kPullingHurts},
    .holdsText = "Revbenet klarar sig från att brytas.\n",
};

// The severing check of each sub-area: diceReduction comes off the dice, and the rest is what a
// severed part costs. With 3 dice before the reduction, sub-area 3 rolls all 3, sub-area 15 rolls
// 1 and sub-area 14 none. The rows name each sub-area from 1 to 26 once, and twins such as 4 and 5
// share a row, so the two sides of the body stay alike. It has static storage, so kCuttingWounds
// can hold its address, and it must be defined before that object.
constexpr SeverRules kSevering = bySubArea<SeverRule>({
    {{1}, {.diceReduction = 2, .trauma = 500, .pain = 10, .bleedRate = 10}},
    {{2}, {.diceReduction = 3, .trauma = 500, .pain = 10, .bleedRate = 10}},
    {{3}, {.diceReduction = 0, .trauma = 500, .pain = 10, .bleedRate = 50}},
    {{4, 5}, {.diceReduction = 1, .trauma = 20, .pain = 20, .bleedRate = 20}},
    {{6, 7, 8, 9, 10, 11}, {.diceReduction = 0, .trauma = 10, .pain = 10, .bleedRate = 10}},
    {{12, 13}, {.diceReduction = 0, .trauma = 5, .pain = 5, .bleedRate = 5}},
    {{14}, {.diceReduction = 3, .trauma = 200, .pain = 10, .bleedRate = 50}},
    {{15}, {.diceReduction = 2, .trauma = 200, .pain = 10, .bleedRate = 50}},
    {{16}, {.diceReduction = 1, .trauma = 20, .pain = 30, .bleedRate = 20}},
    {{17, 18, 19, 20}, {.diceReduction = 1, .trauma = 20, .pain = 20, .bleedRate = 20}},
    {{21, 22, 23, 24}, {.diceReduction = 0, .trauma = 10, .pain = 10, .bleedRate = 10}},
    {{25, 26}, {.diceReduction = 0, .trauma = 5, .pain = 5, .bleedRate = 5}},
});

}  // namespace

// Unlike crushing, nearly every sub-area bleeds from the base tally alone; only 16 has 0 there.
// Three kinds of row carry no plain text with fixed amounts: organ() leaves the result to a
// further draw of 0 to 9, checks() rolls open-ended dice against the defender's strength, and
// bleedsTwiceTheDamage() is given a text but no units. Moving a face between rows therefore also
// changes which further dice a hit asks for. The severing pointer has to be set, because the
// cutting row of kDamageTypes has severs true.
constexpr DamageTypeWounds kCuttingWounds{
    .base = bySubArea<UnitAmounts>({
        {{1}, units(2, 5, 1)},
        {{2, 3}, units(2, 3, 1)},
        {{4, 5}, units(1, 2, 1)},
        {{6, 7}, units(1, 1, 1)},
        {{8, 9}, units(1, 2, 1)},
        {{10, 11}, units(1, 1, 1)},
        {{12, 13}, units(1, 2, 1)},
        {{14}, units(2, 1, 1)},
        {{15}, units(2, 2, 2)},
        {{16}, units(1, 2, 0)},
        {{17, 18}, units(1, 2, 1)},
        {{19, 20}, units(1, 1, 1)},
        {{21, 22}, units(1, 2, 1)},
        {{23, 24}, units(1, 1, 1)},
        {{25, 26}, units(1, 2, 1)},
    }),
    .tables = byRegion({
        {WoundRegion::face, woundTable({
            {1, 1, says(joined<kBrainDamage, kMaySurvive>, units(10, 0, 0))},
            {2, 2, says(kEye, units(0, 5, 2))},
            {3, 3, says(kEar, units(0, 2, 3))},
            {4, 4, says(kNose, units(0, 0, 3))},
            {5, 5, says(kForehead, units(0, 3, 0))},
            {6, 6, countsTeeth(kJaw, kTeethFallOut, units(0, 3, 0))},
            {7, 7, says(kHeavyBleeding, units(0, 0, 5))},
            {8, 8, says(kCheekWound, units(1, 1, 0))},
            {9, 10, says(kLongCut, units(0, 1, 0))},
        })},
        {WoundRegion::skull, woundTable({
            {1, 2, says(joined<kBrainDamage, kMaySurvive>, units(20, 0, 0))},
            {3, 4, says(kHeavyBleeding, units(0, 0, 5))},
            {5, 5, says(kEar, units(0, 2, 3))},
            {6, 8, says(kCrackedSkull, units(1, 2, 0))},
            {9, 10, says(kLongCut, units(0, 2, 0))},
        })},
        {WoundRegion::neck, woundTable({
            {1, 2, says(kThroat, units(5, 0, 0))},
            {3, 5, says(kArterialBleeding, units(5, 0, 20))},
            {6, 7, checks(kNeckVertebrae, units(0, 2, 0))},
            {8, 8, says(kOpenWound, units(1, 2, 0))},
            {9, 10, says(kLongCut, units(0, 1, 0))},
        })},
        {WoundRegion::limb, woundTable({
            {1, 1, says(kArterialBleeding, units(0, 0, 10))},
            {2, 4, checks(kLongBone, units(1, 1, 0))},
            {5, 7, says(kFleshWound, units(1, 1, 0))},
            {8, 10, says(kLongCut, units(0, 1, 0))},
        })},
        {WoundRegion::chest, woundTable({
            {1, 1, says(kHeart, units(5, 0, 50))},
            {2, 3, says(kLung, units(3, 5, 5))},
            {4, 4, says(kArterialBleeding, units(0, 0, 20))},
            {5, 5, checks(kSpine, units(5, 5, 0))},
            {6, 7, checks(kRib, units(1, 1, 0))},
            {8, 8, says(kFleshWound, units(1, 1, 0))},
            {9, 10, says(kLongCut, units(0, 1, 0))},
        })},
        {WoundRegion::belly, woundTable({
            {1, 3, organ()},
            {4, 4, checks(kSpine, units(5, 5, 0))},
            {5, 5, says(kArterialBleeding, units(0, 0, 20))},
            {6, 6, says(kInternalBleedingSurgeryOnly, units(0, 0, 2))},
            {7, 8, says(kFleshWound, units(1, 1, 0))},
            {9, 10, says(kLongCut, units(0, 1, 0))},
        })},
        {WoundRegion::groin, woundTable({
            {1, 3, says(kGenitals, units(1, 3, 2))},
            {4, 5, bleedsTwiceTheDamage(kGushingBleeding)},
            {6, 8, says(kFleshWound, units(1, 1, 0))},
            {9, 10, says(kLongCut, units(0, 1, 0))},
        })},
    }),
    .severing = &kSevering,
};
// Finds the type by comparing addresses with the wounds pointers of kDamageTypes, so this object
// needs its row there; without one the search ends in badTableShape. Dropping .severing above, or
// clearing severs in that row, fails here at build time instead of during a hit.
static_assert(wellFormed(kCuttingWounds));

}  // namespace skada
