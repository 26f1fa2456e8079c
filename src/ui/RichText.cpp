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
#include "platform/Log.h"
#include "platform/Text.h"

using engine::GameObject;
using engine::Image;
using engine::Rect;

namespace {

// The two patterns with one more group around the whole match (its place in the text).
const RE2& QuadRegex() {
  // substr(4) cuts the pattern's first four characters and the same-length (?s) goes back in front
  // of the added group, so a pattern that began with anything else would lose part of its own
  // text.
  static const RE2 re("(?s)(" + std::string(RichText::kQuadPattern).substr(4) + ")");
  return re;
}
const RE2& HrefRegex() {
  static const RE2 re("(?s)(" + std::string(RichText::kHrefPattern).substr(4) + ")");
  return re;
}

constexpr const char* kPlaceholder = "\u3000";

// A value ending in % is a share of the font size, otherwise it is taken as units. At font size
// 20, "150%" gives 30 and "50%" gives 10. Text without a number reads as 0, as does an infinite or
// NaN value, and ends at the lower bound of 1 unit.
float QuadSize(const std::string& value, int fontSize) {
  bool share = !value.empty() && value.back() == '%';
  float v = std::strtof(value.c_str(), nullptr);
  if (share) v = v / 100 * static_cast<float>(fontSize);
  if (!std::isfinite(v)) v = 0;
  return std::clamp(v, 1.0f, RichText::kMaxQuadFactor * static_cast<float>(fontSize));
}

// Rounds up to whole font sizes: 30 at font size 20 gives 2. The 0.001 keeps float noise in an
// exact multiple, such as 2.0000002, from adding a third space.
int PlaceholderCount(float size, int fontSize) {
  return std::max(1, static_cast<int>(std::ceil(size / static_cast<float>(std::max(1, fontSize)) - 0.001f)));
}

// One quad tag of a text: where it is and its groups.
struct QuadTag {
  size_t at = 0, length = 0;
  std::string name, size;
};

std::vector<QuadTag> FindQuads(const std::string& markup) {
  std::vector<QuadTag> tags;
  re2::StringPiece in(markup);
  re2::StringPiece whole, name, size, width;
  // whole points into markup, so the pointer difference is the tag's byte offset. Each match moves
  // `in` past itself, so the tags come out ascending and never overlap, which BlankQuads relies
  // on.
  while (RE2::FindAndConsume(&in, QuadRegex(), &whole, &name, &size, &width))
    tags.push_back({static_cast<size_t>(whole.data() - markup.data()), whole.size(), std::string(name), std::string(size)});
  return tags;
}

// The text with each quad replaced by its placeholders; `offsets` (ascending, outside tags) are
// mapped to their places in it.
std::string BlankQuads(const std::string& markup, const std::vector<QuadTag>& quads, int fontSize,
                       const std::vector<size_t>& offsets, std::vector<size_t>& mapped) {
  mapped.assign(offsets.size(), 0);
  std::string out;
  out.reserve(markup.size());
  size_t k = 0, last = 0;
  for (const QuadTag& q : quads) {
    // last is the end of the previous tag in markup and out.size() is where that place landed.
    // With a 5-byte tag at 2 that becomes one 3-byte space, offset 2 stays 2 and offset 8 becomes
    // 5 + (8 - 7) = 6.
    for (; k < offsets.size() && offsets[k] <= q.at; ++k) mapped[k] = out.size() + (offsets[k] - last);
    out.append(markup, last, q.at - last);
    int n = PlaceholderCount(QuadSize(q.size, fontSize), fontSize);
    for (int i = 0; i < n; ++i) out += kPlaceholder;
    last = q.at + q.length;
    // An offset inside the tag has no place of its own in the output, so it goes to the end of the
    // placeholders.
    for (; k < offsets.size() && offsets[k] < last; ++k) mapped[k] = out.size();
  }
  for (; k < offsets.size(); ++k) mapped[k] = out.size() + (std::min(offsets[k], markup.size()) - last);
  out.append(markup, last, std::string::npos);
  return out;
}

// The UTF-16 units of the drawn text before each of `offsets` (byte offsets into `markup`,
// outside any tag, in any order): one colour pass of engine::ParseColorMarkup over the whole
// text, instead of stripping every prefix again.
std::vector<int> PlainUnitsAt(const std::string& markup, const std::vector<QuadTag>& quads,
                              const std::vector<size_t>& unordered, int fontSize) {
  // Sorts indices rather than the offsets themselves, so one forward walk serves them all and the
  // results can go back in the caller's order at the end.
  std::vector<size_t> order(unordered.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return unordered[a] < unordered[b]; });
  std::vector<size_t> offsets(unordered.size());
  for (size_t i = 0; i < order.size(); ++i) offsets[i] = unordered[order[i]];
  std::vector<size_t> mapped;
  const std::string replaced = BlankQuads(markup, quads, fontSize, offsets, mapped);
  std::vector<int> sorted(offsets.size(), 0);
  std::string plain;
  plain.reserve(replaced.size());
  size_t depth = 0, next = 0, countedBytes = 0;
  int counted = 0;
  // Records the unit count for each offset up to i. It measures only what was added to plain since
  // the last offset, so plain must already hold everything drawn before i, and nothing after it,
  // when this is called.
  auto note = [&](size_t i) {
    for (; next < mapped.size() && mapped[next] <= i; ++next) {
      counted += platform::Utf16Length(std::string_view(plain).substr(countedBytes));
      countedBytes = plain.size();
      sorted[next] = counted;
    }
  };
  const size_t n = replaced.size();
  for (size_t i = 0; i < n;) {
    if (replaced[i] != '<') {
      size_t j = std::min(replaced.find('<', i), n);
      // Plain stretches are copied in one go but cut at each offset, so note sees the text exactly
      // up to it. The max keeps the copy from going backwards when an offset fell inside a colour
      // tag already skipped.
      for (; next < mapped.size() && mapped[next] < j; ) {
        size_t m = std::max(mapped[next], i);
        plain.append(replaced, i, m - i);
        i = m;
        note(i);
      }
      plain.append(replaced, i, j - i);
      i = j;
      continue;
    }
    note(i);
    // These tag rules must agree with engine::ParseColorMarkup, whose runs Rebuild lays out. A tag
    // skipped here but drawn there, or the reverse, would shift every later link box and quad
    // image. A colour value that does not parse leaves the tag as drawn text.
    if (replaced.compare(i, 7, "<color=") == 0) {
      size_t end = replaced.find('>', i);
      if (end != std::string::npos) {
        std::string_view val(replaced.data() + i + 7, end - i - 7);
        if (val.size() >= 2 && (val.front() == '"' || val.front() == '\'')) val = val.substr(1, val.size() - 2);
        engine::Color c;
        if (engine::ParseColorValue(val, c)) {
          ++depth;
          i = end + 1;
          continue;
        }
      }
    } else if (depth > 0 && replaced.compare(i, 8, "</color>") == 0) {
      // A closing tag is markup only while a colour is open; a stray one falls through and is
      // counted as text.
      --depth;
      i += 8;
      continue;
    }
    plain += replaced[i++];
  }
  // Settles the offsets at the very end of the text, which the loop never reaches.
  note(SIZE_MAX);
  std::vector<int> units(offsets.size(), 0);
  for (size_t i = 0; i < order.size(); ++i) units[order[i]] = sorted[i];
  return units;
}

