// A fight kept in memory, by the same rules as the fight's file: the store of the fight's unit
// tests, and of anything that needs a fight without a file.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fight/fight_store.hpp"
#include "fight/running_sums.hpp"

namespace skada {

class MemoryFightStore final : public FightStore {
 public:
  StoreStatus combatants(std::vector<CombatantSummary>& list) override;
  StoreStatus find(const std::string& name, std::optional<Combatant>& found) override;
  StoreStatus add(Combatant& combatant, bool& existed) override;
  StoreStatus change(const Combatant& combatant) override;
  StoreStatus save(const NewHit& hit, std::int64_t& number) override;
  StoreStatus undoLast(std::int64_t combatant, std::optional<UndoneHit>& undone,
                       std::optional<std::int64_t> onlyHit = std::nullopt) override;
  StoreStatus runningState(std::int64_t combatant, WoundsListed listed, RunningState& state) override;
  StoreStatus lastHit(std::int64_t combatant, std::optional<UndoneHit>& last) override;
  StoreStatus remove(std::int64_t combatant) override;
  StoreStatus startAnew(std::string& keptAs) override;

  // The fight `startAnew` kept under `name`; none where it kept none.
  MemoryFightStore* kept(const std::string& name);

 private:
  struct Kept {
    Combatant combatant;
    Sums sums;
  };
  struct Hit {
    std::int64_t number = 0;
    NewHit hit;
  };
  Kept* combatant(std::int64_t id);
  const Hit* lastHitOn(std::int64_t combatant) const;

  std::vector<Kept> combatants_;  // in the order they were added
  std::vector<Hit> hits_;         // in the order they were struck
  std::int64_t lastCombatant_ = 0;  // the highest id given in this store: never given again
  std::int64_t lastHit_ = 0;  // the highest number given since the fight began: never given again
  std::map<std::string, std::unique_ptr<MemoryFightStore>> keptFights_;
};

}  // namespace skada
