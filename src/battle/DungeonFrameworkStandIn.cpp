// The shared dungeon rules the four score and ladder dungeons rely on, in their least form:
// ad entries, the ad request, the charge of a won battle or a sweep and the battle end. The
// dungeon framework proper replaces this file.
#include <algorithm>
#include <string>

#include "battle/BuffManager.h"
#include "battle/DungeonManager.h"
#include "battle/DungeonView.h"
#include "battle/EnemyContainer.h"
#include "battle/SkillManager.h"
#include "battle/StageManager.h"
#include "data/DataManager.h"
#include "ui/GlobalToast.h"

using namespace dungeon_view;

namespace {

// The table is read before the switch, so the index must already be within 0..3; the default case
// gives no protection. DungeonCharge checks the range before it calls.
void StoreTicket(int index) {
  const int v = DungeonManager::iDungeonTicket[static_cast<size_t>(index)];
  switch (index) {
    case 0: DataManager::ADVENTURE_DUNGEON_TICKET = v; break;
    case 1: DataManager::DRAGON_DUNGEON_TICKET = v; break;
    case 2: DataManager::DRAGONKINGSROOM_TICKET = v; break;
    case 3: DataManager::MOUNTAINDESTROYD_TICKET = v; break;
    default: break;
  }
}

void StoreAdsEnter(int index) {
  const int v = DungeonManager::iDungeonAdsEnter[static_cast<size_t>(index)];
  switch (index) {
    case 0: DataManager::ADVENTURE_DUNGEON_ADS_ENTER = v; break;
    case 1: DataManager::DRAGON_DUNGEON_ADS_ENTER = v; break;
    case 2: DataManager::DRAGONKINGSROOM_ADS_ENTER = v; break;
    case 3: DataManager::MOUNTAINDESTROYD_ADS_ENTER = v; break;
    default: break;
  }
}

}  // namespace

void DungeonManager::Awake() {
  if (!instance) instance = this;
}

void DungeonManager::OnDestroy() {
  // The settle routine is stopped before the object goes, so it cannot resume on a destroyed
  // manager; 0 marks that none is running.
  if (dragonSettle_) StopCoroutine(dragonSettle_);
  dragonSettle_ = 0;
  if (instance == this) instance = nullptr;
}

bool DungeonManager::DungeonAdsEnterTry(int index) {
  if (index < 0 || index >= 4) return false;
  // The comparison is strict: with a limit of 2, used counts of 0 and 1 pass and 2 is refused.
  return iDungeonAdsEnter[static_cast<size_t>(index)] < iDungeonAdsEnterLimit[static_cast<size_t>(index)];
}

void DungeonManager::AdsTry(int index) {
  // Owners of the ad purchase skip the ad, but the mark is still set, so the next charge takes an
  // ad entry and no ticket.
  if (BuffManager::iBuffAdsBuy > 0) {
    bAdsEnterFlag = true;
    AdsAction(index);
    return;
  }
  GlobalToast* g = GlobalToast::instance;
  if (!g || g->bAdsBusy()) return;
  g->RewardedAdsRequest(index, [](bool success, int i) {
    // The manager is looked up again when the ad ends, since it may have been destroyed while the
    // ad was showing.
    DungeonManager* dm = DungeonManager::instance;
    if (!dm || !success) return;
    DungeonManager::bAdsEnterFlag = true;
    dm->AdsAction(i);
  });
}

void DungeonManager::AdsAction(int index) {
  // These are action numbers, not ticket indices: even ones start a battle and the odd one after
  // it sweeps once, so 4 and 5 both belong to ticket 2.
  switch (index) {
    case 2: DragonBattle(); break;
    case 3: DragonSweepTry(1); break;
    case 4: DragonKingsBattle(); break;
    case 5: DragonKingsRoomSweepTry(1); break;
    case 6: MountainDestryedBattle(); break;
    case 7: MountainSweepTry(1); break;
    default: break;
  }
}

void DungeonManager::DungeonCharge(int ticket, int count, bool, bool) {
  if (ticket < 0 || ticket >= 4) return;
  const size_t t = static_cast<size_t>(ticket);
  // The mark takes precedence over tickets: it uses up exactly one ad entry whatever the count,
  // and is cleared so that the next charge spends tickets again.
  if (bAdsEnterFlag) {
    iDungeonAdsEnter[t] += 1;
    StoreAdsEnter(ticket);
    bAdsEnterFlag = false;
    return;
  }
  // A count below 1 is charged as 1, and the result stops at 0: 2 tickets less a count of 5 leaves
  // 0.
  iDungeonTicket[t] = std::max(iDungeonTicket[t] - std::max(count, 1), 0);
  StoreTicket(ticket);
}

void DungeonManager::BattleClear(int _battletype, bool _success) {
  iBattleClear = _battletype;
  bBattleClearSuccess = _success;
  SkillManager::bSkill_04_SturnFlag = false;
  StageManager* sm = _StageManager;
  // The result is recorded even with no stage manager, but the enemies and skills are then left as
  // they are.
  if (!sm) return;
  switch (_battletype) {
    case 1: sm->DragonMapSet(false, _success); break;
    case 2: sm->DragonKingsRoomMapSet(false, _success); break;
    case 3: sm->MountainDestroydMapSet(false, _success); break;
    case 4: sm->TrainingGroundMapSet(false, _success); break;
    default: break;
  }
  sm->BossChallengeClear(false);
  if (_EnemyContainer) _EnemyContainer->EnemyClear();
  if (_SkillManager) _SkillManager->SkillAllStopClear();
}
