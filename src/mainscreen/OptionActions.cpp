// The options screen's actions (ui/OptionManager.h): on/off options, volumes, the saver's idle
// delay, coupons, linking a guest to the games sign-in, logout and the support mail.
//
// Guarantees: every change is stored at once; a coupon answer is read defensively (missing
// fields, non-integer ids and unpaired amounts grant nothing for the bad pairs); the mail link is
// percent-encoded and opened through platform::Device; a linked existing account takes effect
// only after the title reloads, so the guest's local save never goes to that account.
#include <charconv>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/SaveDataManager.h"
#include "economy/RewardManager.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "online/APIManager.h"
#include "online/BackendErrorRule.h"
#include "online/LoginManager.h"
#include "platform/Device.h"
#include "platform/GameService.h"
#include "platform/GamesSignIn.h"
#include "platform/PrefStore.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "ui/BatterySafeModeManager.h"
#include "ui/GlobalToast.h"
#include "ui/OptionManager.h"
#include "ui/SceneLoading.h"
#include "ui/SoundManager.h"
#include "ui/ViewSteps.h"

namespace {

using view::Show;
using view::Toast;

// Keeps empty pieces, so positions still line up when ids are paired with amounts: "1,,3" gives
// "1", "" and "3". An empty input gives one empty piece, not an empty list.
std::vector<std::string> SplitComma(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t comma = s.find(',', start);
    out.push_back(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return out;
    start = comma + 1;
  }
}

// Succeeds only if the whole text is a number that fits an int. For "12a" the parse stops before
// the end and the result is false; an empty text, a leading space or a plus sign fails as well.
bool ParseInt(const std::string& s, int& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

// Digits only: a coupon's amount is a whole number of at least 0.
bool IsDigits(const std::string& s) {
  // Without this test an empty amount would pass the loop below and count as a number.
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// A text field of a JSON object, empty when missing or not a text.
std::string TextField(const platform::Json& j, const char* key) {
  if (!j.is_object()) return {};
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// Shows the first object and hides the second; callers choose the state by the order in which they
// pass a pair.
void OptionManager::BtnOnOff(engine::GameObject* on, engine::GameObject* off) {
  Show(on, true);
  Show(off, false);
}

// Brings the sound manager, sliders, option buttons and idle saver in line with the values already
// held in the fields. Nothing is written back to DataManager here.
void OptionManager::AwakeInit_OptionData() {
  if (SoundManager* s = SoundManager::instance) {
    s->BGM_VOLUME(fVolumeSet(bgm_volume));
    s->SFX_VOLUME(fVolumeSet(sfx_volume));
  }
  if (slider_Bgm) slider_Bgm->SetValue(fVolumeSet(bgm_volume), false);
  if (slider_Sfx) slider_Sfx->SetValue(fVolumeSet(sfx_volume), false);
  const std::pair<int, const std::array<engine::GameObject*, 2>*> flags[] = {
      {effect_chk, &Objs_EffectBtnChk}, {damage_chk, &Objs_DamageBtnChk}, {push_chk, &Objs_PushBtnChk},
      {shake_chk, &Objs_ShakeBtnChk}};
  // Only a value of 1 swaps a pair; for other values the objects keep the state they were built
  // with.
  for (auto [value, pair] : flags)
    if (value == 1) BtnOnOff((*pair)[1], (*pair)[0]);
  SafeTimeSet();
  // An index outside 0 to 3 selects entry 4, matching SafeTimeSet, which treats all such values as
  // off.
  if (dropdown_safetime) dropdown_safetime->SetValue(safe_time >= 0 && safe_time < 4 ? safe_time : 4, false);
  if (Text_Version) Text_Version->SetText("version " + APIManager::GameVersion);
}

// Refreshes what can change between openings. A login index of 1 means linked: it picks the state
// text and hides the link button.
void OptionManager::OnShow() {
  if (text_FederationPopUpState) text_FederationPopUpState->SetText(LoginManager::iLoginIndex == 1 ? kLinked : kNotLinked);
  // Mirrors of what the service holds: shown as plain text.
  if (Text_NickName) {
    Text_NickName->richText = false;
    Text_NickName->SetText(DataManager::TempPlayerName);
  }
  if (Text_UserCode) {
    Text_UserCode->richText = false;
    Text_UserCode->SetText(DataManager::TempPlayerCode);
  }
  Show(obj_GoogleLogin, LoginManager::iLoginIndex != 1);
}

// Writes the stored key and the field that mirrors it together, so the two cannot drift apart.
// Value 0 shows pair[0]; any other value shows pair[1].
void OptionManager::SetOption(int& option, const IntProperty& key, int value, const std::array<engine::GameObject*, 2>& pair) {
  key = value;
  option = value;
  if (value == 0) BtnOnOff(pair[0], pair[1]);
  else BtnOnOff(pair[1], pair[0]);
}

// Each on/off option owns two neighbouring button numbers, and subtracting the lower one gives the
// value: button 3 sets damage to 1, button 9 sets shake to 0. The numbers must match those given
// to the buttons.
void OptionManager::OptionBtnClick(int val) {
  switch (val) {
    case 0: case 1: SetOption(effect_chk, DataManager::EFFECT_CHK, val, Objs_EffectBtnChk); break;
    case 2: case 3: SetOption(damage_chk, DataManager::DAMAGE_CHK, val - 2, Objs_DamageBtnChk); break;
    case 4: case 5: SetOption(push_chk, DataManager::PUSH_CHK, val - 4, Objs_PushBtnChk); break;
    // The result of opening the link picks the sentence, so the link is opened before the toast is
    // built.
    case 6: Toast(SupportMailToast(platform::Device::OpenURL(SupportMailURL()))); break;
    case 7:
      // Looked up at the click; with no save manager in the scene the button does nothing.
      if (auto* save = engine::FindObjectOfType<SaveDataManager>()) save->DataSaveBtn();
      break;
    case 8:
      if (auto* save = engine::FindObjectOfType<SaveDataManager>()) save->DataLoadBtn();
      break;
    case 9: case 10: SetOption(shake_chk, DataManager::SHAKE_CHK, val - 9, Objs_ShakeBtnChk); break;
    default: break;
  }
}

// Index 0 is the music slider and 1 the effects slider; other indexes are ignored.
void OptionManager::OptionSliderChanged(int index) {
  if (index != 0 && index != 1) return;
  engine::Slider* slider = index == 1 ? slider_Sfx : slider_Bgm;
  if (!slider) return;
  // The slider position becomes a whole step held within 0 to 10. That step is stored, and the
  // sound manager gets the same step converted back by fVolumeSet, so the volume heard now equals
  // the one restored at the next start.
  int v = iVolumeGet(slider->value);
  if (v < 0) v = 0;
  if (v > 10) v = 10;
  SoundManager* s = SoundManager::instance;
  if (index == 1) {
    DataManager::SFX_VOLUME = v;
    sfx_volume = v;
    if (s) s->SFX_VOLUME(fVolumeSet(v));
  } else {
    DataManager::BGM_VOLUME = v;
    bgm_volume = v;
    if (s) s->BGM_VOLUME(fVolumeSet(v));
  }
}

// Stores the chosen entry and applies it at once through SafeTimeSet.
void OptionManager::SafeTimeChagedBtn() {
  if (!dropdown_safetime) return;
  safe_time = dropdown_safetime->value;
  DataManager::SAFE_TIME = safe_time;
  SafeTimeSet();
}

void OptionManager::SafeTimeSet() {
  // A negative stored index would read before the table: it switches saving off like 4.
  if (safe_time >= 0 && safe_time < 4) {
    // The range test above keeps this index inside the first four table entries.
    BatterySafeModeManager::fSafeAutoModeDelayTime = fSafeSetTime[static_cast<size_t>(safe_time)];
    BatterySafeModeManager::bBatterySafeAutoMode = true;
  } else {
    BatterySafeModeManager::bBatterySafeAutoMode = false;
  }
  // Restarted in both cases, so idle time gathered under the old setting does not count towards
  // the new delay.
  BatterySafeModeManager::fSafeAutoModeTimer = 0;
}

// Fills two parallel lists, codes[i] belonging to counts[i]. False means the body is not a coupon
// answer; true with empty lists means it is one but holds nothing that can be granted. The caller
// treats these two results differently.
bool OptionManager::CouponRewards(const platform::Json& body, std::vector<int>& codes, std::vector<std::string>& counts) {
  codes.clear();
  counts.clear();
  // The order matters: each test makes the next lookup valid, ending with a non-empty array before
  // element 0 is read.
  if (!body.is_object() || !body.contains("itemObject") || !body["itemObject"].is_array() || body["itemObject"].empty())
    return false;
  const platform::Json& first = body["itemObject"][0];
  if (!first.is_object() || !first.contains("item")) return false;
  const platform::Json& item = first["item"];
  if (TextField(item, "name") != "coupon") return false;
  std::string ids = TextField(item, "itemID"), amounts = TextField(item, "amount");
  if (ids.empty() || amounts.empty()) return true;
  std::vector<std::string> idTexts = SplitComma(ids), amountTexts = SplitComma(amounts);
  // Stops at the shorter list, so ids "1,2,3" with amounts "10,20" give two pairs and the third id
  // is dropped. A bad pair is skipped without shifting the others: ids "1,x,3" with "5,6,7" give 1
  // with 5 and 3 with 7.
  for (size_t i = 0; i < idTexts.size() && i < amountTexts.size(); ++i) {
    int code = 0;
    if (!ParseInt(idTexts[i], code) || !IsDigits(amountTexts[i])) continue;  // a bad pair grants nothing
    codes.push_back(code);
    // Kept as text, so an amount may be larger than an int can hold.
    counts.push_back(amountTexts[i]);
  }
  return true;
}

// An empty field sends no request. A failed request keeps the popup open with the typed code in
// place, so it can be corrected.
void OptionManager::couponConfirmBtn() {
  if (!input_coupon || input_coupon->text.empty()) return;
  platform::ServiceResult r = platform::Service().CouponUse(input_coupon->text);
  if (!r.IsSuccess()) {
    // An unknown code gets its own message; other failures go through the shared error rule in its
    // coupon variant.
    if (r.IsStatus("404")) Toast(kInvalidCoupon);
    else BackendErrorRule::Apply("CouponUse", r, BackendErrorRule::Variant::Coupon);
    return;
  }
  std::vector<int> codes;
  std::vector<std::string> counts;
  if (!CouponRewards(r.body, codes, counts)) return;
  // With no valid pairs the reward popup is skipped, but the coupon popup below still closes.
  if (!codes.empty() && _RewardManager) _RewardManager->RewardPopUpSet(codes, counts, 1);
  Show(obj_couponPopUp, false);
  // The prompt is the field's placeholder; the field itself is emptied.
  input_coupon->SetText("", false);
}

void OptionManager::FederationConnectPopUp() { Show(obj_FederationConnectPopUp, true); }

// Does nothing when already linked or while a sign-in is still waiting for its answer. A player
// who is already authenticated goes straight to LinkWithToken.
void OptionManager::FederationConnectBtn() {
  if (LoginManager::iLoginIndex == 1 || bLinkPending_) return;
  platform::GamesSignIn& signIn = platform::GamesSignInService();
  if (signIn.IsAuthenticated()) {
    LinkWithToken();
    return;
  }
  bLinkPending_ = true;
  signIn.Authenticate([this](bool ok) {
    // Cleared before the result is looked at, so a failed sign-in can be tried again.
    bLinkPending_ = false;
    if (!ok) {
      Toast(98);
      return;
    }
    LinkWithToken();
  });
}

// Asks whether the token already belongs to an account. Status 200 means it does: that account is
// signed in and a popup asks the player to confirm. Status 204 means it does not, and the current
// guest is linked to it. Another successful status changes nothing.
void OptionManager::LinkWithToken() {
  std::string token = platform::GamesSignInService().IdToken();
  platform::GameService& service = platform::Service();
  platform::ServiceResult check = service.AccountExists(token);
  if (!check.IsSuccess()) {
    BackendErrorRule::Apply("AccountExists", check);
    return;
  }
  if (check.IsStatus("200")) {
    // The existing account: signed in here, taken into use after the title reloads.
    if (service.FederatedSignIn(token).IsSuccess()) Show(obj_alreadySignUpPopUp, true);
  } else if (check.IsStatus("204")) {
    platform::ServiceResult link = service.AccountLinkFederated(token);
    if (!link.IsSuccess()) {
      BackendErrorRule::Apply("AccountLinkFederated", link);
      return;
    }
    // Set only after the service accepted the link; the running value and the stored one change
    // together, and the screen follows without being reopened.
    LoginManager::iLoginIndex = 1;
    DataManager::LOGIN_INDEX = 1;
    if (text_FederationPopUpState) text_FederationPopUpState->SetText(kLinked);
    Show(obj_GoogleLogin, false);
  }
}

// The login index changes here, not in LinkWithToken, so until the player confirms, the session
// still counts as it did before.
void OptionManager::AlreadySignUpConfirmBtn() {
  LoginManager::iLoginIndex = 1;
  DataManager::LOGIN_INDEX = 1;
  Show(obj_alreadySignUpPopUp, false);
  // The title signs in to the account and reads its save, through the loading screen as after
  // a cloud load.
  if (SceneLoading::instance) SceneLoading::instance->LoadingScene(1);
  else engine::SceneManager::LoadScene(1);
}

// Index 2 is a guest and 1 a linked player, each with its own confirmation popup; for other values
// nothing opens.
void OptionManager::LogOutBtn() {
  if (LoginManager::iLoginIndex == 2) Show(obj_GuestLogOutPopUp, true);
  else if (LoginManager::iLoginIndex == 1) Show(obj_GoogleLogOutPopUp, true);
}

// Clears all stored preferences before quitting, the login index and options among them, so the
// next start does not find the old values.
void OptionManager::GuestLogOutBtn() {
  platform::Prefs().DeleteAll();
  platform::Device::Quit();
}

void OptionManager::GoogleLogOutBtn() {
  platform::Prefs().DeleteAll();
  platform::Device::Quit();
}

// Both sentences name the address, so the player can still write by hand when no mail app opens.
std::string OptionManager::SupportMailToast(bool opened) {
  const std::string& to = platform::Settings::Get().supportMail;
  return opened ? "메일 앱에서 문의 메일을 엽니다: " + to : "메일 앱을 열 수 없습니다. 문의: " + to;
}

// Adds the nickname, user code, game version and device model, so support can identify the player
// and the build.
std::string OptionManager::SupportMailURL() {
  std::string body = "\n\nnick : " + DataManager::TempPlayerName + ", userCode : " + DataManager::TempPlayerCode +
                     ",  ver : " + APIManager::GameVersion + " " + platform::Device::DeviceModel() + "\n\n";
  // The body holds line breaks, spaces and a nickname typed by the player. Unencoded, an "&" in
  // that name would end the body field early; encoded it becomes "%26".
  return "mailto:" + platform::Settings::Get().supportMail + "?subject=" + platform::PercentEncode(kMailSubject) +
         "&body=" + platform::PercentEncode(body);
}
