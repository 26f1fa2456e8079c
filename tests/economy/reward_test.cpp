// Reward codes: every family as a table (state, stored key, silent, amounts added), the popup
// slots (packing, captions, pictures, placement), the skill-learned popup, and refused input.
#include "battle/BuffManager.h"
#include "data/Utility.h"
#include "economy/PassSystemManager.h"
#include "growth/inventory_fixture.h"

using platform::BigInteger;

namespace {

// Stands in for the pass screen: it notes which pages a grant asks to redraw and draws nothing, so
// a test can compare the calls in order.
struct TallyPass : PassSystemManager {
  std::vector<std::pair<int, int>> pages;
  void LevelPassNotice() override {}
  void PagePassTicketInfoSet(int type, int page) override { pages.emplace_back(type, page); }
};

// Counts redraws, so a test can tell one redraw from none or several.
struct TallyArtifactRow : ArtifactList {
  int redraws = 0;
  void SetList() override { ++redraws; }
};

}  // namespace

// Adds to the inventory scene what a grant touches: the pass and buff managers and a popup with
// four slots. A test calls RewardPopUpSet and then looks at two separate results, the player's
// data and the slots, since a reward can be granted without being shown.
class RewardScene : public InventoryScene {
 protected:
  void SetUp() override {
    InventoryScene::SetUp();
    NewPlayerStore();
    // Eleven entries, numbered 0 to 10. They are stored before Build so the scene starts from
    // known counts; the codes tested here fill entries from 1 upwards.
    DataManager::ACTIVE_SKILL_AMOUNT = "0,0,0,0,0,0,0,0,0,0,0";
    DataManager::PASSIVE_SKILL_AMOUNT = "0,0,0,0,0,0,0,0,0,0,0";
    Build();
    engine::BuildScope scope;
    pass = root->AddComponent<TallyPass>();
    buff = root->AddComponent<BuffManager>();
    reward->_PassSystemManager = pass;
    reward->_BuffManager = buff;
    popup = engine::GameObject::Create("RewardPopup");
    // RewardManager fills the slots it finds in iteminfo_Reward, so this number is the limit on
    // what is shown unless a test supplies a slot maker.
    for (int i = 0; i < 4; ++i) {
      engine::GameObject* o = engine::GameObject::Create("Slot" + std::to_string(i), popup);
      auto* s = o->AddComponent<InventoryItemInfo>();
      auto part = [o](const char* n) { return engine::GameObject::Create(n, o); };
      s->obj_ExpText = part("Exp");
      s->obj_Item = part("Item");
      s->obj_Skill = part("Skill");
      s->image_grade = part("Frame")->AddComponent<engine::Image>();
      // The item icon hangs under Item and the two book pictures under Skill, so switching those
      // two parents chooses which kind of picture a slot shows.
      s->image_icon = engine::GameObject::Create("Icon", s->obj_Item)->AddComponent<engine::Image>();
      s->image_skill = engine::GameObject::Create("SkillIcon", s->obj_Skill)->AddComponent<engine::Image>();
      s->image_skillbook = engine::GameObject::Create("Book", s->obj_Skill)->AddComponent<engine::Image>();
      s->text_amount = part("Amount")->AddComponent<engine::Text>();
      reward->iteminfo_Reward.push_back(s);
    }
    // Closed only once its slots exist, so an open popup in a test was opened by a grant.
    popup->SetActive(false);
    reward->obj_RewarPopUp = popup;
  }

  // The index is not checked, so it must be below the number of slots, which a slot maker can
  // raise above four.
  InventoryItemInfo* Slot(int i) const { return reward->iteminfo_Reward[static_cast<size_t>(i)]; }
  bool Shown(int i) const { return Slot(i)->gameObject->activeSelf(); }

  TallyPass* pass = nullptr;
  BuffManager* buff = nullptr;
  engine::GameObject* popup = nullptr;
};

