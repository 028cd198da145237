// Wound texts that stand in the tables of more than one damage type.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace skada::texts {

// Texts printed one right after the other, stored as one: a row then writes them at once. Each
// file of tables keeps its own copy (a nameless namespace): one shared copy, merged at a
// link-time-optimised MinGW-w64 link, drew the linker's "no symbol for section" warning.
namespace {
template <const std::string_view&... parts>
struct Joined {
  static constexpr std::array<char, (parts.size() + ...)> bytes = [] {
    std::array<char, (parts.size() + ...)> joined{};
    std::size_t at = 0;
    for (std::string_view part : {parts...}) {
      for (char c : part) joined[at++] = c;
    }
    return joined;
  }();
  static constexpr std::string_view text{bytes.data(), bytes.size()};
};
template <const std::string_view&... parts>
constexpr std::string_view joined = Joined<parts...>::text;
}  // namespace

inline constexpr std::string_view kBrainDamage =
    "Hjärna: Rollspelersonens hjärna har skadats vilket kan ge upphov till extremt allvaliga biverkningar.\n";
inline constexpr std::string_view kMaySurvive = "Det finns dock en liten chans att rollpersonen överlever.\n";
inline constexpr std::string_view kEye =
    "Öga: Rollspersonens ena öga träffat. Blind. Max 10 i kasta och avståndsvapen. Om båda ögonen träffade max 0. \n";
inline constexpr std::string_view kEar = "Öra: Hör -1. \n";
inline constexpr std::string_view kNose = "Näsan: Per -1. \n";
inline constexpr std::string_view kForehead = "Pannan: Fult ärr. \n";
inline constexpr std::string_view kJaw = "Käken: ";
inline constexpr std::string_view kTeethFallOut = " tänder trillar ut.\n";
inline constexpr std::string_view kHeavyBleeding = "Kraftig blödning. \n";
inline constexpr std::string_view kCheekWound = "Köttsår i kinden: Kraftigt ärr \n";
inline constexpr std::string_view kCrackedSkull = "Jack i kraniet. \n";
inline constexpr std::string_view kThroat = "Strupe: Kvävning se sid 174.\n";
inline constexpr std::string_view kArterialBleeding = "Artärblödning.\n";
inline constexpr std::string_view kOpenWound = "Öppet sår. ";
inline constexpr std::string_view kFleshWound = "Köttsår.\n";
inline constexpr std::string_view kHeart = "Hjärta: Blodbad!\n";
inline constexpr std::string_view kLung = "Lungan: Blodet kan rinna genom munnen när rollspersonen andas.\n";
inline constexpr std::string_view kInternalBleedingSurgeryOnly = "Inre blödning. Går bara att stoppa med kirurgi.\n";
inline constexpr std::string_view kGenitals =
    "Könsorgan: Smärtsamt att uträtta behov. Omöjligt att utföra intima aktiviteter.\n";
inline constexpr std::string_view kGushingBleeding = "Ymning blödning.\n";

// The stuck-weapon lines that follow a bone broken by an edge or a point.
inline constexpr std::string_view kFreeTheWeapon =
    "     Man får loss det genom att slå ett normal svårt slag mot styrka.\n";
inline constexpr std::string_view kPullingHurts =
    "     Oavsett om man lyckas eller misslyckas får den skadade grundskadan från den som drar.\n";

}  // namespace skada::texts
