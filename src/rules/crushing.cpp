// Crushing ("Krossskada"): its base tally (no bleeding), wound tables and bone-break checks.
// Where the edge and the point roll U dice for a bone, the blunt blow rolls one die more.
#include "rules/damage_types.hpp"
#include "rules/shared_texts.hpp"

namespace skada {

namespace {

using namespace texts;

// Five tables share this text (face, skull, neck, limb and chest), each with units(0, 3, 0), so
// new wording here shows in all five.
constexpr std::string_view kSeverePain = "Stark smärta. \n";
// Closes six of the seven tables on their highest faces, with units(0, 1, 1); the face table has
// kFaceBleeding there instead, so the two cannot be merged without changing a text.
constexpr std::string_view kBleeding = "Blödning.\n";
constexpr std::string_view kFaceBleeding = "Blödning\n";  // the face's own, without a full stop
constexpr std::string_view kBrokenCheekbone =
    "Brutet kindben: Rollpersonens ansikte blir deformerat efter läkningen \n";
constexpr std::string_view kCrushedSkull = "Krossad skalle. Skallbenet sprucket";  // no line break
// Used for the neck and the chest. The belly and the groin give the same units(0, 0, 3) with the
// shared kInternalBleedingSurgeryOnly, so a change of wording here does not reach them.
constexpr std::string_view kInternalBleedingNoStop = "Inre blödning. Går inte att stoppa utan kirurgi.\n";
constexpr std::string_view kWinded = "Tappar andan.\n";

// The cutting data has checks of the same names with other dice and texts; the unnamed namespaces
// keep the two sets apart. With extraDice 1 against 0 there, a base of 4 dice becomes 5 here and
// stays 4 for a cut.
constexpr BoneCheck kNeckVertebrae{
    .label = "Nackkotor: ",
    .extraDice = 1,
    .oneFewerOnLegs = false,
    .brokenTexts = {"Nackkotan bruten... =)\n"},
    .holdsText = "Nackkotan klarar sig från att bli bruten.\n",
};
// One limb table serves arms and legs, so this flag makes the difference between them. On a leg
// the die taken off cancels the extra one: a base of 4 dice gives 5 on an arm and 4 on a leg.
constexpr BoneCheck kLongBone{
    .label = "Benpipa: ",
    .extraDice = 1,
    .oneFewerOnLegs = true,
    .brokenTexts = {"Benpipan bruten... =)\n"},
    .holdsText = "Benpipan klarar sig från att bli bruten.\n",
};
// No extra die, yet still one more than the cutting spine check, which has -1. Both the chest and
// the belly table point here, so a change affects both.
constexpr BoneCheck kSpine{
    .label = "Ryggrad: ",
    .extraDice = 0,
    .oneFewerOnLegs = false,
    .brokenTexts = {"Ryggraden bruten... =)\n"},
    .holdsText = "Ryggraden klarar sig från att bli bruten.\n",
};
constexpr BoneCheck kBreastbone{
    .label = "Bröstben: ",
    .extraDice = 0,
    .oneFewerOnLegs = false,
    .brokenTexts = {"Bröstbenet bruten... =)\n"},
    .holdsText = "Bröstbenet klarar sig från att bli bruten.\n",
};
// One die more than the breastbone and the spine get in the same chest table, so the rib gives way
// more easily.
constexpr BoneCheck kRib{
    .label = "Revben: ",
    .extraDice = 1,
    .oneFewerOnLegs = false,
    .brokenTexts = {"Revbenet bruten... =)\n"},
    .holdsText = "Revbenet klarar sig från att bli bruten.\n",
};

}  // namespace

// Defined outside the unnamed namespace so that it is the object damage_types.hpp declares extern;
// without that earlier declaration a constexpr variable would stay local to its file. Amounts
// stand in the order trauma, pain, bleeding. In each table the rows cover faces 1 to 10 without a
// gap, gravest results mostly first, so a smaller wound die strikes harder: on the skull, brain
// damage takes 2 faces of 10 with a T10 but 2 of 6 with a T6. A face above 10 finds no row and
// does nothing. Severing is left unset, as crushing does not sever.
constexpr DamageTypeWounds kCrushingWounds{
    .base = bySubArea<UnitAmounts>({
        {{1}, units(2, 5, 0)},
        {{2, 3}, units(2, 3, 0)},
        {{4, 5, 8, 9, 12, 13}, units(2, 2, 0)},
        {{6, 7, 10, 11}, units(1, 1, 0)},
        {{14}, units(2, 1, 0)},
        {{15, 16}, units(1, 2, 0)},
        {{17, 18, 21, 22, 25, 26}, units(2, 2, 0)},
        {{19, 20, 23, 24}, units(1, 1, 0)},
    }),
    .tables = byRegion({
        {WoundRegion::face, woundTable({
            {1, 1, says(joined<kBrainDamage, kMaySurvive>, units(10, 0, 1))},
            {2, 2, says(kEye, units(0, 5, 2))},
            {3, 3, says(kEar, units(0, 5, 2))},
            {4, 4, says(kNose, units(0, 2, 2))},
            {5, 5, says(kForehead, units(1, 3, 0))},
            {6, 6, countsTeeth(kJaw, kTeethFallOut, units(0, 3, 1))},
            {7, 7, says(kSeverePain, units(0, 3, 0))},
            {8, 8, says(kBrokenCheekbone, units(1, 1, 0))},
            {9, 10, says(kFaceBleeding, units(0, 1, 1))},
        })},
        {WoundRegion::skull, woundTable({
            {1, 2, says(joined<kBrainDamage, kMaySurvive>, units(20, 0, 1))},
            {3, 5, says(kCrushedSkull, units(3, 2, 0))},
            {6, 6, says(kEar, units(0, 5, 2))},
            {7, 8, says(kSeverePain, units(0, 3, 0))},
            {9, 10, says(kBleeding, units(0, 1, 1))},
        })},
        {WoundRegion::neck, woundTable({
            {1, 3, says(kThroat, units(5, 0, 0))},
            {4, 4, says(kSeverePain, units(0, 3, 0))},
            {5, 6, checks(kNeckVertebrae, units(1, 2, 0))},
            {7, 8, says(kInternalBleedingNoStop, units(0, 0, 3))},
            {9, 10, says(kBleeding, units(0, 1, 1))},
        })},
        {WoundRegion::limb, woundTable({
            {1, 2, checks(kLongBone, units(1, 2, 0))},
            {3, 4, says(kSeverePain, units(0, 3, 0))},
            {5, 8, says(kFleshWound, units(1, 1, 1))},
            {9, 10, says(kBleeding, units(0, 1, 1))},
        })},
        {WoundRegion::chest, woundTable({
            {1, 1, checks(kSpine, units(10, 5, 0))},
            {2, 3, checks(kBreastbone, units(3, 3, 0))},
            {4, 4, says(kInternalBleedingNoStop, units(0, 0, 3))},
            {5, 5, says(kSeverePain, units(0, 3, 0))},
            {6, 7, checks(kRib, units(1, 1, 0))},
            {8, 8, says(kFleshWound, units(1, 1, 1))},
            {9, 10, says(kBleeding, units(0, 1, 1))},
        })},
        {WoundRegion::belly, woundTable({
            {1, 2, organ()},
            {3, 3, checks(kSpine, units(10, 5, 0))},
            {4, 4, says(kWinded, units(1, 2, 0))},
            {5, 6, says(kInternalBleedingSurgeryOnly, units(0, 0, 3))},
            {7, 9, says(kFleshWound, units(1, 1, 1))},
            {10, 10, says(kBleeding, units(0, 1, 1))},
        })},
        {WoundRegion::groin, woundTable({
            {1, 4, says(kGenitals, units(1, 3, 2))},
            {5, 6, says(kInternalBleedingSurgeryOnly, units(0, 0, 3))},
            {7, 9, says(kFleshWound, units(1, 1, 1))},
            {10, 10, says(kBleeding, units(0, 1, 1))},
        })},
    }),
};
// Stops the build when an amount exceeds the bound, a bone label lacks its colon or left and right
// differ. It also fails if severing rules are added here while the crushing row of kDamageTypes
// leaves severs false.
static_assert(wellFormed(kCrushingWounds));

}  // namespace skada