TEST_F(RewardScene, EveryFamilyGrantsByItsTable) {
  struct Case {
    int code;
    const char* amount;
    // Called after the grant. Most rows read both the value in memory and the stored one, so a
    // grant that updates only one of them fails.
    std::function<std::string()> state;  // what the grant changed, as text
    std::string expect;
  };
  auto big = [](const BigInteger& v) { return v.ToString(); };
  CharacterInfo* p = player;
  // The rows run on one scene and add up, so their order matters. Tickets do not follow code
  // order: 107, 110, 108 and 109 go to entries 0, 1, 2 and 3. For skill books an even code is
  // active and an odd one passive, at entry (code - 600) / 2 + 1, so 618 lands at 10. Code 803
  // grants no costume, so later costume codes sit one lower: 804 is entry 3 and 807 entry 6. Code
  // 400 gives 4 and expects 5 because one is already held.
  const Case cases[] = {
      {101, "1500", [p, big] { return big(p->CurrentGold()) + " " + DataManager::PLAYER_GOLD.get(); }, "1500 1500"},
      {102, "100", [p, big] { return big(p->CurrentRuby()) + " " + DataManager::PLAYER_RUBY.get(); }, "100 100"},
      {103, "7", [p, big] { return big(p->CurrentDragonCrystal()); }, "7"},
      {104, "8", [p, big] { return big(p->CurrentSappahire()); }, "8"},
      {105, "123456789012345678901234567890", [p, big] { return big(p->CurrentEnchantStone()); },
       "123456789012345678901234567890"},
      {106, "9", [p, big] { return big(p->CurrentMileage()); }, "9"},
      {111, "11", [p, big] { return big(p->CurrentMedal()); }, "11"},
      {107, "3", [] { return std::to_string(DungeonManager::iDungeonTicket[0]) + " " + std::to_string(DataManager::ADVENTURE_DUNGEON_TICKET.get()); }, "3 3"},
      {108, "4", [] { return std::to_string(DungeonManager::iDungeonTicket[2]) + " " + std::to_string(DataManager::DRAGONKINGSROOM_TICKET.get()); }, "4 4"},
      {109, "5", [] { return std::to_string(DungeonManager::iDungeonTicket[3]) + " " + std::to_string(DataManager::MOUNTAINDESTROYD_TICKET.get()); }, "5 5"},
      {110, "6", [] { return std::to_string(DungeonManager::iDungeonTicket[1]) + " " + std::to_string(DataManager::DRAGON_DUNGEON_TICKET.get()); }, "6 6"},
      {207, "2", [] { return std::to_string(Item(0, 7).iAmount) + " " + std::to_string(Item(0, 7).iGet); }, "2 1"},
      {323, "1", [] { return std::to_string(Item(1, 23).iAmount); }, "1"},
      {400, "4", [] { return std::to_string(Item(2, 0).iAmount); }, "5"},
      {513, "3", [] { return std::to_string(ArtifactManager::m_iSetArtifactCount[13]) + " " + std::to_string(DataManager::ARTIFACT_COUNT_14.get()); }, "3 3"},
      {601, "2", [] { return DataManager::PASSIVE_SKILL_AMOUNT.get(); }, "0,2,0,0,0,0,0,0,0,0,0"},
      {618, "5", [] { return DataManager::ACTIVE_SKILL_AMOUNT.get(); }, "0,0,0,0,0,0,0,0,0,0,5"},
      {700, "0", [] { return std::to_string(ShopManager::iPackageBuyCount[0]) + std::to_string(BuffManager::iBuffAdsBuy) + std::to_string(DataManager::SHOP_PACKAGE_BUY_COUNT_01.get()) + std::to_string(BuffManager::iAdsBuff[2]); }, "1111"},
      {703, "0", [] { return std::to_string(ShopManager::iPassBuyCount[2]) + std::to_string(DataManager::SHOP_PASS_BUY_COUNT_03.get()); }, "11"},
      {708, "0", [] { return std::to_string(ShopManager::iPassBuyCount[7]) + std::to_string(DataManager::SHOP_PASS_BUY_COUNT_08.get()); }, "11"},
      {709, "12", [] { return std::to_string(UpgradeManager::iStatPoint) + " " + std::to_string(DataManager::UPGRADE_STAT_POINT.get()); }, "12 12"},
      {800, "1", [] { return std::to_string(CollectionManager::iCollectionCostumeGet[0]) + std::to_string(DataManager::COLLECTION_COSTUME_GET_01.get()); }, "11"},
      {802, "1", [] { return std::to_string(CollectionManager::iCollectionCostumeGet[2]) + std::to_string(DataManager::COLLECTION_COSTUME_GET_03.get()); }, "11"},
      {804, "1", [] { return std::to_string(CollectionManager::iCollectionCostumeGet[3]) + std::to_string(DataManager::COLLECTION_COSTUME_GET_04.get()); }, "11"},
      {807, "1", [] { return std::to_string(CollectionManager::iCollectionCostumeGet[6]) + " " + std::to_string(CostumeManager::iCostumeBasicAbilityStat); }, "1 103000"},
  };
  for (const Case& c : cases) {
    reward->RewardPopUpSet(c.code, c.amount, 1);
    EXPECT_EQ(c.state(), c.expect) << c.code;
    // The popup opens for exactly the codes that are not silent. It is closed again after each
    // row, so an earlier row cannot pass for this one.
    EXPECT_EQ(popup->activeSelf(), !RewardManager::bSilentCode(c.code)) << c.code;
    popup->SetActive(false);
  }
  // The calls come in table order: 703 asks for the first pair and 708 for the second.
  EXPECT_EQ(pass->pages, (std::vector<std::pair<int, int>>{{1, 2}, {2, 3}}));
  // The table grants four costumes, through 800, 802, 804 and 807. Their stats add up: three of
  // 1000 and one of 100000.
  EXPECT_EQ(CostumeManager::iCostumeBasicAbilityStat, 1000 * 3 + 100000);
  // Amounts are added, never set.
  reward->RewardPopUpSet(102, "100", 1);
  EXPECT_EQ(player->CurrentRuby(), BigInteger(200));
  reward->RewardPopUpSet(107, "3", 1);
  EXPECT_EQ(DungeonManager::iDungeonTicket[0], 6);
}

