#include "location/hit_location.hpp"

#include <array>
#include <optional>

#include "consultation/dialogue.hpp"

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
constexpr std::array<TenFaces, 7> kSubAreas = {
    byFace({1, 1, 1, 1, 2, 2, 2, 2, 3, 3}),
    byFace({4, 4, 6, 6, 8, 10, 10, 10, 12, 12}),
    byFace({5, 5, 7, 7, 9, 11, 11, 11, 13, 13}),
    byFace({14, 14, 14, 14, 14, 14, 14, 14, 14, 14}),
    byFace({15, 15, 15, 15, 15, 15, 15, 15, 16, 16}),
    byFace({17, 17, 19, 19, 21, 21, 23, 23, 23, 25}),
    byFace({18, 18, 20, 20, 22, 22, 24, 24, 24, 26}),
};

constexpr bool subAreasBelongToTheirBodyArea() {
  // Head 1-3, left arm even 4-12, right arm odd 5-13, chest 14, belly 15-16, legs 17-26.
  for (std::size_t area = 0; area < kSubAreas.size(); ++area) {
    for (std::int32_t s : kSubAreas[area]) {
      bool ok = false;
      switch (area + 1) {
        case 1: ok = s >= 1 && s <= 3; break;
        case 2: ok = s >= 4 && s <= 12 && s % 2 == 0; break;
        case 3: ok = s >= 5 && s <= 13 && s % 2 == 1; break;
        case 4: ok = s == 14; break;
        case 5: ok = s == 15 || s == 16; break;
        case 6: ok = s >= 17 && s <= 25 && s % 2 == 1; break;
        case 7: ok = s >= 18 && s <= 26 && s % 2 == 0; break;
      }
      if (!ok) return false;
    }
  }
  return true;
}
static_assert(subAreasBelongToTheirBodyArea());

// The one sub-area of a body area whose table gives it on every face (the chest), or 0 where
// the table gives a choice and the sub-area draw decides.
constexpr std::array<SubArea, 7> kOnlySubArea = [] {
  std::array<SubArea, 7> only{};
  for (std::size_t area = 0; area < kSubAreas.size(); ++area) {
    only[area] = kSubAreas[area][0];
    for (std::int32_t s : kSubAreas[area]) {
      if (s != kSubAreas[area][0]) only[area] = 0;
    }
  }
  return only;
}();
static_assert(kOnlySubArea[3] == 14, "the chest is the one sub-area of its body area");

constexpr std::array<std::string_view, 7> kAreaMenu = {
    "1: Huvud \n", "2: Vänster arm \n", "3: Höger arm \n", "4: Bröstkorg \n",
    "5: Buk \n",   "6: Vänster ben \n", "7: Höger ben \n",
};

}  // namespace

BodyArea bodyAreaForDraw(std::int32_t damageType, int rollMode, int areaDraw) {
  if (rollMode < 0 || rollMode > 2) return areaDraw;
  if (damageType == 1 || damageType == 2) return kCutAndCrushAreas[std::size_t(rollMode)][std::size_t(areaDraw)];
  if (damageType == 3) return kStabAreas[std::size_t(rollMode)][std::size_t(areaDraw)];
  return areaDraw;  // no table for this damage type: the draw itself stands as the body area
}

SubArea subAreaForDraw(BodyArea bodyArea, int subAreaDraw) {
  if (bodyArea < 1 || bodyArea > 7) return subAreaDraw;  // no table: the draw itself
  return kSubAreas[std::size_t(bodyArea - 1)][std::size_t(subAreaDraw)];
}

std::optional<SubArea> onlySubAreaOf(BodyArea bodyArea) {
  if (bodyArea < 1 || bodyArea > 7 || kOnlySubArea[std::size_t(bodyArea - 1)] == 0) return std::nullopt;
  return kOnlySubArea[std::size_t(bodyArea - 1)];
}

SubArea drawHitLocation(Chance& chance, std::int32_t damageType, int rollMode, std::optional<BodyArea> typedArea) {
  chance.beginLocation();
  BodyArea bodyArea = typedArea ? *typedArea : bodyAreaForDraw(damageType, rollMode, chance.areaDraw());
  if (std::optional<SubArea> only = onlySubAreaOf(bodyArea)) return *only;
  return subAreaForDraw(bodyArea, chance.subAreaDraw());
}

std::optional<BodyArea> askBodyArea(Dialogue& dialogue, bool askArea) {
  dialogue.console().clearScreen();
  if (!askArea) return std::nullopt;
  return dialogue.ask(kAreaMenu);
}

}  // namespace skada
