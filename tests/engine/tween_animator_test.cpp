// Tweens and animators against straightforward reference models of their stepping: the same
// values bit for bit and the same events in the same order on the same frames, across loop
// and clip edges, zero lengths, unsorted tables and speed changes.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/HeadlessHost.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/UI.h"

using namespace engine;

namespace {

uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

// ---- Animator -------------------------------------------------------------------------------

// The plain stepping: every event of the state tested against the window, the loop wrapped
// with fmod. Tables without transitions; handlers change nothing.
struct RefAnimator {
  const AnimatorController* table = nullptr;
  std::string state;
  float t = 0;
  float speed = 1;
  std::vector<std::string> fired;

  const AnimStateDef* Find(const std::string& name) const { return table->Find(name); }
  void Fire(const AnimStateDef& s, float from, float to, bool includeEnd) {
    for (const auto& e : s.events)
      if (e.time >= from && (e.time < to || (includeEnd && e.time <= to))) fired.push_back(e.name);
  }
  void Advance(float dt) {
    if (state.empty()) state = table->defaultState;
    const AnimStateDef* s = Find(state);
    if (!s) return;
    float prev = t;
    t += dt * speed;
    if (t < s->length || s->length <= 0) {
      Fire(*s, prev, t, false);
      return;
    }
    Fire(*s, prev, s->length, true);
    if (s->loop) {
      t = std::fmod(t, s->length);
      Fire(*s, 0, t, false);
    } else if (!s->next.empty()) {
      state = s->next;
      t = 0;
    } else {
      t = s->length;
    }
  }
};

struct Stepping {
  const char* name;
  std::vector<float> dts;     // repeated until `frames`
  std::vector<float> speeds;  // speed from frame i * frames / speeds.size() on
  int frames;
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();

AnimatorController Table(std::vector<AnimStateDef> states) {
  AnimatorController c;
  c.defaultState = states.front().name;
  c.states = std::move(states);
  return c;
}

std::vector<AnimatorController>& Tables() {
  static std::vector<AnimatorController> t = [] {
    std::vector<AnimatorController> v;
    // A looping clip with events at its start, inside, twice at one time, and at its end.
    v.push_back(Table({{"loop", 0.8f, true, "", {{0, "start"}, {0.25f, "a"}, {0.25f, "a2"}, {0.8f, "end"}}}}));
    // The same events out of order (fired in table order within a window), and one past the end.
    v.push_back(Table({{"unsorted", 0.8f, true, "", {{0.8f, "end"}, {0.25f, "a"}, {0, "start"}, {0.9f, "past"}}}}));
    // A clip that moves on, a clip that holds on its end event, an empty clip.
    v.push_back(Table({{"attack", 0.6f, false, "idle", {{0.12f, "swing"}, {0.3f, "hit"}}},
                       {"idle", 0.5f, false, "hold", {}},
                       {"hold", 0.4f, false, "", {{0.1f, "h"}, {0.4f, "held"}}}}));
    // Zero-length and negative-length states, and a NaN event time.
    v.push_back(Table({{"zero", 0, true, "", {{0, "z"}, {0.1f, "never"}}}}));
    v.push_back(Table({{"neg", -1, false, "x", {{0, "n"}}}, {"x", 1, true, "", {}}}));
    v.push_back(Table({{"nan", 0.5f, true, "", {{0.1f, "a"}, {kNaN, "nan"}, {0.2f, "b"}}}}));
    v.push_back(Table({{"nan1", 0.5f, true, "", {{kNaN, "nan"}}}}));
    // A long sorted table; a clip without events (the inlined step).
    std::vector<AnimEventDef> many;
    for (int i = 0; i < 40; ++i) many.push_back({0.025f * static_cast<float>(i), "e" + std::to_string(i)});
    v.push_back(Table({{"many", 1.0f, true, "", many}}));
    v.push_back(Table({{"plain", 0.45f, true, "", {}}, {"unused", 1, true, "", {{0, "u"}}}}));
    // Clips without events whose length never ends them, or is NaN.
    v.push_back(Table({{"plain_zero", 0, true, "", {}}}));
    v.push_back(Table({{"plain_neg", -1, false, "", {}}}));
    v.push_back(Table({{"plain_nan", kNaN, true, "", {}}}));
    v.push_back(Table({{"plain_huge", 3e38f, false, "", {}}}));
    return v;
  }();
  return t;
}

const std::vector<Stepping>& Steppings() {
  static const std::vector<Stepping> s = {
      {"frames", {1.0f / 60}, {1}, 400},
      {"uneven", {0.013f, 0.031f, 0.007f, 0.05f}, {1}, 400},
      {"fast", {1.0f / 60}, {3.7f}, 300},
      {"wraps_many", {2.9f}, {1}, 40},          // more than one clip per frame: fmod's own case
      {"exact_len", {0.2f}, {1}, 60},           // lands on clip ends exactly
      {"paused", {1.0f / 60}, {1, 0, 1}, 300},  // zero speed in the middle
      {"reversed", {1.0f / 60}, {1, -1, 1, -2.5f, 1}, 500},
      {"zero_dt", {0, 1.0f / 60}, {1}, 200},
      {"overflow", {3e38f, 1.0f / 60}, {1, -1}, 20},  // the clock runs to infinity and NaN
  };
  return s;
}

TEST(AnimatorReference, SameEventsFramesAndTimesAsPlainStepping) {
  for (const AnimatorController& table : Tables()) {
    for (const Stepping& st : Steppings()) {
      SCOPED_TRACE(table.defaultState + " / " + st.name);
      HeadlessHost host;
      auto* anim = GameObject::Create("a")->AddComponent<Animator>();
      anim->controller = &table;
      std::vector<std::string> fired;
      anim->onEvent.Add([&](const std::string& e) { fired.push_back(e); });
      RefAnimator ref;
      ref.table = &table;
      for (int f = 0; f < st.frames; ++f) {
        const float speed = st.speeds[static_cast<size_t>(f) * st.speeds.size() / static_cast<size_t>(st.frames)];
        anim->speed = ref.speed = speed;
        const float dt = st.dts[static_cast<size_t>(f) % st.dts.size()];
        fired.clear();
        ref.fired.clear();
        anim->Advance(dt);
        ref.Advance(dt);
        ASSERT_EQ(fired, ref.fired) << "frame " << f;
        ASSERT_EQ(anim->CurrentState(), ref.state) << "frame " << f;
        ASSERT_EQ(Bits(anim->StateTime()), Bits(ref.t)) << "frame " << f << ": " << anim->StateTime() << " vs " << ref.t;
      }
    }
  }
}

// Every loop wrap lands on std::fmod's answer bit for bit, whatever the clip length and however
// far past the end the step reaches.
TEST(AnimatorReference, LoopWrapEqualsFmodBitForBit) {
  HeadlessHost host;
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(0, 1);
  std::vector<float> lengths = {0.8f, 0.6f, 0.45f, 1.0f, 1.0f / 3, 7.25f, 1e-30f, 1e-40f, 3e38f,
                                std::numeric_limits<float>::denorm_min()};
  for (int i = 0; i < 200; ++i) lengths.push_back(std::ldexp(unit(rng) + 0.5f, static_cast<int>(rng() % 40) - 20));
  for (float len : lengths) {
    AnimatorController table = Table({{"loop", len, true, "", {}}});
    auto* anim = GameObject::Create("a")->AddComponent<Animator>();
    anim->controller = &table;
    // From just below the end: steps of a fraction of a clip up to several clips.
    for (float k : {0.0f, 1e-7f, 0.3f, 0.999999f, 1.0f, 1.5f, 3.0f, 1000.0f}) {
      for (float start : {0.0f, 0.5f, 0.9999f, 1.0f}) {
        anim->Play("loop", start);
        const float t0 = anim->StateTime();
        const float dt = k * len;
        anim->Advance(dt);
        const float sum = t0 + dt;
        const float want = sum < len ? sum : std::fmod(sum, len);
        ASSERT_EQ(Bits(anim->StateTime()), Bits(want)) << "len " << len << " start " << start << " k " << k;
      }
    }
    anim->controller = nullptr;
  }
}

TEST(AnimatorReference, HandlerThatChangesStateStopsTheWindowAndReplayFiresAgain) {
  HeadlessHost host;
  static AnimatorController table = Table({{"a", 1.0f, true, "", {{0.1f, "one"}, {0.1f, "two"}, {0.5f, "three"}}},
                                           {"b", 1.0f, true, "", {{0.05f, "b1"}}}});
  auto* anim = GameObject::Create("a")->AddComponent<Animator>();
  anim->controller = &table;
  std::vector<std::string> fired;
  bool jump = true;
  anim->onEvent.Add([&](const std::string& e) {
    fired.push_back(e);
    if (e == "one" && jump) anim->Play("b");
  });
  anim->Advance(0.2f);  // "two" shares the window but the state changed at "one"
  EXPECT_EQ(fired, (std::vector<std::string>{"one"}));
  EXPECT_EQ(anim->CurrentState(), "b");
  anim->Advance(0.1f);
  EXPECT_EQ(fired, (std::vector<std::string>{"one", "b1"}));
  // Back to the start of "a": the events already passed there fire again.
  jump = false;
  anim->Play("a", 0);
  anim->Advance(0.2f);
  anim->Play("a", 0.05f);
  anim->Advance(0.5f);
  EXPECT_EQ(fired, (std::vector<std::string>{"one", "b1", "one", "two", "one", "two", "three"}));
}

// In the frame's animator phase, an animator created by an event handler waits for the next
// frame, while an older one enabled by the same handler, still ahead of the walk, advances in
// this one.
TEST(AnimatorReference, AnimatorCreatedDuringTheAnimatorPhaseWaitsForTheNextFrame) {
  HeadlessHost host;
  static AnimatorController table = Table({{"a", 1.0f, true, "", {{0.01f, "tick"}}}});
  static AnimatorController quiet = Table({{"q", 1.0f, true, "", {}}});
  auto* first = GameObject::Create("first")->AddComponent<Animator>();
  first->controller = &table;
  auto* ahead = GameObject::Create("ahead")->AddComponent<Animator>();
  ahead->controller = &quiet;
  ahead->SetEnabled(false);
  Animator* made = nullptr;
  first->onEvent.Add([&](const std::string&) {
    if (made) return;
    ahead->SetEnabled(true);
    made = GameObject::Create("made")->AddComponent<Animator>();
    made->controller = &quiet;
  });
  host.Step();
  ASSERT_NE(made, nullptr);
  EXPECT_GT(ahead->StateTime(), 0.f);
  EXPECT_EQ(made->StateTime(), 0.f);
  host.Step();
  EXPECT_GT(made->StateTime(), 0.f);
}

TEST(AnimatorReference, EventsOfAnOverrideOrANewTableFireInAPlainState) {
  HeadlessHost host;
  static AnimatorController plain = Table({{"idle", 1.0f, true, "", {}}});
  static AnimatorController other = Table({{"idle", 1.0f, true, "", {{0.35f, "other"}}}});
  static const Animator::StateOverrides costume = {{"idle", {"idle", 1.0f, true, "", {{0.2f, "costume"}}}}};
  auto* anim = GameObject::Create("a")->AddComponent<Animator>();
  anim->controller = &plain;
  std::vector<std::string> fired;
  anim->onEvent.Add([&](const std::string& e) { fired.push_back(e); });
  anim->Advance(0.1f);
  anim->SetOverride(&costume);
  anim->Advance(0.15f);  // 0.1 -> 0.25 passes the costume's event
  anim->SetOverride(nullptr);
  anim->controller = &other;
  anim->Advance(0.15f);  // 0.25 -> 0.4 passes the other table's event
  EXPECT_EQ(fired, (std::vector<std::string>{"costume", "other"}));
}

TEST(AnimatorReference, PlainStateStillTakesItsTransitions) {
  AnimTransition go;
  go.to = "run";
  go.boolParam = "moving";
  AnimatorController table = Table({{"idle", 1.0f, true, "", {}}, {"run", 0.5f, true, "", {{0.0f, "step"}}}});
  table.transitions = {go};
  HeadlessHost host;  // destroyed before the table
  auto* anim = GameObject::Create("a")->AddComponent<Animator>();
  anim->controller = &table;
  std::vector<std::string> fired;
  anim->onEvent.Add([&](const std::string& e) { fired.push_back(e); });
  anim->Advance(0.1f);
  anim->SetBool("moving", true);
  anim->Advance(0.1f);
  EXPECT_EQ(anim->CurrentState(), "run");
  EXPECT_EQ(fired, (std::vector<std::string>{"step"}));
}

// ---- Tween ----------------------------------------------------------------------------------

// The plain stepping of a tween: the value written each frame.
struct RefTween {
  TweenStyle style = TweenStyle::Once;
  Ease ease = Ease::Linear;
  Vec2 from{}, to{};
  float duration = 1, delay = 0;
  float t = 0;
  bool finished = false;
  int finishes = 0;
  Vec2 value{};

