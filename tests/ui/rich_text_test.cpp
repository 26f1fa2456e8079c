// RichText: output text and links, the quad pool, the per-glyph layout (UTF-16 units, wraps),
// link clicks, player texts drawn literally, broken and oversized markup, the flipbook.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "engine/TextMetrics.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "support/LayoutAssert.h"
#include "ui/RichText.h"

namespace {

// Gives each test a fresh host and one RichText in a box 400 wide and 300 high, at font size 26.
// Expected widths, wraps and percentage sizes below rest on those numbers.
class RichTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::TextMetrics::Init();
    host = std::make_unique<engine::HeadlessHost>();
    engine::BuildScope scope;
    canvas = engine::CreateCanvas("RichCanvas", 0);
    engine::GameObject* o = engine::CreateUIObject("Rich", canvas);
    o->rect->SetRect(40, 200, 400, 300);
    rich = o->AddComponent<RichText>();
    rich->fontSize = 26;
  }
  // Counts active images rather than the pool's size, because images left over from an earlier
  // text stay in the pool and are merely hidden.
  int ShownImages() const {
    int n = 0;
    for (engine::Image* i : rich->m_ImagesPool) n += i->gameObject->activeSelf();
    return n;
  }
  // The sprite name is the part after '#'. The size is passed as text so that tests can give a
  // percentage or an absurd number; the default 26 equals the fixture's font size.
  static std::string Quad(const char* sprite, const char* size = "26") {
    return std::string("<quad name=icons#") + sprite + " size=" + size + " width=1/>";
  }
  std::unique_ptr<engine::HeadlessHost> host;
  engine::GameObject* canvas = nullptr;
  RichText* rich = nullptr;
};

}  // namespace

TEST_F(RichTextTest, PlainTextIsDrawnAsIs) {
  rich->SetText("하루단 키우기");
  EXPECT_EQ(rich->m_OutputText, "하루단 키우기");
  EXPECT_EQ(rich->DrawnText(), "하루단 키우기");
  EXPECT_TRUE(rich->m_HrefInfos.empty());
  EXPECT_EQ(ShownImages(), 0);
  EXPECT_EQ(rich->RealLength, platform::Utf16Length("하루단 키우기"));
  // One glyph box per UTF-16 unit, never per UTF-8 byte; surrogate pairs share one box.
  EXPECT_EQ(rich->Glyphs().glyphs.size(), 7u);
  // The emoji takes two UTF-16 units, so the four entries are a, high half, low half, b. Entries 1
  // and 2 share an x, and b at entry 3 lies to their right.
  rich->SetText("a😀b");
  ASSERT_EQ(rich->Glyphs().glyphs.size(), 4u);
  EXPECT_EQ(rich->Glyphs().glyphs[1].x, rich->Glyphs().glyphs[2].x);
  EXPECT_GT(rich->Glyphs().glyphs[3].x, rich->Glyphs().glyphs[1].x);
}

TEST_F(RichTextTest, AWrappedLinkHasTwoBoxesAndEitherClickRaisesIt) {
  // Half the fixture's width, which forces the long link to break across lines.
  rich->gameObject->rect->SetSizeDelta(engine::Vec2(200, rich->gameObject->rect->sizeDelta().y));
  rich->SetText("앞 <a href=shop>상점으로 가는 아주 긴 링크 글자</a> 뒤 <a href=mail>우편</a>");
  ASSERT_EQ(rich->m_HrefInfos.size(), 2u);
  EXPECT_NE(rich->m_OutputText.find("<color=#4DA3FF>상점으로"), std::string::npos);
  const RichText::HrefInfo& link = rich->m_HrefInfos[0];
  EXPECT_EQ(link.name, "shop");
  // Counted in visible text: "앞" and a space make 2. The colour tag inserted before the link in
  // m_OutputText does not shift it.
  EXPECT_EQ(link.startIndex, 2);
  // Stops the test here if the link did not wrap, since boxes[1] is read below.
  ASSERT_GE(link.boxes.size(), 2u);
  std::vector<std::string> clicked;
  rich->onHrefClick().Add([&](const std::string& n) { clicked.push_back(n); });
  platform::SetLogCapture(true);
  engine::Rect world = rich->gameObject->rect->WorldRect();
  // Link boxes are relative to the text's own rect, so its world origin is added to aim at the
  // centre of each box.
  for (const engine::Rect& b : {link.boxes[0], link.boxes[1]})
    rich->OnPointerClick({{world.x + b.x + b.w / 2, world.y + b.y + b.h / 2}, {}, {}, 0});
  const engine::Rect& m = rich->m_HrefInfos[1].boxes.at(0);
  rich->OnPointerClick({{world.x + m.x + m.w / 2, world.y + m.y + m.h / 2}, {}, {}, 0});
  rich->OnPointerClick({{world.x + 1, world.y + 1}, {}, {}, 0});  // "앞": no link
  EXPECT_EQ(clicked, (std::vector<std::string>{"shop", "shop", "mail"}));
  // Each raised link is also written to the error log by name, and only those.
  const std::string log = platform::CapturedLog();
  platform::SetLogCapture(false);
  EXPECT_EQ(log, "error: shop\nerror: shop\nerror: mail\n");
  // The window draws the layout's lines.
  EXPECT_NE(rich->DrawnText().find('\n'), std::string::npos);
}

