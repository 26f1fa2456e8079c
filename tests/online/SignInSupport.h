// Signing in on the title in headless tests: a scripted game service and games sign-in, and a
// walk from the title to the Game Start button as a first-time guest would take it.
#pragma once
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "engine/Scene.h"
#include "platform/GameService.h"
#include "platform/GamesSignIn.h"
#include "platform/ScriptedGameService.h"

namespace testing_support {

struct ScriptedOnline {
  platform::ScriptedGameService* service = nullptr;
  platform::ScriptedGamesSignIn* games = nullptr;
};

// Installs fresh scripted stand-ins as the process's service and games sign-in.
inline ScriptedOnline InstallScriptedOnline() {
  auto service = std::make_unique<platform::ScriptedGameService>();
  auto games = std::make_unique<platform::ScriptedGamesSignIn>();
  ScriptedOnline o{service.get(), games.get()};
  platform::SetService(std::move(service));
  platform::SetGamesSignIn(std::move(games));
  return o;
}

namespace title {
inline constexpr const char* kLoginGroup = "IntroCanvas/LoginGroup";
inline constexpr const char* kGuestBtn = "IntroCanvas/LoginGroup/GuestLoginBtn";
inline constexpr const char* kGoogleBtn = "IntroCanvas/LoginGroup/GoogleLoginBtn";
inline constexpr const char* kGameStartBtn = "IntroCanvas/GameStartBtn";
inline constexpr const char* kNickPopup = "IntroPopupCanvas/NickCreatePopUp";
inline constexpr const char* kNickInput = "IntroPopupCanvas/NickCreatePopUp/Panel/Body/InputField_Nick";
inline constexpr const char* kNickOk = "IntroPopupCanvas/NickCreatePopUp/Panel/Body/OkBtn";
inline constexpr const char* kUpdatePopup = "IntroPopupCanvas/UpdatePopUp";
inline constexpr const char* kUpdateBtn = "IntroPopupCanvas/UpdatePopUp/Panel/Body/GameUpdateBtn";
inline constexpr const char* kServerCheckPopup = "IntroPopupCanvas/ServerCheckPopUp";
}  // namespace title

inline bool Shown(const engine::HeadlessHost& host, const char* path) {
  engine::GameObject* o = host.Find(path);
  return o && o->activeInHierarchy();
}

// Types `nick` into the emptied nickname field and presses OK.
inline void EnterNickname(engine::HeadlessHost& host, const std::string& nick) {
  if (engine::GameObject* o = host.Find(title::kNickInput))
    if (auto* field = o->GetComponent<engine::InputField>()) field->SetText("");
  host.Click(title::kNickInput);
  host.Step();
  host.Type(nick);
  host.Step();
  host.Click(title::kNickOk);
  host.Step();
}

// From anywhere before the title's Game Start: signs in as a guest when the buttons show,
// creates `nick` when asked, and waits for Game Start. True when Game Start shows.
inline bool SignInToGameStart(engine::HeadlessHost& host, const std::string& nick = "하루단") {
  using namespace title;
  auto any = [&] { return Shown(host, kLoginGroup) || Shown(host, kNickPopup) || Shown(host, kGameStartBtn); };
  if (!host.StepUntil(any, 15)) return false;
  if (Shown(host, kLoginGroup)) {
    host.Click(kGuestBtn);
    host.Step();
    if (!host.StepUntil([&] { return Shown(host, kNickPopup) || Shown(host, kGameStartBtn); }, 5)) return false;
  }
  if (Shown(host, kNickPopup)) EnterNickname(host, nick);
  return host.StepUntil([&] { return Shown(host, kGameStartBtn); }, 5);
}

// From a fresh engine with the game's scenes registered: the title, a guest sign-in and Game
// Start, then a second of the play scene. True when the play scene runs.
inline bool StartPlayScene(engine::HeadlessHost& host) {
  host.LoadScene(1);
  host.Step(30);
  if (!SignInToGameStart(host) || !host.Click(title::kGameStartBtn)) return false;
  if (!host.StepUntil([] { return engine::SceneManager::GetActiveScene().buildIndex == 2; }, 5)) return false;
  host.StepSeconds(1);
  return true;
}

}  // namespace testing_support
