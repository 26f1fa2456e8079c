/*
 * Exercises scene loading, trigger contacts, raycasts, animator events and the null audio backend,
 * each on a fresh headless host. Contacts are worked out during a step and reach a component as
 * enter and exit callbacks, so those tests change a collider, step, then read the log. Raycasts
 * are asked directly and answer from what the last step or sync saw, except for colliders that
 * joined since. Scenes and audio clips are registered by the tests before they are used.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/HeadlessHost.h"

using namespace engine;

namespace {
struct Marker : Component {};

// Records callbacks in the order they arrive, so comparing the whole log checks order and repeats
// as well as which objects touched.
struct ContactLog : Component {
  std::vector<std::string> log;
  void OnTriggerEnter2D(Collider2D* o) override { log.push_back("enter " + o->gameObject->name); }
  void OnTriggerExit2D(Collider2D* o) override { log.push_back("exit " + o->gameObject->name); }
};

// The position is set before the collider is added, so the collider joins at its place and not at
// the origin.
GameObject* Circle(const char* name, Vec2 at, float r) {
  auto* o = GameObject::Create(name);
  o->transform.SetLocalPosition(at);
  o->AddComponent<Collider2D>()->radius = r;
  return o;
}
}  // namespace

TEST(Scene, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
  HeadlessHost host;
  SceneManager::Register(0, "Logo", [] { GameObject::Create("LogoRoot"); });
  SceneManager::Register(1, "Intro", [] { GameObject::Create("IntroRoot"); });
  host.LoadScene(0);
  auto* kept = GameObject::Create("Kept");
  DontDestroyOnLoad(kept);
  auto op = SceneManager::LoadSceneAsync(1);
  // Cleared before the first step, so the load has no chance to activate. Ten steps then leave it
  // waiting at 0.9 with the old scene still alive; once allowed, a single step swaps the scenes.
  op->allowSceneActivation = false;
  host.Step(10);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_NE(FindObject("LogoRoot"), nullptr);
  op->allowSceneActivation = true;
  host.Step(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Intro");
  EXPECT_EQ(FindObject("LogoRoot"), nullptr);
  EXPECT_NE(FindObject("IntroRoot"), nullptr);
  // The same pointer comes back: the kept object outlives the swap itself and is not made anew.
  EXPECT_EQ(FindObject("Kept"), kept);
  // The registry is static, and the next test registers other scenes under the same indices.
  SceneManager::ClearRegistry();
}

TEST(Scene, UnloadRunsDisableThenDestroyWithUnloadingFlag) {
  HeadlessHost host;
  // A local class cannot use its function's automatic variables, so the log that Watch writes to
  // has to be static.
  static std::vector<std::string> log;
  struct Watch : Component {
    void OnDisable() override { log.push_back(SceneManager::IsUnloading() ? "disable(unloading)" : "disable"); }
    void OnDestroy() override { log.push_back("destroy"); }
  };
  SceneManager::Register(0, "A", [] { GameObject::Create("x")->AddComponent<Watch>(); });
  SceneManager::Register(1, "B", [] {});
  host.LoadScene(0);
  // No step follows: the old scene is taken down before this call returns, and the flag is set
  // while its components are disabled.
  SceneManager::LoadScene(1);
  EXPECT_EQ(log, (std::vector<std::string>{"disable(unloading)", "destroy"}));
  SceneManager::ClearRegistry();
}

TEST(Physics, BeginForColliderEnabledWhileOverlappingAndEndWhenHidden) {
  HeadlessHost host;
  auto* hero = Circle("hero", {0, 0}, 1);
  auto* log = hero->AddComponent<ContactLog>();
  // The centres are 1.5 apart and the radii add up to 2, so the circles overlap from the start.
  // Only the enabled flag holds the contact back, and enabling must begin it though nothing moves.
  auto* enemy = Circle("enemy", {1.5f, 0}, 1);
  enemy->GetComponent<Collider2D>()->SetEnabled(false);
  host.Step(1);
  EXPECT_TRUE(log->log.empty());
  enemy->GetComponent<Collider2D>()->SetEnabled(true);
  host.Step(1);
  EXPECT_EQ(log->log, (std::vector<std::string>{"enter enemy"}));
  host.Step(3);
  EXPECT_EQ(log->log.size(), 1u);
  enemy->SetActive(false);
  host.Step(1);
  EXPECT_EQ(log->log, (std::vector<std::string>{"enter enemy", "exit enemy"}));
  enemy->SetActive(true);
  host.Step(1);
  EXPECT_EQ(log->log.back(), "enter enemy");
  // At 5 apart the circles are beyond their summed radii of 2, so a move ends the contact just as
  // hiding did.
  enemy->transform.SetLocalPosition({5, 0});
  host.Step(1);
  EXPECT_EQ(log->log.back(), "exit enemy");
}

TEST(Physics, RaycastSkipsTheCasterAndFindsTheNearest) {
  HeadlessHost host;
  auto* self = Circle("self", {0, 0}, 0.5f);
  // Created before the nearer one, so a ray that took the first collider it met in creation order
  // would answer wrongly.
  Circle("far", {6, 0}, 0.5f);
  auto* nearObj = Circle("near", {3, 0}, 0.5f);
  nearObj->tag = "Enemy";
  auto hit = Physics2D::Raycast({0, 0}, {1, 0}, 10, self);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject, nearObj);
  // The near circle's edge lies at 3 - 0.5 = 2.5, which is why a ray of length 2 misses it. The
  // ray starts inside self, which would be hit if it were not passed as the one to ignore.
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 2, self));
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}, 10, self));
  auto* box = GameObject::Create("box");
  box->transform.SetLocalPosition({0, 4});
  auto* bc = box->AddComponent<Collider2D>();
  bc->shape = ColliderShape::Box;
  bc->size = {2, 2};
  auto up = Physics2D::Raycast({0, 0}, {0, 1}, 10, self);
  ASSERT_TRUE(up);
  // The box is centred at y = 4 with a height of 2, so its lower face is at 3.
  EXPECT_NEAR(up.distance, 3, 1e-4);
}

// A collider rays pass through is skipped by them (the one behind it is found) yet still makes
// contacts; made a target again, in its place among the others, rays stop at it once more.
TEST(Physics, RaysPassThroughACollidersThatIsNoRayTarget) {
  HeadlessHost host;
  auto* self = Circle("self", {0, 0}, 0.5f);
  auto* log = self->AddComponent<ContactLog>();
  auto* ghost = Circle("ghost", {0.5f, 0}, 0.5f);
  Circle("behind", {4, 0}, 0.5f);
  ghost->GetComponent<Collider2D>()->SetRaycastTarget(false);
  auto hit = Physics2D::Raycast({0, 0}, {1, 0}, 10, self);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject->name, "behind");
  host.Step();
  ASSERT_EQ(log->log.size(), 1u);
  EXPECT_EQ(log->log[0], "enter ghost");
  ghost->GetComponent<Collider2D>()->SetRaycastTarget(true);
  ghost->GetComponent<Collider2D>()->SetRaycastTarget(true);  // twice: listed once
  hit = Physics2D::Raycast({0, 0}, {1, 0}, 10, self);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject, ghost);
  // With ghost gone the ray must reach the circle behind it, which would fail if a second listing
  // outlived the object.
  Destroy(ghost);
  host.Step(2);
  hit = Physics2D::Raycast({0, 0}, {1, 0}, 10, self);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject->name, "behind");
}

// Rays see colliders where the last step or sync found them, so a move in Update reaches
// other objects' rays at the next step; one shown or enabled since is seen where it is now.
TEST(Physics, RaysSeeMovesAtTheNextSyncAndNewCollidersAtOnce) {
  HeadlessHost host;
  auto* self = Circle("self", {0, 0}, 0.5f);
  auto* wall = Circle("wall", {3, 0}, 0.5f);
  host.Step();
  wall->transform.SetLocalPosition({20, 0});
  auto hit = Physics2D::Raycast({0, 0}, {1, 0}, 10, self);
  ASSERT_TRUE(hit) << "moved after the step: still where the step saw it";
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4);
  // The sync takes the wall to x = 20, its edge at 19.5 and out of reach of a ray of length 10. No
  // step is needed for that.
  Physics2D::SyncTransforms();
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 10, self));
  wall->transform.SetLocalPosition({5, 0});
  host.Step();
  hit = Physics2D::Raycast({0, 0}, {1, 0}, 10, self);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4);

  // Hidden, moved and shown again in one frame: seen at its new place; hidden: not seen.
  wall->SetActive(false);
  wall->transform.SetLocalPosition({2, 0});
  // Hiding takes effect for rays at once, without a sync. Showing does too, and with the new
  // position: 2 - 0.5 = 1.5.
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 10, self));
  wall->SetActive(true);
  hit = Physics2D::Raycast({0, 0}, {1, 0}, 10, self);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit.distance, 1.5f, 1e-4);
  // Its edge at 0.7 lies before the wall's at 1.5, so the next ray must find it although no step
  // or sync has run since it was made.
  auto* late = Circle("late", {1.2f, 0}, 0.5f);
  hit = Physics2D::Raycast({0, 0}, {1, 0}, 10, self);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject, late);
  Destroy(late);
  host.Step(2);  // the destroyed one is freed; nothing it left behind is read
  hit = Physics2D::Raycast({0, 0}, {1, 0}, 10, self);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject, wall);
}

// Colliders of one contact group never touch each other; each still touches the rest.
TEST(Physics, OneContactGroupMakesNoContactsWithinItself) {
  HeadlessHost host;
  auto* a = Circle("a", {0, 0}, 1);
  auto* b = Circle("b", {0.5f, 0}, 1);
  auto* other = Circle("other", {0.2f, 0.2f}, 1);
  // All three circles overlap, so only the shared group number keeps a and b apart. The third one
  // keeps its default group and enters both, a before b.
  a->GetComponent<Collider2D>()->ignoreGroup = 3;
  b->GetComponent<Collider2D>()->ignoreGroup = 3;
  auto* logA = a->AddComponent<ContactLog>();
  auto* logOther = other->AddComponent<ContactLog>();
  host.Step();
  EXPECT_EQ(logA->log, (std::vector<std::string>{"enter other"}));
  EXPECT_EQ(logOther->log, (std::vector<std::string>{"enter a", "enter b"}));
}

TEST(Animator, EventsFireOnceAtClipTimesAndNonLoopingStatesMoveOn) {
  HeadlessHost host;
  AnimTransition attack;
  attack.to = "attack";
  attack.trigger = "Attack";
  // Static because the animator keeps only a pointer to it, and the table must outlive the host.
  // Each state row gives name, length, loop flag, next state and timed events.
  static AnimatorController ctl{"idle",
                                {{"idle", 1.0f, true, "", {}},
                                 {"attack", 0.5f, false, "idle", {{0.2f, "Swing"}, {0.5f, "End"}}}},
                                {attack}};
  auto* o = GameObject::Create("hero");
  auto* anim = o->AddComponent<Animator>();
  anim->controller = &ctl;
  std::vector<std::string> events;
  anim->onEvent.Add([&](const std::string& e) { events.push_back(e); });
  host.Step(1);
  anim->SetTrigger("Attack");
  host.StepSeconds(0.3f);
  EXPECT_EQ(anim->CurrentState(), "attack");
  EXPECT_EQ(events, (std::vector<std::string>{"Swing"}));
  // In all 0.6 s have passed since the trigger, beyond the 0.5 s clip. The event placed exactly at
  // the clip's end still fires, and the state then moves on to its next one, idle.
  host.StepSeconds(0.3f);
  EXPECT_EQ(events, (std::vector<std::string>{"Swing", "End"}));
  EXPECT_EQ(anim->CurrentState(), "idle");
}

TEST(Audio, NullBackendRecordsAndTimesClips) {
  HeadlessHost host;
  Audio::SetBackend(nullptr);
  AudioClips::Register("hit", 0.3f);
  auto* src = GameObject::Create("s")->AddComponent<AudioSource>();
  src->PlayOneShot(AudioClips::Get("hit"), 0.5f);
  EXPECT_TRUE(src->isPlaying());
  // The clip lasts 0.3 s of stepped time, so 0.35 s passes its end. The record of the play stays
  // after the sound is over.
  host.StepSeconds(0.35f);
  EXPECT_FALSE(src->isPlaying());
  ASSERT_EQ(Audio::Null()->played.size(), 1u);
  EXPECT_EQ(Audio::Null()->played[0].clip, "hit");
  EXPECT_FLOAT_EQ(Audio::Null()->played[0].volume, 0.5f);
}

TEST(Audio, NullBackendKeepsBoundedStateOverALongRun) {
  HeadlessHost host;
  Audio::SetBackend(nullptr);
  AudioClips::Register("tick", 0.05f);
  AudioClips::Register("music", 2.0f);
  auto* null = Audio::Null();
  int music = null->Play(*AudioClips::Get("music"), 1, 1, true);
  int early = null->Play(*AudioClips::Get("tick"), 1, 1, false);
  // Three times as many plays as the record keeps, so it must drop entries while playedTotal goes
  // on counting; the extra 2 are music and early. Stepping only on every eighth play lets several
  // clips overlap between frames.
  const size_t plays = 3 * NullAudioBackend::kPlayedKept;
  for (size_t i = 0; i < plays; ++i) {
    null->Play(*AudioClips::Get("tick"), 1, 1, false);
    if (i % 8 == 0) host.Step(1);
  }
  EXPECT_LE(null->played.size(), NullAudioBackend::kPlayedKept);
  EXPECT_EQ(null->playedTotal, plays + 2);
  EXPECT_EQ(null->played.back().clip, "tick");
  EXPECT_FALSE(null->IsPlaying(early));  // ended long ago
  EXPECT_TRUE(null->IsPlaying(music));   // a loop lives until stopped
  null->Stop(music);
  EXPECT_FALSE(null->IsPlaying(music));
  // After all that dropping, a new play must still get a handle that is tracked as playing.
  int fresh = null->Play(*AudioClips::Get("tick"), 1, 1, false);
  EXPECT_TRUE(null->IsPlaying(fresh));
}