TEST_F(RichTextTest, ThePoolGrowsToTheQuadsAndHidesTheRest) {
  // Image children that already exist are taken into the pool: with these two in place, three
  // quads need just one more image, giving a pool of 3.
  for (int i = 0; i < 2; ++i) {
    engine::GameObject* o = engine::CreateUIObject("Pooled" + std::to_string(i), rich->gameObject);
    o->AddComponent<engine::Image>();
  }
  rich->SetText(Quad("gold") + Quad("ruby") + Quad("medal"));
  EXPECT_EQ(rich->m_ImagesPool.size(), 3u);
  EXPECT_EQ(ShownImages(), 3);
  EXPECT_EQ(rich->m_ImagesPool[1]->sprite, "ruby");
  // These children are added after the pool was filled, and inactive. The next SetText still picks
  // them up, so the pool becomes 3 + 2 = 5, with the surplus two left hidden.
  for (int i = 0; i < 2; ++i) {
    engine::GameObject* o = engine::CreateUIObject("Extra" + std::to_string(i), rich->gameObject);
    o->AddComponent<engine::Image>()->gameObject->SetActive(false);
  }
  rich->SetText(Quad("gold") + "x" + Quad("ruby") + Quad("medal"));
  EXPECT_EQ(rich->m_ImagesPool.size(), 5u);
  EXPECT_EQ(ShownImages(), 3);
  EXPECT_FALSE(rich->m_ImagesPool[3]->gameObject->activeSelf());
  EXPECT_FALSE(rich->m_ImagesPool[4]->gameObject->activeSelf());
  // One unit for the "x", plus a fixed m_EmojiCharSize for each of the three quads, whatever the
  // length of their markup.
  EXPECT_EQ(rich->RealLength, 1 + 3 * RichText::m_EmojiCharSize);
}

TEST_F(RichTextTest, AQuadAfterKoreanTextSitsAfterItsGlyphs) {
  rich->SetText("골드 획득" + Quad("gold") + "!");
  ASSERT_EQ(rich->m_ImagesVertexIndex.size(), 1u);
  EXPECT_EQ(rich->m_ImagesVertexIndex[0], 5);  // five UTF-16 units, not thirteen bytes
  const auto& g = rich->Glyphs().glyphs;
  // The same words laid out alone give the x at which the placeholder glyph, entry 5, has to
  // start.
  float korean = engine::TextMetrics::LayoutGlyphs("골드 획득", 26, false, 0).width;
  engine::Vec2 at = rich->m_ImagesPool[0]->gameObject->transform.localPosition();
  // The image is centred on its placeholder glyph, hence the half width.
  EXPECT_NEAR(at.x, g[5].x + g[5].w / 2, 0.01f);
  EXPECT_NEAR(g[5].x, korean, 0.01f);
  EXPECT_EQ(rich->DrawnText(), "골드 획득\u3000!");  // the placeholder is blank
  EXPECT_LAYOUT_OK(canvas);
}

TEST_F(RichTextTest, PlayerTextsAreDrawnLiterally) {
  // Holds a quad, a link and a colour tag, each of which SetText would interpret as markup.
  const std::string nick = "<quad name=a#gold size=26 width=1/><a href=evil>눌러</a><color=red>x</color>";
  rich->SetPlayerText(nick);
  std::string drawn = rich->DrawnText();
  std::erase(drawn, '\n');  // the layout's line breaks
  EXPECT_EQ(drawn, nick);
  EXPECT_FALSE(rich->richText);
  EXPECT_TRUE(rich->m_HrefInfos.empty());
  EXPECT_EQ(ShownImages(), 0);
  EXPECT_FALSE(rich->HandlesPointer());
}

// Malformed tags must yield no quad and no link, while a well-formed quad with an excessive size
// still counts as one quad and has its size limited.
TEST_F(RichTextTest, BrokenMarkupIsPlainAndHugeSizesAreClamped) {
  struct Case { std::string text; size_t quads; size_t links; };
  // The four rejected texts have, in order, a size that is not a number, an empty href, a link
  // without its closing tag, and a quad that lacks the closing slash.
  const Case cases[] = {{"<quad name=a#gold size=x width=1/>", 0, 0},
                        {"<a href=>빈 링크</a>", 0, 0},
                        {"<a href=open>닫히지 않음", 0, 0},
                        {"<quad name=a#gold size=26 width=1>", 0, 0},
                        {Quad("gold", "99999999"), 1, 0},
                        {Quad("gold", "50%") + "<a href=x>y</a>", 1, 1}};
  for (const Case& c : cases) {
    rich->SetText(c.text);
    EXPECT_EQ(rich->m_ImagesVertexIndex.size(), c.quads) << c.text;
    EXPECT_EQ(rich->m_HrefInfos.size(), c.links) << c.text;
  }
  rich->SetText(Quad("gold", "99999999"));
  // The limit scales with the font: kMaxQuadFactor times the size of 26.
  EXPECT_EQ(rich->m_ImagesPool[0]->gameObject->rect->sizeDelta().x, RichText::kMaxQuadFactor * 26);
  rich->SetText(Quad("gold", "50%"));
  // A percentage is taken of the font size: 50% of 26 is 13.
  EXPECT_EQ(rich->m_ImagesPool[0]->gameObject->rect->sizeDelta().x, 13);
}

