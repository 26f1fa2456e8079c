// The loader's canvas: a waiting indicator (spinning ring and text) and the scene progress bar.
#include "ui/SceneLoading.h"
#include "ui/SmallWidgets.h"
#include "ui/Style.h"
#include "ui/Widgets.h"

using engine::GameObject;
using engine::Rect;

SceneLoading* BuildSceneLoading() {
  engine::BuildScope scope;
  GameObject* canvas = engine::CreateCanvas("SceneLoading", Style::kOrderLoading);
  auto* sl = canvas->AddComponent<SceneLoading>();

  // Indicator: dims and blocks the screen while the service is awaited.
  engine::Image* dim = Widgets::Dim(canvas, "LoadingBar", engine::Color(0, 0, 0, 0.4f));
  GameObject* bar = dim->gameObject;
  engine::Image* ring = Widgets::Icon(bar, "Ring", "fx_ring", Rect{Style::kCanvasW * 0.5f - 48, 560, 96, 96});
  ring->gameObject->rect->pivot = engine::Vec2(0.5f, 0.5f);
  ring->gameObject->rect->SetCentered(Style::kCanvasW * 0.5f, 600, 96, 96);
  auto* spin = bar->AddComponent<Pingpong>();
  spin->PPtype = Pingpong::PPTYPE::ROTATION;
  spin->rect_target = ring->gameObject->rect;
  spin->_ppSpeed = 360;
  Widgets::Label(bar, "Text", "잠시만 기다려 주세요...", Rect{0, 670, Style::kCanvasW, 40}, Style::kFontSmall,
                 Style::kTextSecondary);
  bar->SetActive(false);
  sl->obj_LoadingBar = bar;

  // Progress bar along the bottom while a scene loads.
  engine::Image* track = Widgets::Panel(canvas, "ProgressBar", Rect{60, 1180, 600, 16}, Style::kInset, true);
  track->cornerRadius = 8;
  track->raycastTarget = false;
  engine::Image* fill = Widgets::Panel(track->gameObject, "Fill", Rect{0, 0, 600, 16}, Style::kAccent, false);
  fill->cornerRadius = 8;
  fill->raycastTarget = false;
  fill->type = engine::ImageType::Filled;
  fill->fillMethod = engine::FillMethod::Horizontal;
  fill->fillAmount = 0;
  track->gameObject->SetActive(false);
  sl->obj_ProgressBar = track->gameObject;
  sl->image_ProgressFill = fill;
  return sl;
}