std::string Hex(engine::Color c) {
  // Clamps before scaling, so each channel fits two hex digits: 0.5 becomes 128, written 80.
  auto b = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", b(c.r), b(c.g), b(c.b), b(c.a));
  return buf;
}

// A stray continuation byte or an invalid lead byte counts as 1, so the loop in emit still moves
// on over broken UTF-8.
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
  Text::SetText(t);
  UpdateQuadImage();
}

// Draws t literally: with playerText_ set, UpdateQuadImage skips GetOutputText and Rebuild skips
// the colour parse, so tags in the string make no links, images or colours.
void RichText::SetPlayerText(const std::string& t) {
  playerText_ = true;
  richText = false;
  Text::SetText(t);
  UpdateQuadImage();
}

// Turns each link into its inner text inside a colour tag, then works out in drawn UTF-16 units
// where links and quads begin. Besides returning the markup it refills m_HrefInfos, quadTags_ and
// quadGlyphs_, which UpdateQuadImage and Rebuild read afterwards.
std::string RichText::GetOutputText() {
  s_TextBuilder.clear();
  m_HrefInfos.clear();
  std::vector<size_t> bounds;  // each link's first and past-last byte in the output
  re2::StringPiece in(text());
  re2::StringPiece whole, href, inner, close;
  size_t last = 0;
  while (RE2::FindAndConsume(&in, HrefRegex(), &whole, &href, &inner, &close)) {
    size_t at = static_cast<size_t>(whole.data() - text().data());
    s_TextBuilder.append(text(), last, at - last);
    s_TextBuilder += "<color=#4DA3FF>";  // the sapphire blue: pure blue does not read on the dark panels
    HrefInfo info;
    info.name = std::string(href);
    m_HrefInfos.push_back(std::move(info));
    // Taken after the opening colour tag and again before the closing one, so both bounds lie
    // outside the tags as PlainUnitsAt requires.
    bounds.push_back(s_TextBuilder.size());
    s_TextBuilder.append(inner.data(), inner.size());
    bounds.push_back(s_TextBuilder.size());
    s_TextBuilder += "</color>";
    last = at + whole.size();
  }
  s_TextBuilder.append(text(), last, std::string::npos);

  // The quads of the output and, in the same colour pass, where each link and quad begins.
  std::vector<QuadTag> tags = FindQuads(s_TextBuilder);
  // The link bounds come first, two per link, then one offset per quad, and units keeps that
  // order. With two links and one quad, units 0 to 3 belong to the links and unit 4 to the quad.
  std::vector<size_t> offsets = bounds;
  for (const QuadTag& t : tags) offsets.push_back(t.at);
  std::vector<int> units = offsets.empty() ? std::vector<int>() : PlainUnitsAt(s_TextBuilder, tags, offsets, fontSize);
  for (size_t i = 0; i < m_HrefInfos.size(); ++i) {
    m_HrefInfos[i].startIndex = units[2 * i];
    m_HrefInfos[i].endIndex = units[2 * i + 1];
  }
  quadTags_.clear();
  quadGlyphs_.assign(units.begin() + static_cast<std::ptrdiff_t>(bounds.size()), units.end());
  for (QuadTag& t : tags) quadTags_.push_back({t.at, t.length, std::move(t.name), std::move(t.size)});
  return s_TextBuilder;
}