TEST_F(RewardScene, AnArtifactGrantRedrawsItsRow) {
  TallyArtifactRow* row = nullptr;
  {
    engine::BuildScope scope;
    row = root->AddComponent<TallyArtifactRow>();
  }
  // One entry for each artifact code from 500 to 513, all empty but the row under test. Code 504
  // must go to entry 4 and touch no other.
  artifact->artifactLists.assign(14, nullptr);
  artifact->artifactLists[4] = row;
  ArtifactManager::m_iSetArtifactCount[4] = 2;
  reward->RewardPopUpSet(504, "3", 1);
  // The two already held plus the three granted.
  EXPECT_EQ(ArtifactManager::m_iSetArtifactCount[4], 5);
  EXPECT_EQ(row->redraws, 1);
}

TEST_F(RewardScene, SlotsShowWhatWasGranted) {
  const BigInteger rubyBefore = player->CurrentRuby();
  // Seven of the eight codes can be shown and there are four slots, so 100, 107, 205 and 601 fill
  // them. 102, 803 and 50 come too late for a slot, and the checks below show what becomes of
  // them.
  reward->RewardPopUpSet(std::vector<int>{100, 700, 107, 205, 601, 102, 803, 50},
                         std::vector<std::string>{"15000", "0", "2", "1", "3", "250", "1", "1"}, 1);
  // The silent code takes no slot: the shown ones are packed; four slots for seven shown codes.
  EXPECT_TRUE(popup->activeSelf());
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Shown(i)) << i;
  EXPECT_TRUE(Slot(0)->obj_ExpText->activeSelf());  // the caption for experience only
  // Amounts are grouped by ten thousand: 15000 is one 만 and 5000.
  EXPECT_EQ(Slot(0)->text_amount->text(), "1만 5000");
  EXPECT_EQ(Slot(0)->image_icon->sprite, "icon_exp");
  EXPECT_EQ(Slot(0)->image_grade->sprite, "frame_grade_0");
  EXPECT_FALSE(Slot(1)->obj_ExpText->activeSelf());
  EXPECT_EQ(Slot(1)->image_icon->sprite, "ticket_0");
  EXPECT_FLOAT_EQ(Slot(1)->image_icon->gameObject->transform.localRotation(), -33);
  EXPECT_EQ(Slot(2)->image_icon->sprite, "item_0_5");
  EXPECT_EQ(Slot(2)->image_grade->sprite, "frame_grade_1");
  // An item's icon takes its tilt from the inventory's own table, so the popup and the inventory
  // agree.
  EXPECT_FLOAT_EQ(Slot(2)->image_icon->gameObject->transform.localRotation(), inventory->v3_DetailItemRot[0]);
  EXPECT_FLOAT_EQ(Slot(2)->image_icon->gameObject->transform.localPosition().x, -13.7f);
  // A skill book switches the slot from the item part to the skill part. Both are checked, since
  // leaving the item part on would show two pictures.
  EXPECT_TRUE(Slot(3)->obj_Skill->activeSelf());
  EXPECT_FALSE(Slot(3)->obj_Item->activeSelf());
  EXPECT_EQ(Slot(3)->image_skill->sprite, "skill_1");
  EXPECT_EQ(Slot(3)->image_skillbook->sprite, "skillbook_1");  // the passive book of skills 1-2
  // Past the last slot: granted, not shown. The rubies of 102 arrive though no slot shows them.
  EXPECT_EQ(player->CurrentRuby(), rubyBefore + BigInteger(250));
  for (int i = 0; i < 4; ++i) EXPECT_NE(Slot(i)->text_amount->text(), "250") << i;
  // 803 was in the list, yet no costume entry changes.
  EXPECT_EQ(CollectionManager::iCollectionCostumeGet, (std::array<int, 7>{}));

  // A shorter list hides the slots it does not use; 803 shows costume sprite 3 ungranted.
  reward->RewardPopUpSet(std::vector<int>{803, 50}, std::vector<std::string>{"1", "1"}, 1);
  EXPECT_TRUE(Shown(0));
  EXPECT_TRUE(Shown(1));
  EXPECT_FALSE(Shown(2));
  // Slot 0 showed experience a moment ago, so the picture, position and scale must all be replaced
  // rather than left from the last reward.
  EXPECT_EQ(Slot(0)->image_icon->sprite, reward->sprt_Costume[3]);
  EXPECT_EQ(Slot(0)->image_icon->gameObject->transform.localPosition().x, 1);
  EXPECT_FLOAT_EQ(Slot(0)->image_icon->gameObject->transform.localScale().x, reward->v3_RewardCostumeScale[0].x);
  EXPECT_EQ(Slot(1)->image_icon->sprite, "");  // below 100: an empty icon
  // A code below 100 belongs to no family and gets the plain scale of 1.
  EXPECT_EQ(reward->v3_ItemScale(50), (RewardManager::Vec3{1, 1, 1}));
  EXPECT_EQ(reward->v3_ItemPos(501), reward->v3_RewardAritifactPos[0]);
  EXPECT_EQ(reward->sprt_BG(0), "frame_grade_0");
}

