#include "rules/hit_location.hpp"

#include <array>
#include <optional>

#include "rules/damage_types.hpp"
#include "rules/drawn_chance.hpp"

namespace skada {

namespace {

// A ten-sided table: entry i is the result of draw i, so entry 0 is the face read as a ten.
using TenFaces = std::array<std::int32_t, 10>;

// Reads a table written from face 1 to face 10 into draw order.
constexpr TenFaces byFace(std::array<std::int32_t, 10> faceOneToTen) {
  TenFaces byDraw{};
  for (std::size_t face = 1; face <= 10; ++face) byDraw[face % 10] = faceOneToTen[face - 1];
  return byDraw;
}

// Area tables by damage-type group and roll mode (normal, high, low); faces 1 to 10.
constexpr std::array<TenFaces, 3> kCutAndCrushAreas = {
    byFace({1, 1, 2, 2, 3, 3, 4, 5, 6, 7}),
    byFace({1, 1, 1, 2, 2, 2, 3, 3, 3, 4}),
    byFace({5, 5, 6, 6, 6, 6, 7, 7, 7, 7}),
};
constexpr std::array<TenFaces, 3> kStabAreas = {
    byFace({1, 2, 3, 4, 4, 5, 6, 6, 7, 7}),
    byFace({1, 1, 2, 2, 3, 3, 4, 4, 4, 5}),
    byFace({2, 3, 4, 5, 6, 6, 6, 7, 7, 7}),
};

// Sub-area tables by body area 1 to 7; faces 1 to 10.
constexpr std::array<TenFaces, 7> kSubAreaTables = {
    byFace({1, 1, 1, 1, 2, 2, 2, 2, 3, 3}),
    byFace({4, 4, 6, 6, 8, 10, 10, 10, 12, 12}),
    byFace({5, 5, 7, 7, 9, 11, 11, 11, 13, 13}),
    byFace({14, 14, 14, 14, 14, 14, 14, 14, 14, 14}),
    byFace({15, 15, 15, 15, 15, 15, 15, 15, 16, 16}),
    byFace({17, 17, 19, 19, 21, 21, 23, 23, 23, 25}),
    byFace({18, 18, 20, 20, 22, 22, 24, 24, 24, 26}),
};

// Every face of a body area's table gives one of its own sub-areas, and the two sides of the body
// give twins on the same faces.
constexpr bool subAreasBelongToTheirBodyArea() {
  for (std::size_t area = 0; area < kSubAreaTables.size(); ++area) {
    for (std::size_t face = 0; face < 10; ++face) {
      const SubArea s = kSubAreaTables[area][face];
      if (bodyAreaOf(s) != BodyArea(area + 1)) return false;
      const BodyArea twinArea = bodyAreaOf(twinOf(s));
      if (kSubAreaTables[std::size_t(twinArea - 1)][face] != twinOf(s)) return false;
    }
  }
  return true;
}
static_assert(subAreasBelongToTheirBodyArea());

// The one sub-area of a body area whose table gives it on every face (the chest), or 0 where
// the table gives a choice and the sub-area draw decides.
constexpr std::array<SubArea, 7> kOnlySubArea = [] {
  std::array<SubArea, 7> only{};
  for (std::size_t area = 0; area < kSubAreaTables.size(); ++area) {
    only[area] = kSubAreaTables[area][0];
    for (std::int32_t s : kSubAreaTables[area]) {
      if (s != kSubAreaTables[area][0]) only[area] = 0;
    }
  }
  return only;
}();
static_assert(kOnlySubArea[body::kChest - 1] == 14, "the chest is the one sub-area of its body area");

}  // namespace

BodyArea bodyAreaForDraw(std::int32_t damageType, int rollMode, int areaDraw) {
  const DamageType* type = damageTypeNumbered(damageType);
  // A roll mode or a damage type without a table: the draw itself stands as the body area.
  if (rollMode < 0 || rollMode > 2 || type == nullptr) return areaDraw;
  const std::array<TenFaces, 3>& tables = type->areaTables == AreaTables::stab ? kStabAreas : kCutAndCrushAreas;
  return tables[std::size_t(rollMode)][std::size_t(areaDraw)];
}

SubArea subAreaForDraw(BodyArea bodyArea, int subAreaDraw) {
  if (!isBodyArea(bodyArea)) return subAreaDraw;  // no table: the draw itself
  return kSubAreaTables[std::size_t(bodyArea - 1)][std::size_t(subAreaDraw)];
}

std::optional<SubArea> onlySubAreaOf(BodyArea bodyArea) {
  if (!isBodyArea(bodyArea) || kOnlySubArea[std::size_t(bodyArea - 1)] == 0) return std::nullopt;
  return kOnlySubArea[std::size_t(bodyArea - 1)];
}

namespace {

// The roll with its draws from `Source`: the seam, or the generator known to be one.
template <typename Source>
HitLocation drawFrom(Source& chance, std::int32_t damageType, int rollMode, std::optional<BodyArea> typedArea) {
  chance.beginLocation();
  HitLocation location;
  BodyArea bodyArea = 0;
  if (typedArea) {
    bodyArea = *typedArea;
  } else {
    location.areaDraw = chance.areaDraw();
    bodyArea = bodyAreaForDraw(damageType, rollMode, *location.areaDraw);
  }
  if (std::optional<SubArea> only = onlySubAreaOf(bodyArea)) {
    location.subArea = *only;
    return location;
  }
  location.subAreaDraw = chance.subAreaDraw();
  location.subArea = subAreaForDraw(bodyArea, *location.subAreaDraw);
  return location;
}

}  // namespace

HitLocation drawHitLocation(Chance& chance, std::int32_t damageType, int rollMode, std::optional<BodyArea> typedArea) {
  return drawFrom(chance, damageType, rollMode, typedArea);
}

HitLocation drawHitLocation(DrawnChance& chance, std::int32_t damageType, int rollMode,
                            std::optional<BodyArea> typedArea) {
  return drawFrom(chance, damageType, rollMode, typedArea);
}

}  // namespace skada