// Parses the current text again, matches pooled child images to its quads and ends in Rebuild.
// Setting seen_ first tells LateUpdate that this text is already handled.
void RichText::UpdateQuadImage() {
  seen_ = text();
  quads_.clear();
  m_ImagesVertexIndex.clear();
  if (playerText_) {
    m_OutputText = text();
    m_HrefInfos.clear();
    quadTags_.clear();
    quadGlyphs_.clear();
  } else {
    m_OutputText = GetOutputText();
  }
  int tagLength = 0;
  std::vector<Image*> pool;
  if (gameObject) gameObject->GetComponentsInChildren<Image>(pool, true);
  m_ImagesPool = pool;
  for (size_t t = 0; t < quadTags_.size(); ++t) {
    const QuadSpan& tag = quadTags_[t];
    tagLength += platform::Utf16Length(std::string_view(m_OutputText).substr(tag.at, tag.length));
    Quad q;
    const std::string& n = tag.name;
    size_t hash = n.find('#');
    // The name may be "atlas#sprite"; without a # the whole name is the sprite and the atlas part
    // stays empty. For "emoji#gif1_0" the sprite is gif1_0, and its gif prefix turns the frame
    // animation on.
    q.sprite = hash == std::string::npos ? n : n.substr(hash + 1);
    q.size = QuadSize(tag.size, fontSize);
    q.glyph = quadGlyphs_[t];
    m_ImagesVertexIndex.push_back(q.glyph);
    quads_.push_back(q);
    if (m_ImagesPool.size() < quads_.size() && gameObject) {
      GameObject* o = engine::CreateUIObject("Quad" + std::to_string(quads_.size() - 1), gameObject);
      // A single anchor point with a centred pivot lets Rebuild place the image by its centre,
      // while sizeDelta alone gives its size.
      o->rect->SetAnchorMin({0, 0});
      o->rect->SetAnchorMax({0, 0});
      o->rect->SetPivot({0.5f, 0.5f});
      o->transform.SetLocalPosition({0, 0});
      auto* img = o->AddComponent<Image>();
      img->raycastTarget = false;
      m_ImagesPool.push_back(img);
    }
    if (quads_.size() <= m_ImagesPool.size()) {
      Image* img = m_ImagesPool[quads_.size() - 1];
      img->gameObject->rect->SetSizeDelta({q.size, q.size});
      img->sprite = q.sprite;
      img->gameObject->SetActive(true);
      SetImageAnimationActive(img, n.substr(0, hash == std::string::npos ? 0 : hash), q.sprite,
                              q.sprite.rfind("gif", 0) == 0);
    }
  }
  // Each quad counts as m_EmojiCharSize units in place of its tag: two letters and a 20-unit tag
  // give 22 + m_EmojiCharSize - 20. Link and colour markup still counts, since the length is that
  // of the raw text.
  RealLength = platform::Utf16Length(text()) + m_EmojiCharSize * static_cast<int>(quads_.size()) - tagLength;
  // Surplus images are hidden, not destroyed, so a later text with more quads can use them again.
  for (size_t i = quads_.size(); i < m_ImagesPool.size(); ++i) m_ImagesPool[i]->gameObject->SetActive(false);
  Rebuild();
}

