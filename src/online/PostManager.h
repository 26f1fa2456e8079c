// Administrator mail, the local newbie gift and the two built-in notices.
//
// PostGetList reads the mail (limit 100) and the server time and fills the rows: rows are made
// from the template under trs_ListParent when more are needed and never destroyed; a row never
// keeps the codes of a mail it showed before. The newbie gift (slot 99) is claimable once per
// account (NEWBIE_POST_REWARD_GET). Rewards are granted only after the service confirmed the
// claim, from the row's own codes; claim-all grants what the service answers as claimed (so
// mail that arrived after the listing is granted too), each mail at most once.
//
// Mail fields come from the service (and, through the admin tool, from outside): item codes
// that are not integers are skipped, codes and amounts pair only as far as both lists go, texts
// are shown with markup off.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/Json.h"
#include "platform/Statics.h"

class PostManager;
class RewardManager;
class UIManager;

class PostSlot : public engine::Component {
 public:
  engine::Text* text_title = nullptr;
  engine::Text* text_description = nullptr;
  engine::Text* text_expirationDate = nullptr;
  engine::Image* image_icon = nullptr;
  std::optional<int64_t> _expirationDate;  // remaining seconds; none when it does not parse
  std::string sIndate;
  std::vector<int> iItemIndex;
  std::vector<std::string> sItemAmount;
  int iSlotIndex = 0;
  PostManager* _PostManager = nullptr;

  void PostReceiveBtn();
};

class PostManager : public engine::Component {
 public:
  static inline int iNewbieRewardGet = 0;

  RewardManager* _RewardManager = nullptr;
  UIManager* _UiManager = nullptr;

  std::vector<PostSlot*> _PostList;
  PostSlot* _NewBiePostSlot = nullptr;
  // Makes one mail row under trs_ListParent (set by the screen builder).
  std::function<PostSlot*(engine::GameObject* parent)> _PostSlotPrefab;
  engine::GameObject* trs_ListParent = nullptr;
  engine::GameObject* obj_EmptyText = nullptr;
  engine::Button* allReceiveButton_ = nullptr;  // drawn disabled while the box is empty
  engine::GameObject* obj_PostPopUp = nullptr;
  int iPostCount = 0;

  static constexpr int kNewbieSlot = 99;
  static constexpr int kListLimit = 100;
  static constexpr const char* kNothingToClaim = "받을 우편이 없습니다";
  // The newbie gift: gold, rubies and sapphires.
  static inline const std::vector<int> kNewbieCodes{101, 102, 104};
  static inline const std::vector<std::string> kNewbieAmounts{"100000", "3000", "100"};

  void AwakeInit_PostData();
  void PostGetList();
  void PostReceive(int slotIndex, const std::string& inDate, const std::vector<int>& codes,
                   const std::vector<std::string>& amounts);
  void PostAllReceiveBtn();
  void PostAllReceive();
  // The mailbox button and its close button.
  void PostPopUpOpen();
  void PostPopUpClose();

  // "남은 시간 : " ... for the remaining seconds; empty when none remain.
  static std::string RemainingText(int64_t seconds);
  // The comma-split codes and amounts of one mail's "items", checked and paired.
  static void MailItems(const platform::Json& mail, std::vector<int>& codes, std::vector<std::string>& amounts);

 protected:
  // Grants and shows one list of rewards (the reward popup's list form).
  virtual void Grant(const std::vector<int>& codes, const std::vector<std::string>& amounts);

 private:
  // Marks the gift claimed and hides its row; grants it when `grant`. False when claimed before.
  bool ClaimNewbie(bool grant);
  void EmptyBox(bool empty);
  bool popUpCounted_ = false;
};

// NoticeManager: the two notices built into the game, each with its coupon number.
class NoticeManager : public engine::Component {
 public:
  engine::Text* text_noticeInfoTitle = nullptr;
  engine::Text* text_noticeInfoDetail = nullptr;
  engine::Text* text_noticeInfoCoupon = nullptr;
  engine::GameObject* g_NoticeInfo = nullptr;

  static constexpr const char* kCoupon0 = "KWAZ";
  static constexpr const char* kCoupon1 = "MIRVEK318";

  void ShowNotice(int n);
  void CloseNotice();
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kPostManagerStatics{
    "PostManager", platform::StaticsScope::Run,
    PostManager::iNewbieRewardGet};
