// The logo screen: night-blue background, the company title fading in, a second title below.
#include "engine/Tween.h"
#include "ui/Layout.h"
#include "ui/LogoManager.h"
#include "ui/SmallWidgets.h"
#include "ui/Style.h"
#include "ui/Widgets.h"

using engine::GameObject;
using engine::Rect;
using engine::Vec2;

namespace {

constexpr float kTitleH = 80;

// Builds the title in a band kTitleH high and leaves it inactive, so nothing of it shows until
// LogoManager calls SetActive(true) on it. The alpha tween sits on the parent node and the label
// is its child.
GameObject* FadingTitle(GameObject* canvas, const std::string& name, const std::string& text, float y, int size,
                        engine::Color color) {
  GameObject* o = Widgets::Node(canvas, name, Layout::Band(y, kTitleH));
  o->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
  engine::Tween::Add(o, engine::TweenKind::Alpha, Vec2(0, 0), Vec2(1, 0), 0.6f);
  Widgets::Label(o, "Text", text, Layout::Area(o), size, color, engine::TextAnchor::MiddleCenter,
                 true);
  o->SetActive(false);
  return o;
}

}  // namespace

LogoManager* BuildLogoScreen() {
  engine::BuildScope scope;
  GameObject* canvas = engine::CreateCanvas("LogoCanvas", Style::kOrderMain);
  CanvasSizeMaker::AddTo(canvas);
  Widgets::Dim(canvas, "Background", Style::kBackground)->raycastTarget = false;
  auto* logo = canvas->AddComponent<LogoManager>();
  // Slot 0 is the title Update shows; slot 1 waits for SecondLogo. Both bands are 80 high and
  // start 90 apart (560 and 650), which leaves 10 units between them.
  logo->g_ConpanyTitle[0] = FadingTitle(canvas, "CompanyTitle", "VEMRA GAMES", 560, Style::kFontTitle + 16,
                                        Style::kText);
  logo->g_ConpanyTitle[1] = FadingTitle(canvas, "SecondTitle", "하루단 키우기", 650, Style::kFontHeading,
                                        Style::kGold);
  return logo;
}
