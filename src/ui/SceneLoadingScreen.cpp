// The loader's canvas: a waiting indicator (a turning open ring and its text on a dark backing)
// and the scene progress bar.
#include "ui/Layout.h"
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
  const float ringSize = Style::kIconDetail, ringY = 600;
  Rect ringBox = Layout::Center(Layout::Band(ringY - ringSize / 2, ringSize), ringSize, ringSize);
  // A backing under the ring and its text, so the rows below never read through the text.
  const float backW = 420, backH = ringSize + 100;
  engine::Image* back = Widgets::Panel(bar, "Backing", Rect{(Style::kCanvasW - backW) / 2, ringBox.y - 20, backW, backH},
                                       Style::kToastPill, false);
  back->raycastTarget = false;
  engine::Image* ring = Widgets::Icon(bar, "Ring", "fx_spinner", ringBox);
  ring->color = Style::kText;
  ring->gameObject->rect->SetCentered(ringBox.Center().x, ringBox.Center().y, ringSize, ringSize);  // spins about its centre
  auto* spin = bar->AddComponent<Pingpong>();
  spin->PPtype = Pingpong::PPTYPE::ROTATION;
  spin->rect_target = ring->gameObject->rect;
  spin->_ppSpeed = 360;
  Widgets::Label(bar, "Text", "잠시만 기다려 주세요...", Layout::Band(ringBox.y + ringBox.h + 22, 40), Style::kFontSmall,
                 Style::kTextSecondary);
  bar->SetActive(false);
  sl->obj_LoadingBar = bar;

  // Progress bar along the bottom while a scene loads.
  const float trackW = 600, trackH = 16;
  engine::Image* track = Widgets::Panel(canvas, "ProgressBar",
                                        Layout::Center(Layout::Band(Style::kMenuBarY, trackH), trackW, trackH),
                                        Style::kInset, true);
  track->cornerRadius = 8;
  track->raycastTarget = false;
  engine::Image* fill = Widgets::Panel(track->gameObject, "Fill", Layout::Area(track->gameObject), Style::kAccent, false);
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