// Lays out the text already parsed by UpdateQuadImage: it breaks the lines, writes them into
// drawn_, then places the quad images and link boxes. Because it parses no links or quads,
// LateUpdate can call it alone when only the width changes.
void RichText::Rebuild() {
  const float width = gameObject && gameObject->rect ? gameObject->rect->sizeDelta().x : 0;
  seenWidth_ = width;
  // The drawn markup: quads blanked (player texts stay as written).
  if (playerText_) {
    plainLaid_ = m_OutputText;
  } else {
    std::vector<QuadTag> tags;
    tags.reserve(quadTags_.size());
    for (const QuadSpan& t : quadTags_) tags.push_back({t.at, t.length, {}, t.size});
    std::vector<size_t> none;
    const std::string marked = BlankQuads(m_OutputText, tags, fontSize, {}, none);
    runs_ = engine::ParseColorMarkup(marked);
    plainLaid_.clear();
    for (const engine::TextRun& r : runs_) plainLaid_ += r.text;
  }
  // Glyphs are indexed by UTF-16 unit of plainLaid_, the same count PlainUnitsAt returns, so
  // startIndex, endIndex and a quad's glyph can index them directly.
  layout_ = engine::TextMetrics::LayoutGlyphs(plainLaid_, fontSize, bold, width);

  // The drawn text carries the layout's line breaks, so the window draws the lines laid out here.
  drawn_.clear();
  // unit runs on across calls, because one laid-out line can span several colour runs.
  auto emit = [&](const std::string& piece, size_t& unit) {
    for (size_t i = 0; i < piece.size();) {
      size_t n = std::min(Utf8Len(static_cast<unsigned char>(piece[i])), piece.size() - i);
      // Writes a newline where the layout moves to another line, unless the text already had one
      // there; a second would draw an empty line.
      if (unit > 0 && unit < layout_.glyphs.size() && layout_.glyphs[unit].line != layout_.glyphs[unit - 1].line &&
          plainLaid_[0] != '\0' && !(drawn_.size() && drawn_.back() == '\n'))
        drawn_ += '\n';
      drawn_.append(piece, i, n);
      // A 4-byte UTF-8 character is a surrogate pair in UTF-16 and takes two glyph slots; counting
      // one would put all later breaks out of place.
      unit += n == 4 ? 2 : 1;
      i += n;
    }
  };
  size_t unit = 0;
  if (playerText_) {
    emit(plainLaid_, unit);
  } else {
    for (const engine::TextRun& r : runs_) {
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
    // A quad of size 40 at font size 20 covers 2 placeholders, so it is centred between the left
    // of glyph g and the right of g + 1. If the wrap put them on different lines, it is centred on
    // the first one only.
    int n = PlaceholderCount(q.size, fontSize);
    const engine::TextMetrics::GlyphBox& a = layout_.glyphs[g];
    const engine::TextMetrics::GlyphBox& b = layout_.glyphs[std::min(layout_.glyphs.size() - 1, g + n - 1)];
    float x1 = b.line == a.line ? b.x + b.w : a.x + a.w;
    m_ImagesPool[i]->gameObject->transform.SetLocalPosition({(a.x + x1) / 2, a.y + layout_.lineHeight / 2});
  }
  // One box per line each link covers.
  for (HrefInfo& h : m_HrefInfos) {
    h.boxes.clear();
    for (int gi = h.startIndex; gi < h.endIndex && gi < static_cast<int>(layout_.glyphs.size()); ++gi) {
      const auto& g = layout_.glyphs[static_cast<size_t>(gi)];
      Rect r{g.x, g.y, g.w, layout_.lineHeight};
      // Extends the last box while the glyphs stay on one line and opens a new box at a line
      // change. A link over glyphs 3 to 7 that wraps after 5 gets two boxes, 3 to 5 and 6 to 7.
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
  const float width = gameObject && gameObject->rect ? gameObject->rect->sizeDelta().x : 0;
  // Picks up text changed without SetText or SetPlayerText. A new width moves the line breaks but
  // not the links or quads, so Rebuild is enough.
  if (text() != seen_) UpdateQuadImage();
  else if (width != seenWidth_) Rebuild();
}

void RichText::OnPointerClick(const engine::PointerEvent& e) {
  if (!gameObject || !gameObject->rect) return;
  Rect world = gameObject->rect->WorldRect();
  engine::Vec2 size = gameObject->rect->Size();
  // Link boxes are in unscaled local units, so the click is divided by the drawn scale: a 200-wide
  // rect drawn 100 wide has sx 0.5, and a click 30 from its left edge is at local 60. A rect of
  // zero size uses 1 to avoid dividing by zero.
  float sx = size.x > 0 ? world.w / size.x : 1, sy = size.y > 0 ? world.h / size.y : 1;
  engine::Vec2 local{(e.position.x - world.x) / sx, (e.position.y - world.y) / sy};
  for (const HrefInfo& h : m_HrefInfos)
    for (const Rect& b : h.boxes)
      if (local.x >= b.x && local.x < b.x + b.w && local.y >= b.y && local.y < b.y + b.h) {
        m_OnHrefClick.Invoke(h.name);
        platform::LogError(h.name);
        return;
      }
}

void RichText::SetImageAnimationActive(Image* image, const std::string& /*atlasname*/, const std::string& name,
                                       bool active) {
  if (!image) return;
  auto* anim = image->gameObject->GetComponent<ImageAnimation>();
  if (!active) {
    // Images are pooled, so one that was animated may now hold a still sprite; a running animation
    // would overwrite it with its old frames.
    if (anim) anim->SetEnabled(false);
    return;
  }
  if (!gameObject || !gameObject->activeInHierarchy()) return;
  // The frames are the catalogue's "{prefix}_0".."_2".
  std::string prefix = name.substr(0, name.find('_'));
  std::vector<std::string> frames;
  for (int i = 0; i < 3; ++i) frames.push_back(prefix + "_" + std::to_string(i));
  anim = ImageAnimation::Begin(image, frames, kFrameGap, false);
  // An earlier still sprite may have switched this component off, and Begin does not switch it
  // back on.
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

// Counts names up to the first empty one, so the usable frames are an unbroken run from slot 0.
void ImageAnimation::Count() {
  m_spriteCount = 0;
  while (m_spriteCount < static_cast<int>(m_sprites.size()) && !m_sprites[static_cast<size_t>(m_spriteCount)].empty())
    ++m_spriteCount;
}

// frame must be below m_spriteCount; the callers check that the count is above 0 first.
void ImageAnimation::Show(int frame) {
  m_curFrame = frame;
  if (!image) return;
  image->sprite = m_sprites[static_cast<size_t>(frame)];
  if (m_autoNativeSize) image->SetNativeSize();
}

void ImageAnimation::SetSprites(const std::vector<std::string>& sprites, float frameGap, bool autoNativeSize) {
  // The list grows but never shrinks. Going from 5 names to 3 leaves slots 3 and 4 blank, and
  // Count then stops at 3.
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
  // Restarts the gap from now, so a long stall moves the animation on by one frame rather than
  // making it catch up.
  m_lastTime = now;
  Show(m_curFrame + 1 >= m_spriteCount ? 0 : m_curFrame + 1);
}