TEST_F(RichTextTest, FlipbooksCountUpToTheFirstMissingSprite) {
  engine::Image* img = rich->gameObject->AddComponent<engine::Image>();
  ImageAnimation* a = ImageAnimation::Begin(img, {"f_0", "", "f_2"}, 0.25f, false);
  // The empty second name ends the count at 1, so "f_2" is not reached and a full second of frames
  // leaves "f_0" showing.
  EXPECT_EQ(a->m_spriteCount, 1);
  host->Step(60, 1.0f / 60);
  EXPECT_EQ(img->sprite, "f_0");
  // A "gif" quad animates through the catalogue's frames, in real time (also when paused).
  rich->SetText(Quad("gifcoin_a"));
  engine::Image* q = rich->m_ImagesPool.back();
  auto* anim = q->gameObject->GetComponent<ImageAnimation>();
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->m_sprites, (std::vector<std::string>{"gifcoin_0", "gifcoin_1", "gifcoin_2"}));
  // With scaled time stopped, 20 steps of 1/60 s still make a third of a second of real time,
  // enough to move on by one frame.
  engine::Time::timeScale = 0;
  host->Step(20, 1.0f / 60);
  EXPECT_EQ(q->sprite, "gifcoin_1");
  // The time scale is global, so it is put back for the tests that follow.
  engine::Time::timeScale = 1;
}

// The layout kerns neighbours as the font (and so the window's renderer) does: a kerned pair
// sits closer than its advances, a line start has no kerning, and a kerned text's laid width
// is the drawn width within a pixel per pair instead of drifting by every pair's kerning.
TEST_F(RichTextTest, GlyphsAreKernedAsTheWindowDrawsThem) {
  if (!engine::TextMetrics::HasFont()) GTEST_SKIP() << "no font: no kerning to apply";
  const engine::TextMetrics::GlyphLayout a = engine::TextMetrics::LayoutGlyphs("A", 26, false, 0);
  const engine::TextMetrics::GlyphLayout av = engine::TextMetrics::LayoutGlyphs("AV", 26, false, 0);
  ASSERT_EQ(av.glyphs.size(), 2u);
  EXPECT_LT(av.glyphs[1].kern, 0) << "NanumGothic kerns A and V";
  // V starts at A's advance plus the negative kerning, so the kerning is stored on the second
  // glyph of a pair.
  EXPECT_FLOAT_EQ(av.glyphs[1].x, a.glyphs[0].w + av.glyphs[1].kern);

  const engine::TextMetrics::GlyphLayout split = engine::TextMetrics::LayoutGlyphs("A\nV", 26, false, 0);
  // The line break has an entry of its own at index 1, which puts V at index 2.
  EXPECT_FLOAT_EQ(split.glyphs[2].x, 0);
  EXPECT_FLOAT_EQ(split.glyphs[2].kern, 0);

  const std::string text = "AVAVAVAVAVToToToYoYoLTLT";
  const engine::TextMetrics::GlyphLayout laid = engine::TextMetrics::LayoutGlyphs(text, 26, false, 0);
  // Summed separately so that the unkerned width can be compared with the drawn one below.
  float advances = 0, kerning = 0;
  for (const auto& g : laid.glyphs) {
    advances += g.w;
    kerning += g.kern;
  }
  // Without a sizeable total kerning, the closing comparison would prove nothing.
  ASSERT_LT(kerning, -10) << "the pairs kern";
  const float drawn = engine::TextMetrics::Measure(text, 26).x;
  // Half a pixel for each of the 24 characters allows a difference of 12 pixels.
  EXPECT_NEAR(laid.width, drawn, 0.5f * static_cast<float>(text.size()));
  // The kerned layout must come closer to the drawn width than the bare advances do.
  EXPECT_GT(std::abs(advances - drawn), std::abs(laid.width - drawn));

  // A link over a kerned word is boxed where its glyphs are drawn.
  rich->SetText("AV<a href=x>AV</a>");
  ASSERT_EQ(rich->m_HrefInfos.size(), 1u);
  ASSERT_EQ(rich->m_HrefInfos[0].boxes.size(), 1u);
  const engine::TextMetrics::GlyphLayout four = engine::TextMetrics::LayoutGlyphs("AVAV", 26, false, 0);
  // The link's first glyph is entry 2 of the full text, so its box must include the kerning
  // between the plain V and the linked A, across the tag.
  EXPECT_FLOAT_EQ(rich->m_HrefInfos[0].boxes[0].x, four.glyphs[2].x);
}