  void Sample(float n) { value = Vec2::Lerp(from, to, ApplyEase(ease, n)); }
  void Update(float dt) {
    if (finished) return;
    t += dt;
    if (t < delay) return;
    float d = duration > 0 ? duration : 1e-6f;
    float p = (t - delay) / d;
    switch (style) {
      case TweenStyle::Once:
        if (p >= 1) {
          Sample(1);
          finished = true;
          ++finishes;
          return;
        }
        Sample(p);
        break;
      case TweenStyle::Loop: Sample(std::fmod(p, 1.0f)); break;
      case TweenStyle::PingPong: {
        float m = std::fmod(p, 2.0f);
        Sample(m <= 1 ? m : 2 - m);
        break;
      }
    }
  }
};

struct TweenCase {
  TweenStyle style;
  float duration, delay;
  float dt;
  int frames;
};

Vec2 Written(GameObject* o, TweenKind kind) {
  switch (kind) {
    case TweenKind::Alpha: return {o->GetComponent<CanvasGroup>()->alpha, 0};
    case TweenKind::Scale: return o->transform.localScale();
    case TweenKind::Position: return o->transform.localPosition();
    case TweenKind::Rotation: return {o->transform.localRotation(), 0};
  }
  return {};
}

TEST(TweenReference, SameValuesBitForBitAsPlainStepping) {
  const std::vector<TweenCase> cases = {
      {TweenStyle::Once, 0.45f, 0, 1.0f / 60, 60},
      {TweenStyle::Once, 0.35f, 0.2f, 0.013f, 80},
      {TweenStyle::Once, 0, 0, 1.0f / 60, 5},  // zero duration: done on the first frame
      {TweenStyle::Loop, 0.3f, 0, 1.0f / 60, 400},
      {TweenStyle::Loop, 0.25f, 0.1f, 0.07f, 300},
      {TweenStyle::PingPong, 0.45f, 0, 1.0f / 60, 400},
      {TweenStyle::PingPong, 0.6f, 0.05f, 0.011f, 400},
      {TweenStyle::PingPong, 1e-3f, 0, 1.0f / 60, 3000},  // thousands of periods: large p
      {TweenStyle::Loop, 0, 0, 1.0f / 60, 100},           // zero duration looping
      // Phases past 2^23, 2^24 and 2^31 within the run, and far beyond.
      {TweenStyle::PingPong, 1e-9f, 0, 1.0f / 60, 400},
      {TweenStyle::Loop, 1e-9f, 0, 1.0f / 60, 400},
      {TweenStyle::PingPong, 3e-7f, 0.02f, 0.013f, 300},
      {TweenStyle::Loop, 1e-30f, 0, 1.0f / 60, 20},
      {TweenStyle::PingPong, -1, 0, 1.0f / 60, 50},  // a negative duration counts as a tiny one
  };
  const Ease eases[] = {Ease::Linear, Ease::EaseIn, Ease::EaseOut, Ease::EaseInOut, Ease::BackOut};
  const TweenKind kinds[] = {TweenKind::Alpha, TweenKind::Scale, TweenKind::Position, TweenKind::Rotation};
  for (const TweenCase& c : cases) {
    for (Ease ease : eases) {
      for (TweenKind kind : kinds) {
        SCOPED_TRACE(testing::Message() << "style " << static_cast<int>(c.style) << " duration " << c.duration
                                        << " ease " << static_cast<int>(ease) << " kind " << static_cast<int>(kind));
        HeadlessHost host;
        GameObject* o = GameObject::Create("o");
        if (kind == TweenKind::Alpha) o->AddComponent<CanvasGroup>();
        const Vec2 from(1, 0.5f), to(1.06f, -2.94f);
        Tween* tw = Tween::Add(o, kind, from, to, c.duration, c.style);
        tw->ease = ease;
        tw->delay = c.delay;
        tw->ResetToBeginning();  // shows the start value of these settings, as the model does
        int finishes = 0;
        tw->onFinished.Add([&] { ++finishes; });
        RefTween ref;
        ref.style = c.style;
        ref.ease = ease;
        ref.from = from;
        ref.to = to;
        ref.duration = c.duration;
        ref.delay = c.delay;
        ref.Sample(0);
        for (int f = 0; f < c.frames; ++f) {
          host.Step(1, c.dt);
          ref.Update(Time::deltaTime);
          const Vec2 got = Written(o, kind);
          ASSERT_EQ(Bits(got.x), Bits(ref.value.x)) << "frame " << f;
          if (kind == TweenKind::Scale || kind == TweenKind::Position) {
            ASSERT_EQ(Bits(got.y), Bits(ref.value.y)) << "frame " << f;
          }
          ASSERT_EQ(finishes, ref.finishes) << "frame " << f;
        }
      }
    }
  }
}

// The loop and ping-pong wraps at any phase, one frame from the start each: small, whole,
// around 2^23, 2^24 and 2^31 (where the whole part stops fitting an integer), huge, infinite
// (a delay of minus infinity) and NaN (a NaN delay). The tween goes from 0 to 1 linearly, so
// the written scale is the wrapped phase itself.
TEST(TweenReference, WrapAtAnyPhaseEqualsFmod) {
  HeadlessHost host;
  std::vector<float> phases = {0.0f, 1e-40f, 1e-7f, 0.25f, 0.5f, 0.999999f, 1.0f, 1.0000001f, 1.5f, 2.0f, 3.0f,
                               7.75f, 1000.5f, 8388607.5f, 8388608.0f, 8388609.0f, 16777216.0f, 16777218.0f,
                               2147483520.0f, 2147483648.0f, 2147483904.0f, 4294967296.0f, 1e20f, 3e38f};
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> unit(1, 2);
  for (int i = 0; i < 2000; ++i) phases.push_back(std::ldexp(unit(rng), static_cast<int>(rng() % 48) - 12));
  const float inf = std::numeric_limits<float>::infinity();
  struct Special {
    float delay, dt;
  };
  const Special specials[] = {{-inf, 0.5f}, {kNaN, 0.5f}};
  auto wrapped = [](TweenStyle style, float p) {
    if (style == TweenStyle::Loop) return std::fmod(p, 1.0f);
    const float m = std::fmod(p, 2.0f);
    return m <= 1 ? m : 2 - m;
  };
  for (TweenStyle style : {TweenStyle::Loop, TweenStyle::PingPong}) {
    GameObject* o = GameObject::Create("o");
    Tween* tw = Tween::Add(o, TweenKind::Scale, {0, 0}, {1, 1}, 1.0f, style);
    for (float p : phases) {
      tw->ResetToBeginning();
      host.Step(1, p);
      ASSERT_EQ(Bits(tw->Elapsed()), Bits(p));
      const float want = wrapped(style, p);
      ASSERT_EQ(Bits(o->transform.localScale().x), Bits(want)) << "style " << static_cast<int>(style) << " p " << p;
    }
    for (const Special& sp : specials) {
      tw->delay = sp.delay;
      tw->ResetToBeginning();
      host.Step(1, sp.dt);
      EXPECT_TRUE(std::isnan(o->transform.localScale().x)) << "delay " << sp.delay;
    }
  }
}

TEST(TweenReference, UnscaledTweenIgnoresTheTimeScale) {
  HeadlessHost host;
  Time::timeScale = 0.25f;
  GameObject* o = GameObject::Create("o");
  Tween* scaled = Tween::Add(o, TweenKind::Scale, {0, 0}, {1, 1}, 1.0f, TweenStyle::Loop);
  GameObject* u = GameObject::Create("u");
  Tween* unscaled = Tween::Add(u, TweenKind::Scale, {0, 0}, {1, 1}, 1.0f, TweenStyle::Loop);
  unscaled->ignoreTimeScale = true;
  host.Step(30, 1.0f / 60);
  EXPECT_NEAR(scaled->Elapsed(), 0.125f, 1e-5f);
  EXPECT_NEAR(unscaled->Elapsed(), 0.5f, 1e-5f);
  EXPECT_NEAR(u->transform.localScale().x, 0.5f, 1e-5f);
}

// The alpha goes to the object's canvas group, else its graphic, as looked up afresh: a group
// added later takes over from the graphic.
TEST(TweenReference, AlphaFindsItsTargetAsComponentsAreAdded) {
  HeadlessHost host;
  GameObject* o = GameObject::Create("o");
  Tween* tw = Tween::Add(o, TweenKind::Alpha, {0, 0}, {1, 0}, 1.0f);
  host.Step(1);  // nothing to write to yet
  auto* image = o->AddComponent<Image>();
  tw->Sample(0.25f);
  EXPECT_FLOAT_EQ(image->color.a, 0.25f);
  auto* group = o->AddComponent<CanvasGroup>();
  tw->Sample(0.5f);
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);
  EXPECT_FLOAT_EQ(image->color.a, 0.25f);
}

}  // namespace