// With the screen's slot maker a long list shows every shown reward; the screen lays out the
// number shown each time the popup opens.
TEST_F(RewardScene, ALongListGrowsTheSlotsAndEveryRewardIsShown) {
  int made = 0;
  std::vector<int> arranged;
  // Makes a slot with only the item part, icon and amount, which is enough here as the list holds
  // just gold and items. The maker and the arranger refer to this test's locals, so neither may be
  // called once the test body has ended.
  reward->_RewardSlotPrefab = [this, &made](int i) {
    ++made;
    engine::GameObject* o = engine::GameObject::Create("Slot" + std::to_string(i), popup);
    auto* s = o->AddComponent<InventoryItemInfo>();
    s->obj_Item = engine::GameObject::Create("Item", o);
    s->image_icon = engine::GameObject::Create("Icon", s->obj_Item)->AddComponent<engine::Image>();
    s->text_amount = engine::GameObject::Create("Amount", o)->AddComponent<engine::Text>();
    // A new slot starts hidden; filling it is what has to show it.
    o->SetActive(false);
    return s;
  };
  reward->_RewardSlotsArrange = [&arranged](int shown) { arranged.push_back(shown); };
  std::vector<int> codes;
  std::vector<std::string> amounts;
  // Odd places hold gold and even ones an item, 200 to 222, each with its place plus one as the
  // amount. The comma keeps both pushes in the one loop body.
  for (int i = 0; i < 24; ++i) codes.push_back(i % 2 ? 101 : 200 + i), amounts.push_back(std::to_string(i + 1));
  // The silent code goes in at the same place in both lists, or every later amount would belong to
  // the wrong code.
  codes.insert(codes.begin() + 5, 700);  // a silent code takes no slot
  amounts.insert(amounts.begin() + 5, "1");
  reward->RewardPopUpSet(codes, amounts, 1);
  // 25 codes less the silent one are 24 to show, and 24 - 4 = 20 slots are missing.
  EXPECT_EQ(made, 20) << "four slots were there";
  ASSERT_EQ(reward->iteminfo_Reward.size(), 24u);
  for (int i = 0; i < 24; ++i) EXPECT_TRUE(Shown(i)) << i;
  // The last slot holds the last code although that is entry 24 of the list, one further on
  // because of the silent code.
  EXPECT_EQ(Slot(23)->text_amount->text(), Utility::GetUnitText("24"));
  EXPECT_EQ(Slot(23)->image_icon->sprite, "icon_gold");
  EXPECT_EQ(arranged, std::vector<int>{24});
  // A single reward afterwards: one slot shown, laid out as one; no slot is made again.
  reward->RewardPopUpSet(102, "5", 1);
  EXPECT_TRUE(Shown(0));
  for (int i = 1; i < 24; ++i) EXPECT_FALSE(Shown(i)) << i;
  // The arranger is told the number shown, 1, and not the 24 slots that now exist.
  EXPECT_EQ(arranged, (std::vector<int>{24, 1}));
  EXPECT_EQ(made, 20);
  // Gold stood at the odd places, whose amounts are the even numbers up to 24, 156 in all.
  EXPECT_EQ(player->CurrentGold(), BigInteger(2 + 4 + 6 + 8 + 10 + 12 + 14 + 16 + 18 + 20 + 22 + 24));
}

