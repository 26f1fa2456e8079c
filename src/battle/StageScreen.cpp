// The stage screens: the top of the battle view (y 150-760) and the stage-select popup.
#include <string>

#include "battle/StageManager.h"
#include "ui/Style.h"
#include "ui/Widgets.h"

using engine::GameObject;
using engine::Rect;

namespace {

constexpr float kTop = Style::kBattleY;
constexpr float kGaugeW = 420;
constexpr float kGaugeX = (Style::kCanvasW - kGaugeW) / 2;

engine::Image* Bar(GameObject* parent, const std::string& name, Rect r, engine::Color fill) {
  engine::Image* back = Widgets::Panel(parent, name, r, Style::kInset);
  back->cornerRadius = r.h / 2;
  GameObject* f = Widgets::FillNode(back->gameObject, "Fill");
  auto* img = f->AddComponent<engine::Image>();
  img->type = engine::ImageType::Filled;
  img->fillMethod = engine::FillMethod::Horizontal;
  img->color = fill;
  img->cornerRadius = r.h / 2;
  img->raycastTarget = false;
  return img;
}

void BuildBattleTop(StageManager* m, GameObject* canvas) {
  GameObject* top = Widgets::Node(canvas, "StageTop", Rect{0, kTop, Style::kCanvasW, 140});

  // The stage label opens the stage popup.
  engine::Button* stage = Widgets::MakeButton(top, "StageLabel", "STAGE 1", Rect{kGaugeX, 10, kGaugeW, 48},
                                              Widgets::ButtonKind::Plain, [m] { m->StagePopUpBtn(); });
  m->text_CurrentStage = Widgets::ButtonLabel(stage);
  m->text_CurrentStage->fontSize = Style::kFontHeading;
  m->text_CurrentStage->bold = true;

  const Rect bossRect{Style::kCanvasW - Style::kMargin - 132, 10, 132, Style::kSmallButtonHeight};
  m->obj_BossBtn[0] = Widgets::MakeButton(top, "BossChallengeBtn", "보스 도전", bossRect, Widgets::ButtonKind::Danger,
                                          [m] { m->BossChallengeBtn(); })->gameObject;
  m->obj_BossBtn[1] = Widgets::MakeButton(top, "BossGiveUpBtn", "포기", bossRect, Widgets::ButtonKind::Plain,
                                          [m] { m->BossGiveUpBtn(); })->gameObject;
  m->obj_BossBtn[1]->SetActive(false);

  engine::Button* autoBtn = Widgets::MakeButton(top, "BossAutoBtn", "자동", Rect{Style::kMargin, 10, 110, Style::kSmallButtonHeight},
                                                Widgets::ButtonKind::Plain, [m] { m->BossAutoBtn(); });
  engine::Image* check = Widgets::Panel(autoBtn->gameObject, "Check", Rect{8, 18, 20, 20}, Style::kConfirm, false);
  check->raycastTarget = false;
  m->obj_BossAutoCheck = check->gameObject;
  m->obj_BossAutoCheck->SetActive(false);

  // Kill gauge; during a boss fight the same image shows the boss's hit points.
  m->sprt_BossHPBar = {"gauge_fill", "gauge_hp"};
  m->image_StageClearFill = Bar(top, "StageGauge", Rect{kGaugeX, 74, kGaugeW, 28}, Style::kGold);
  m->image_StageClearFill->sprite = m->sprt_BossHPBar[0];
  m->image_StageClearFill->fillAmount = 0;
  m->text_StageClearPer = Widgets::Label(m->image_StageClearFill->gameObject->parent(), "Percent", "0%",
                                         Rect{0, 0, kGaugeW, 28}, Style::kFontSmall, Style::kText,
                                         engine::TextAnchor::MiddleCenter, true);

  m->obj_BossTimerGroup = Widgets::Node(top, "BossTimer", Rect{kGaugeX, 110, kGaugeW, 14});
  m->image_BossTimerFill = Bar(m->obj_BossTimerGroup, "TimerBar", Rect{0, 0, kGaugeW, 14}, StageManager::color_BossTimer[0]);
  m->image_BossTimerFill->color = StageManager::color_BossTimer[0];
  m->obj_BossTimerGroup->SetActive(false);

  // Notices in the middle of the battle view; their openings replay when re-shown.
  auto notice = [&](const std::string& name, const std::string& text, engine::Color color) {
    engine::Text* t = Widgets::Label(canvas, name, text, Rect{0, kTop + 200, Style::kCanvasW, 80}, Style::kFontTitle,
                                     color, engine::TextAnchor::MiddleCenter, true);
    t->outlineColor = Style::kTextOutline;
    t->gameObject->SetActive(false);
    return t->gameObject;
  };
  m->obj_LevelUpNotice = notice("LevelUpNotice", "LEVEL UP!", Style::kGold);
  m->obj_ClearNotice = notice("ClearNotice", "STAGE CLEAR", Style::kConfirm);
  m->obj_PromotionNotice = notice("PromotionNotice", "승급 성공", Style::kDragonCrystal);
  m->text_PromotionNoticeName = Widgets::Label(m->obj_PromotionNotice, "Name", "", Rect{0, 80, Style::kCanvasW, 40},
                                               Style::kFontHeading, Style::kText, engine::TextAnchor::MiddleCenter, true);
  m->text_PromotionNoticeAbility = Widgets::Label(m->obj_PromotionNotice, "Ability", "", Rect{0, 120, Style::kCanvasW, 36},
                                                  Style::kFontBody, Style::kGold);
  m->image_PromotionNoticeGrade = Widgets::Icon(m->obj_PromotionNotice, "Grade", "", Rect{310, -100, 100, 100});
}

// One reward slot: grade background, icon, amount or grade word, four stars.
StageGetItemInfo RewardSlot(GameObject* parent, int i, const std::string& icon) {
  StageGetItemInfo slot;
  const float w = 180, h = 150;
  const float x = 40 + (i % 3) * (w + 20), y = 240 + (i / 3) * (h + 20);
  slot.image_bg = Widgets::Panel(parent, "Slot" + std::to_string(i), Rect{x, y, w, h}, Style::kInset);
  GameObject* s = slot.image_bg->gameObject;
  slot.image_icon = Widgets::Icon(s, "Icon", icon, Rect{(w - Style::kIconList) / 2, 12, Style::kIconList, Style::kIconList});
  slot.image_icon_02 = nullptr;
  if (i < 3) {
    slot.text_amount = Widgets::Label(s, "Amount", "", Rect{0, 90, w, 40}, Style::kFontBody, Style::kText,
                                      engine::TextAnchor::MiddleCenter, true);
  } else {
    slot.text_grade = Widgets::Label(s, "Grade", "", Rect{0, 84, w, 30}, Style::kFontSmall);
    for (int j = 0; j < 4; ++j) {
      engine::Image* star = Widgets::Icon(s, "Star" + std::to_string(j), "icon_star", Rect{42 + j * 26.0f, 118, 22, 22});
      star->color = Style::kGold;
      slot.obj_star.push_back(star->gameObject);
    }
  }
  return slot;
}

// A step button: a click steps once, a hold repeats after 0.5 s.
void StepButton(StageManager* m, GameObject* parent, const std::string& name, const std::string& label, Rect r, int val) {
  engine::Button* b = Widgets::MakeButton(parent, name, label, r, Widgets::ButtonKind::Small,
                                          [m, val] { m->StagePopUpStageSelectBtnClick(val); });
  b->onDown.Add([m, val] { m->StagePopUpStageSelectBtnDown(val); });
  b->onUp.Add([m] { m->StagePopUpStageSelectBtnUp(); });
}

void BuildPopup(StageManager* m, GameObject* canvas) {
  Widgets::PopupFrame f = Widgets::MakePopup(canvas, "StagePopUp", "스테이지 선택", 640, 700);
  m->obj_StagePopUp = f.root;
  GameObject* body = f.body;
  m->text_StagePopUpStage = Widgets::Label(body, "Stage", "1", Rect{200, 10, 200, 56}, Style::kFontTitle, Style::kText,
                                           engine::TextAnchor::MiddleCenter, true);
  StepButton(m, body, "Minus10", "-10", Rect{20, 10, 80, Style::kSmallButtonHeight}, -10);
  StepButton(m, body, "Minus", "-1", Rect{110, 10, 80, Style::kSmallButtonHeight}, -1);
  StepButton(m, body, "Plus", "+1", Rect{410, 10, 80, Style::kSmallButtonHeight}, 1);
  StepButton(m, body, "Plus10", "+10", Rect{500, 10, 80, Style::kSmallButtonHeight}, 10);

  GameObject* sliderObj = Widgets::Node(body, "Slider", Rect{40, 100, 520, 36});
  auto* back = sliderObj->AddComponent<engine::Image>();
  back->color = Style::kInset;
  back->cornerRadius = 18;
  GameObject* fill = Widgets::Node(sliderObj, "Fill", Rect{0, 0, 520, 36});
  auto* fillImg = fill->AddComponent<engine::Image>();
  fillImg->type = engine::ImageType::Filled;
  fillImg->color = Style::kAccent;
  fillImg->cornerRadius = 18;
  fillImg->raycastTarget = false;
  GameObject* handle = Widgets::Node(sliderObj, "Handle", Rect{0, -6, 48, 48});
  auto* handleImg = handle->AddComponent<engine::Image>();
  handleImg->color = Style::kText;
  handleImg->cornerRadius = 24;
  handleImg->raycastTarget = false;
  m->slider_StagePopUp = sliderObj->AddComponent<engine::Slider>();
  m->slider_StagePopUp->fillRect = fill;
  m->slider_StagePopUp->handleRect = handle;
  m->slider_StagePopUp->onValueChanged.Add([m](float v) { m->StagePopupStageSelectChanged(v); });

  Widgets::Label(body, "RewardTitle", "스테이지 보상", Rect{40, 180, 520, 40}, Style::kFontBody, Style::kTextSecondary);
  const char* icons[3] = {"icon_gold", "icon_exp", "icon_enchantstone"};
  for (int i = 0; i < 6; ++i) m->_StageGetItemInfo[i] = RewardSlot(body, i, i < 3 ? icons[i] : "");

  Widgets::MakeButton(body, "MoveBtn", "이동", Rect{170, 600, 260, Style::kButtonHeight}, Widgets::ButtonKind::Primary,
                      [m] { m->StagePopUpStageMoveBtn(); });
}

}  // namespace

void BuildStageScreen(StageManager* manager, GameObject* battleCanvas, GameObject* popupCanvas) {
  if (!manager) return;
  if (battleCanvas) BuildBattleTop(manager, battleCanvas);
  if (popupCanvas) BuildPopup(manager, popupCanvas);
}
