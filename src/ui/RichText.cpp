// RichText and ImageAnimation (ui/RichText.h).
//
// The text is parsed by two RE2 patterns compiled once; anything they do not match (broken
// markup) is drawn as written. Quad sizes are clamped to 1..4 font sizes; a quad's placeholder
// is as many ideographic spaces as it is font sizes wide, so the window draws the same blank the
// layout measured.
#include "ui/RichText.h"

#include <re2/re2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Object.h"
#include "engine/Time.h"
#include "platform/Text.h"

using engine::GameObject;
using engine::Image;
using engine::Rect;

namespace {

// The two patterns with one more group around the whole match (its place in the text).
const RE2& QuadRegex() {
  static const RE2 re("(?s)(" + std::string(RichText::kQuadPattern).substr(4) + ")");
  return re;
}
const RE2& HrefRegex() {
  static const RE2 re("(?s)(" + std::string(RichText::kHrefPattern).substr(4) + ")");
  return re;
}

constexpr const char* kPlaceholder = "\u3000";

float QuadSize(const std::string& value, int fontSize) {
  bool share = !value.empty() && value.back() == '%';
  float v = std::strtof(value.c_str(), nullptr);
  if (share) v = v / 100 * static_cast<float>(fontSize);
  if (!std::isfinite(v)) v = 0;
  return std::clamp(v, 1.0f, RichText::kMaxQuadFactor * static_cast<float>(fontSize));
}

int PlaceholderCount(float size, int fontSize) {
  return std::max(1, static_cast<int>(std::ceil(size / static_cast<float>(std::max(1, fontSize)) - 0.001f)));
}

// The drawn text without markup: quads as their placeholders, colour tags removed.
std::string PlainOf(const std::string& markup, int fontSize) {
  std::string replaced;
  re2::StringPiece in(markup);
  re2::StringPiece whole, name, size, width;
  size_t last = 0;
  while (RE2::FindAndConsume(&in, QuadRegex(), &whole, &name, &size, &width)) {
    size_t at = static_cast<size_t>(whole.data() - markup.data());
    replaced.append(markup, last, at - last);
    int n = PlaceholderCount(QuadSize(std::string(size), fontSize), fontSize);
    for (int i = 0; i < n; ++i) replaced += kPlaceholder;
    last = at + whole.size();
  }
  replaced.append(markup, last, std::string::npos);
  std::string plain;
  for (const engine::TextRun& r : engine::ParseColorMarkup(replaced)) plain += r.text;
  return plain;
}

std::string Hex(engine::Color c) {
  auto b = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", b(c.r), b(c.g), b(c.b), b(c.a));
  return buf;
}

size_t Utf8Len(unsigned char c) { return c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1; }

}  // namespace

RichText::RichText() {
  raycastTarget = true;
  wrap = false;  // the layout step breaks the lines
  alignment = engine::TextAnchor::UpperLeft;
  richText = true;
}

void RichText::SetText(const std::string& t) {
  playerText_ = false;
  richText = true;
  text = t;
  UpdateQuadImage();
}

void RichText::SetPlayerText(const std::string& t) {
  playerText_ = true;
  richText = false;
  text = t;
  UpdateQuadImage();
}

std::string RichText::GetOutputText() {
  s_TextBuilder.clear();
  m_HrefInfos.clear();
  re2::StringPiece in(text);
  re2::StringPiece whole, href, inner, close;
  size_t last = 0;
  while (RE2::FindAndConsume(&in, HrefRegex(), &whole, &href, &inner, &close)) {
    size_t at = static_cast<size_t>(whole.data() - text.data());
    s_TextBuilder.append(text, last, at - last);
    s_TextBuilder += "<color=blue>";
    HrefInfo info;
    info.startIndex = platform::Utf16Length(PlainOf(s_TextBuilder, fontSize));
    info.endIndex = info.startIndex + platform::Utf16Length(PlainOf(std::string(inner), fontSize));
    info.name = std::string(href);
    m_HrefInfos.push_back(std::move(info));
    s_TextBuilder.append(inner.data(), inner.size());
    s_TextBuilder += "</color>";
    last = at + whole.size();
  }
  s_TextBuilder.append(text, last, std::string::npos);
  return s_TextBuilder;
}