TEST_F(RewardScene, SilentCodesNeverOpenThePopup) {
  // This first grant opens the popup and fills a slot, so the silent one that follows meets a used
  // popup and not a new one.
  reward->RewardPopUpSet(std::vector<int>{100}, std::vector<std::string>{"1"}, 1);
  popup->SetActive(false);
  // The list of sounds is emptied so that the count below belongs to the next grant alone.
  null->played.clear();
  reward->RewardPopUpSet(700, "0", 1);
  EXPECT_FALSE(popup->activeSelf());
  EXPECT_EQ(null->played.size(), 1u);  // effect sound 2 all the same
  EXPECT_FALSE(Shown(1));
  // A list of nothing but silent codes must stay closed as well, though its three stat points
  // arrive.
  reward->RewardPopUpSet(std::vector<int>{700, 709, 705}, std::vector<std::string>{"0", "3", "0"}, 1);
  EXPECT_FALSE(popup->activeSelf());
  EXPECT_EQ(UpgradeManager::iStatPoint, 3);
  reward->RewardPopUpSet(std::vector<int>{709, 102}, std::vector<std::string>{"1", "5"}, 1);
  EXPECT_TRUE(popup->activeSelf());
  // 709 comes first in the list but takes no slot, so the rubies are in slot 0.
  EXPECT_EQ(Slot(0)->image_icon->sprite, "icon_ruby");
  // An empty list does nothing at all.
  null->played.clear();
  reward->RewardPopUpSet(std::vector<int>{}, std::vector<std::string>{}, 1);
  EXPECT_TRUE(null->played.empty());
}

