// The 26 sub-areas of the body a blow can land on: their names as the game master reads them, the
// body area each belongs to, and the left/right twin of each limb's sub-area.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace skada {

using SubArea = std::int32_t;   // 1 to 26; any other number is carried along and named as an error
using BodyArea = std::int32_t;  // 1 Huvud to 7 Höger ben

inline constexpr SubArea kFirstSubArea = 1;
inline constexpr SubArea kLastSubArea = 26;

constexpr bool isSubArea(std::int64_t subArea) { return subArea >= kFirstSubArea && subArea <= kLastSubArea; }

namespace body {
inline constexpr BodyArea kHead = 1, kLeftArm = 2, kRightArm = 3, kChest = 4, kBelly = 5, kLeftLeg = 6,
                          kRightLeg = 7;
inline constexpr BodyArea kFirst = kHead, kLast = kRightLeg;
}  // namespace body

// How many body areas there are: one stored armour for each, the head first.
inline constexpr std::size_t kBodyAreas = std::size_t(body::kLast);

constexpr bool isBodyArea(std::int64_t bodyArea) { return bodyArea >= body::kFirst && bodyArea <= body::kLast; }

// The body areas as the area menu names them; "" for any other number.
constexpr std::string_view bodyAreaName(BodyArea bodyArea) {
  constexpr std::array<std::string_view, kBodyAreas> kNames = {"Huvud", "Vänster arm", "Höger arm", "Bröstkorg",
                                                                "Buk",   "Vänster ben", "Höger ben"};
  return isBodyArea(bodyArea) ? kNames[std::size_t(bodyArea - 1)] : std::string_view();
}

struct SubAreaEntry {
  std::string_view name;
  BodyArea bodyArea = 0;
};

// Indexed by sub-area number; limbs run from the trunk outward, left before right.
inline constexpr std::array<SubAreaEntry, kLastSubArea + 1> kSubAreas = {{
    {},
    {"Ansikte", body::kHead},
    {"Skalle", body::kHead},
    {"Hals", body::kHead},
    {"Vänster skuldra", body::kLeftArm},
    {"Höger skuldra", body::kRightArm},
    {"Vänster överarm", body::kLeftArm},
    {"Höger överarm", body::kRightArm},
    {"Vänster armbåge", body::kLeftArm},
    {"Höger armbåge", body::kRightArm},
    {"Vänster underarm", body::kLeftArm},
    {"Höger underarm", body::kRightArm},
    {"Vänster hand", body::kLeftArm},
    {"Höger hand", body::kRightArm},
    {"Bröstkorg", body::kChest},
    {"Mage", body::kBelly},
    {"Underliv", body::kBelly},
    {"Vänster höft", body::kLeftLeg},
    {"Höger höft", body::kRightLeg},
    {"Vänster lår", body::kLeftLeg},
    {"Höger lår", body::kRightLeg},
    {"Vänster knä", body::kLeftLeg},
    {"Höger knä", body::kRightLeg},
    {"Vänster vad", body::kLeftLeg},
    {"Höger vad", body::kRightLeg},
    {"Vänster fot", body::kLeftLeg},
    {"Höger fot", body::kRightLeg},
}};

// The body area of a sub-area; 0 for a number outside 1 to 26.
constexpr BodyArea bodyAreaOf(SubArea subArea) {
  return isSubArea(subArea) ? kSubAreas[std::size_t(subArea)].bodyArea : 0;
}

constexpr bool isLeg(SubArea subArea) {
  const BodyArea area = bodyAreaOf(subArea);
  return area == body::kLeftLeg || area == body::kRightLeg;
}

// The same part on the other side ("Vänster lår" for "Höger lår"), found by name; the sub-area
// itself where it has none (the head, the chest, the belly).
constexpr SubArea twinOf(SubArea subArea) {
  constexpr std::string_view kLeft = "Vänster ", kRight = "Höger ";
  const std::string_view name = kSubAreas[std::size_t(subArea)].name;
  std::string_view part, other;
  if (name.starts_with(kLeft)) part = name.substr(kLeft.size()), other = kRight;
  else if (name.starts_with(kRight)) part = name.substr(kRight.size()), other = kLeft;
  else return subArea;
  for (SubArea s = kFirstSubArea; s <= kLastSubArea; ++s) {
    const std::string_view candidate = kSubAreas[std::size_t(s)].name;
    if (candidate.starts_with(other) && candidate.substr(other.size()) == part) return s;
  }
  return 0;  // a side without its twin: the check below fails
}

constexpr bool everySubAreaNamedWithItsTwin() {
  for (SubArea s = kFirstSubArea; s <= kLastSubArea; ++s) {
    if (kSubAreas[std::size_t(s)].name.empty() || !isBodyArea(kSubAreas[std::size_t(s)].bodyArea)) return false;
    if (twinOf(s) == 0 || twinOf(twinOf(s)) != s) return false;
    if (twinOf(s) != s && bodyAreaOf(twinOf(s)) == bodyAreaOf(s)) return false;  // twins lie on two sides
  }
  return true;
}
static_assert(everySubAreaNamedWithItsTwin());

// The catalogue name of a sub-area; "FEL!!!!!!!" for any number outside 1 to 26.
constexpr std::string_view subAreaName(SubArea subArea) {
  return isSubArea(subArea) ? kSubAreas[std::size_t(subArea)].name : std::string_view("FEL!!!!!!!");
}

}  // namespace skada