void RichText::UpdateQuadImage() {
  seen_ = text;
  quads_.clear();
  m_ImagesVertexIndex.clear();
  if (playerText_) {
    m_OutputText = text;
    m_HrefInfos.clear();
  } else {
    m_OutputText = GetOutputText();
  }
  int tagLength = 0;
  std::vector<Image*> pool;
  if (gameObject) gameObject->GetComponentsInChildren<Image>(pool, true);
  m_ImagesPool = pool;
  if (!playerText_) {
    re2::StringPiece in(m_OutputText);
    re2::StringPiece whole, name, size, width;
    while (RE2::FindAndConsume(&in, QuadRegex(), &whole, &name, &size, &width)) {
      size_t at = static_cast<size_t>(whole.data() - m_OutputText.data());
      tagLength += platform::Utf16Length(std::string(whole));
      Quad q;
      std::string n(name);
      size_t hash = n.find('#');
      q.sprite = hash == std::string::npos ? n : n.substr(hash + 1);
      q.size = QuadSize(std::string(size), fontSize);
      q.glyph = platform::Utf16Length(PlainOf(m_OutputText.substr(0, at), fontSize));
      m_ImagesVertexIndex.push_back(q.glyph);
      quads_.push_back(q);
      if (m_ImagesPool.size() < quads_.size() && gameObject) {
        GameObject* o = engine::CreateUIObject("Quad" + std::to_string(quads_.size() - 1), gameObject);
        o->rect->anchorMin = o->rect->anchorMax = {0, 0};
        o->rect->pivot = {0.5f, 0.5f};
        o->transform.localPosition = {0, 0};
        auto* img = o->AddComponent<Image>();
        img->raycastTarget = false;
        m_ImagesPool.push_back(img);
      }
      if (quads_.size() <= m_ImagesPool.size()) {
        Image* img = m_ImagesPool[quads_.size() - 1];
        img->gameObject->rect->sizeDelta = {q.size, q.size};
        img->sprite = q.sprite;
        img->gameObject->SetActive(true);
        SetImageAnimationActive(img, n.substr(0, hash == std::string::npos ? 0 : hash), q.sprite,
                                q.sprite.rfind("gif", 0) == 0);
      }
    }
  }
  RealLength = platform::Utf16Length(text) + m_EmojiCharSize * static_cast<int>(quads_.size()) - tagLength;
  for (size_t i = quads_.size(); i < m_ImagesPool.size(); ++i) m_ImagesPool[i]->gameObject->SetActive(false);
  Rebuild();
}

void RichText::Rebuild() {
  const float width = gameObject && gameObject->rect ? gameObject->rect->sizeDelta.x : 0;
  seenWidth_ = width;
  // The drawn markup: quads blanked (player texts stay as written).
  std::string marked;
  if (playerText_) {
    plainLaid_ = m_OutputText;
  } else {
    re2::StringPiece in(m_OutputText);
    re2::StringPiece whole, name, size, widthValue;
    size_t last = 0;
    while (RE2::FindAndConsume(&in, QuadRegex(), &whole, &name, &size, &widthValue)) {
      size_t at = static_cast<size_t>(whole.data() - m_OutputText.data());
      marked.append(m_OutputText, last, at - last);
      int n = PlaceholderCount(QuadSize(std::string(size), fontSize), fontSize);
      for (int i = 0; i < n; ++i) marked += kPlaceholder;
      last = at + whole.size();
    }
    marked.append(m_OutputText, last, std::string::npos);
    plainLaid_ = PlainOf(marked, fontSize);
  }
  layout_ = engine::TextMetrics::LayoutGlyphs(plainLaid_, fontSize, bold, width);

  // The drawn text carries the layout's line breaks, so the window draws the lines laid out here.
  drawn_.clear();
  auto emit = [&](const std::string& piece, size_t& unit) {
    for (size_t i = 0; i < piece.size();) {
      size_t n = std::min(Utf8Len(static_cast<unsigned char>(piece[i])), piece.size() - i);
      if (unit > 0 && unit < layout_.glyphs.size() && layout_.glyphs[unit].line != layout_.glyphs[unit - 1].line &&
          plainLaid_[0] != '\0' && !(drawn_.size() && drawn_.back() == '\n'))
        drawn_ += '\n';
      drawn_.append(piece, i, n);
      unit += n == 4 ? 2 : 1;
      i += n;
    }
  };
  size_t unit = 0;
  if (playerText_) {
    emit(plainLaid_, unit);
  } else {
    for (const engine::TextRun& r : engine::ParseColorMarkup(marked)) {
      if (r.hasColor) drawn_ += "<color=" + Hex(r.color) + ">";
      emit(r.text, unit);
      if (r.hasColor) drawn_ += "</color>";
    }
  }

  // Quad images over their placeholders.
  for (size_t i = 0; i < quads_.size() && i < m_ImagesPool.size(); ++i) {
    const Quad& q = quads_[i];
    size_t g = static_cast<size_t>(q.glyph);
    if (g >= layout_.glyphs.size()) continue;
    int n = PlaceholderCount(q.size, fontSize);
    const engine::TextMetrics::GlyphBox& a = layout_.glyphs[g];
    const engine::TextMetrics::GlyphBox& b = layout_.glyphs[std::min(layout_.glyphs.size() - 1, g + n - 1)];
    float x1 = b.line == a.line ? b.x + b.w : a.x + a.w;
    m_ImagesPool[i]->gameObject->transform.localPosition = {(a.x + x1) / 2, a.y + layout_.lineHeight / 2};
  }
  // One box per line each link covers.
  for (HrefInfo& h : m_HrefInfos) {
    h.boxes.clear();
    for (int gi = h.startIndex; gi < h.endIndex && gi < static_cast<int>(layout_.glyphs.size()); ++gi) {
      const auto& g = layout_.glyphs[static_cast<size_t>(gi)];
      Rect r{g.x, g.y, g.w, layout_.lineHeight};
      if (!h.boxes.empty() && gi > h.startIndex && layout_.glyphs[static_cast<size_t>(gi - 1)].line == g.line) {
        Rect& box = h.boxes.back();
        float right = std::max(box.x + box.w, r.x + r.w);
        box.x = std::min(box.x, r.x);
        box.w = right - box.x;
      } else {
        h.boxes.push_back(r);
      }
    }
  }
}