TEST_F(RewardScene, RefusedCodesAndAmountsGrantAndShowNothing) {
  // Kept as text, so the comparison at the end notices any change to the stored list.
  const std::string ring = DataManager::RING_DATA.get();
  struct Case { int code; const char* amount; };
  // Many of the gap codes lie one past the end of a family: 112 follows 111, 224 follows 223, 514
  // follows 513 and 620 follows 619. Of the large amounts, 2147483648 is one more than a signed
  // 32-bit number holds, and 4294967296 would turn into 0 if cut to 32 bits.
  const Case cases[] = {
      {112, "1"}, {199, "1"}, {224, "1"}, {299, "1"}, {324, "1"}, {424, "1"}, {499, "1"}, {514, "1"},
      {599, "1"}, {620, "1"}, {699, "1"}, {808, "1"}, {5000, "1"},                        // gap codes
      {102, "-5"}, {102, "1.5"}, {102, "abc"}, {102, ""}, {102, " 7"}, {102, "1e3"},      // not whole decimals
      {107, "4294967296"}, {301, "2147483648"}, {709, "99999999999"},                     // past 32 bits
  };
  for (const Case& c : cases) {
    // Closed before each row, so a popup found open was opened by this very code.
    popup->SetActive(false);
    reward->RewardPopUpSet(c.code, c.amount, 1);
    EXPECT_FALSE(popup->activeSelf()) << c.code << " " << c.amount;
  }
  EXPECT_EQ(player->CurrentRuby(), BigInteger(0));
  EXPECT_EQ(DungeonManager::iDungeonTicket[0], 0);
  EXPECT_EQ(DataManager::RING_DATA.get(), ring);
  EXPECT_EQ(UpgradeManager::iStatPoint, 0);
  // A count that would overflow.
  DungeonManager::iDungeonTicket[2] = 2147483600;
  reward->RewardPopUpSet(108, "100", 1);
  // 2147483600 + 100 passes the 32-bit limit of 2147483647 by 53. The whole grant is refused; the
  // count is not filled up to the limit.
  EXPECT_EQ(DungeonManager::iDungeonTicket[2], 2147483600);
  // Lists pair codes and amounts only as far as both go.
  reward->RewardPopUpSet(std::vector<int>{102, 101, 104}, std::vector<std::string>{"5"}, 1);
  EXPECT_EQ(player->CurrentRuby(), BigInteger(5));
  // 101 had no amount to go with it, so it grants nothing instead of borrowing the 5.
  EXPECT_EQ(player->CurrentGold(), BigInteger(0));
  EXPECT_TRUE(Shown(0));
  EXPECT_FALSE(Shown(1));
}

TEST_F(RewardScene, SkillLearnedPopup) {
  engine::GameObject* skillPopup = nullptr;
  {
    engine::BuildScope scope;
    skillPopup = engine::GameObject::Create("SkillPopup");
    reward->iteminfo_RewardSkill = engine::GameObject::Create("Cell", skillPopup)->AddComponent<InventoryItemInfo>();
    reward->iteminfo_RewardSkill->image_icon = engine::GameObject::Create("Icon", skillPopup)->AddComponent<engine::Image>();
    reward->iteminfo_RewardSkill->obj_OutLine = engine::GameObject::Create("OutLine", skillPopup);
  }
  skillPopup->SetActive(false);
  reward->obj_RewardSkillPopUP = skillPopup;
  reward->RewardSkillPopUpSet(1, 4);
  EXPECT_TRUE(skillPopup->activeSelf());
  // The second argument picks the picture; the first decides the outline, on for 1 and off for 0.
  EXPECT_EQ(reward->iteminfo_RewardSkill->image_icon->sprite, "skill_4");
  EXPECT_TRUE(reward->iteminfo_RewardSkill->obj_OutLine->activeSelf());
  reward->RewardSkillPopUpSet(0, 2);
  // The popup was not closed between the calls, so the outline left on by the first must be
  // switched off, not merely left alone.
  EXPECT_FALSE(reward->iteminfo_RewardSkill->obj_OutLine->activeSelf());
}

TEST_F(RewardScene, SkillBooksKeepTheStoredCounts) {
  // Written after Build, when the scene already started from zeros. The result of 4 + 3 = 7 shows
  // that the grant starts from the stored list.
  DataManager::ACTIVE_SKILL_AMOUNT = "0,4,0,0,0,0,0,0,0,0,0";
  reward->RewardPopUpSet(600, "3", 1);
  EXPECT_EQ(DataManager::ACTIVE_SKILL_AMOUNT.get(), "0,7,0,0,0,0,0,0,0,0,0");
  EXPECT_EQ(UISkillManager::iActiveSkill_Amount[1], 7);
  // A stored list that is not numbers is left alone and nothing is shown.
  DataManager::PASSIVE_SKILL_AMOUNT = "0,x";
  // The grant above left the popup open, so it is closed before checking that the refused one does
  // not open it.
  popup->SetActive(false);
  reward->RewardPopUpSet(601, "3", 1);
  EXPECT_EQ(DataManager::PASSIVE_SKILL_AMOUNT.get(), "0,x");
  EXPECT_FALSE(popup->activeSelf());
  // Nor is one that fails its check (it reads as empty).
  platform::Prefs().SetString("ACTIVE_SKILL_AMOUNT", "0,9,9");
  reward->RewardPopUpSet(600, "1", 1);
  EXPECT_EQ(platform::Prefs().GetString("ACTIVE_SKILL_AMOUNT"), "0,9,9");
}
