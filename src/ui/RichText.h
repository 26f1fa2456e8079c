// RichText: a text with two kinds of inline markup over the engine's colour tags, for the
// game's own texts only:
//   <quad name=atlas#sprite size=32 width=1/>   an inline image (size in canvas units, or "50%"
//                                               of the font size) over a blanked placeholder
//   <a href=name>text</a>                       a link drawn in light blue; a click on it raises
//                                               onHrefClick(name)
// Player and service texts go through SetPlayerText: drawn literally, no quads, links or colour.
//
// Lifecycle: SetText (or a changed `text`, seen in LateUpdate) runs UpdateQuadImage, which
// rebuilds the output text, the links and the pooled images, then the layout step places the
// images and the link boxes from engine::TextMetrics::LayoutGlyphs: one glyph box per UTF-16
// unit of the drawn text, the same headless and in the window. The text is laid out from the
// top left; the renderer draws the layout's own line breaks.
//
// Indices (m_ImagesVertexIndex, HrefInfo) are UTF-16 units of the drawn text (our mesh is the
// glyph list: one entry per unit, not four vertices).
#pragma once
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/TextMetrics.h"
#include "engine/UI.h"

class ImageAnimation;

class RichText : public engine::Text {
 public:
  struct HrefInfo {
    int startIndex = 0;  // first glyph of the link text
    int endIndex = 0;    // one past its last glyph
    std::string name;
    std::vector<engine::Rect> boxes;  // local, one per line the link covers
  };
  using HrefClickEvent = engine::Event<const std::string&>;

  static constexpr const char* kQuadPattern = R"((?s)<quad name=(.+?) size=(\d*\.?\d+%?) width=(\d*\.?\d+%?)/>)";
  static constexpr const char* kHrefPattern = R"((?s)<a href=([^>\n\s]+)>(.*?)(</a>))";
  static constexpr int m_EmojiCharSize = 4;
  static constexpr float kMaxQuadFactor = 4;  // a quad is at most 4 font sizes wide
  static constexpr float kFrameGap = 0.25f;   // flipbook frames, real time

  static inline std::string s_TextBuilder;  // shared while building an output text
  std::vector<engine::Image*> m_ImagesPool;
  std::vector<int> m_ImagesVertexIndex;
  int RealLength = 0;
  std::string m_OutputText;
  std::vector<HrefInfo> m_HrefInfos;
  HrefClickEvent m_OnHrefClick;
  HrefClickEvent& onHrefClick() { return m_OnHrefClick; }

  RichText();
  // The game's own text, with markup.
  void SetText(const std::string& t);
  // A text from outside the game: drawn exactly as written.
  void SetPlayerText(const std::string& t);
  bool IsPlayerText() const { return playerText_; }

  std::string GetOutputText();
  void UpdateQuadImage();
  // The layout step: places the quad images and the link boxes.
  void Rebuild();
  // The glyph layout of the drawn text (local coordinates from the rect's top left).
  const engine::TextMetrics::GlyphLayout& Glyphs() const { return layout_; }

  const std::string& DrawnText() const override { return drawn_; }
  bool HandlesPointer() const override { return !m_HrefInfos.empty(); }
  void OnPointerClick(const engine::PointerEvent& e) override;
  void LateUpdate() override;

  void SetImageAnimationActive(engine::Image* image, const std::string& atlasname, const std::string& name, bool active);

 private:
  struct Quad {
    std::string sprite;
    float size = 0;
    int glyph = 0;
  };
  std::vector<Quad> quads_;
  engine::TextMetrics::GlyphLayout layout_;
  std::string drawn_;      // the output with quads blanked and the layout's line breaks
  std::string plainLaid_;  // the drawn text without markup, as laid out
  std::vector<engine::TextRun> runs_;  // its colour runs (the output with quads blanked)
  struct QuadSpan {
    size_t at = 0, length = 0;  // the tag's bytes in the output
    std::string name, size;
  };
  std::vector<QuadSpan> quadTags_;  // the output's quad tags, found once per text
  std::vector<int> quadGlyphs_;     // the drawn glyph each one starts at
  std::string seen_;       // the text the output was built from
  float seenWidth_ = -1;
  bool playerText_ = false;
};

// A flipbook on one UI image: shows m_sprites in turn, m_frameGap seconds of real time apart.
// Sprites are catalogue names; an empty name is a missing sprite and ends the count.
class ImageAnimation : public engine::Component {
 public:
  float m_frameGap = 0.25f;
  bool m_autoNativeSize = false;
  std::vector<std::string> m_sprites;
  engine::Image* image = nullptr;
  int m_curFrame = 0;
  int m_spriteCount = 0;
  float m_lastTime = 0;

  static ImageAnimation* Begin(engine::Image* image, const std::vector<std::string>& sprites, float frameGap,
                               bool autoNativeSize);
  void Awake() override;
  void SetSprites(const std::vector<std::string>& sprites, float frameGap, bool autoNativeSize);
  void Update() override;

 private:
  void Count();
  void Show(int frame);
};