void RichText::LateUpdate() {
  const float width = gameObject && gameObject->rect ? gameObject->rect->sizeDelta.x : 0;
  if (text != seen_) UpdateQuadImage();
  else if (width != seenWidth_) Rebuild();
}

void RichText::OnPointerClick(const engine::PointerEvent& e) {
  if (!gameObject || !gameObject->rect) return;
  Rect world = gameObject->rect->WorldRect();
  engine::Vec2 size = gameObject->rect->Size();
  float sx = size.x > 0 ? world.w / size.x : 1, sy = size.y > 0 ? world.h / size.y : 1;
  engine::Vec2 local{(e.position.x - world.x) / sx, (e.position.y - world.y) / sy};
  for (const HrefInfo& h : m_HrefInfos)
    for (const Rect& b : h.boxes)
      if (local.x >= b.x && local.x < b.x + b.w && local.y >= b.y && local.y < b.y + b.h) {
        m_OnHrefClick.Invoke(h.name);
        return;
      }
}

void RichText::SetImageAnimationActive(Image* image, const std::string& /*atlasname*/, const std::string& name,
                                       bool active) {
  if (!image) return;
  auto* anim = image->gameObject->GetComponent<ImageAnimation>();
  if (!active) {
    if (anim) anim->SetEnabled(false);
    return;
  }
  if (!gameObject || !gameObject->activeInHierarchy()) return;
  // The frames are the catalogue's "{prefix}_0".."_2".
  std::string prefix = name.substr(0, name.find('_'));
  std::vector<std::string> frames;
  for (int i = 0; i < 3; ++i) frames.push_back(prefix + "_" + std::to_string(i));
  anim = ImageAnimation::Begin(image, frames, kFrameGap, false);
  anim->SetEnabled(true);
}

// ---- ImageAnimation

ImageAnimation* ImageAnimation::Begin(Image* image, const std::vector<std::string>& sprites, float frameGap,
                                      bool autoNativeSize) {
  auto* anim = image->gameObject->GetComponent<ImageAnimation>();
  if (!anim) anim = image->gameObject->AddComponent<ImageAnimation>();
  if (!anim->image) anim->image = image;
  anim->SetSprites(sprites, frameGap, autoNativeSize);
  return anim;
}

void ImageAnimation::Awake() {
  image = gameObject->GetComponent<Image>();
  Count();
  if (m_spriteCount > 0) Show(0);
}

void ImageAnimation::Count() {
  m_spriteCount = 0;
  while (m_spriteCount < static_cast<int>(m_sprites.size()) && !m_sprites[static_cast<size_t>(m_spriteCount)].empty())
    ++m_spriteCount;
}

void ImageAnimation::Show(int frame) {
  m_curFrame = frame;
  if (!image) return;
  image->sprite = m_sprites[static_cast<size_t>(frame)];
  if (m_autoNativeSize) image->SetNativeSize();
}

void ImageAnimation::SetSprites(const std::vector<std::string>& sprites, float frameGap, bool autoNativeSize) {
  if (m_sprites.size() < sprites.size()) m_sprites.resize(sprites.size());
  std::fill(m_sprites.begin(), m_sprites.end(), std::string());
  std::copy(sprites.begin(), sprites.end(), m_sprites.begin());
  m_frameGap = frameGap;
  m_autoNativeSize = autoNativeSize;
  Count();
  m_curFrame = 0;
  m_lastTime = static_cast<float>(engine::Time::realtimeSinceStartup);
  if (m_spriteCount > 0) Show(0);
}

void ImageAnimation::Update() {
  if (m_spriteCount <= 0) return;
  float now = static_cast<float>(engine::Time::realtimeSinceStartup);
  if (now - m_lastTime <= m_frameGap) return;
  m_lastTime = now;
  Show(m_curFrame + 1 >= m_spriteCount ? 0 : m_curFrame + 1);
}
