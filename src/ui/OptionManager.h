// The options screen of the play scene and its option values. The values are static so battle,
// sound and the pools read them directly; the title loader fills them from the store and every
// change is written back at once. Stored volumes are steps 0..10 with 0 the loudest; the flags
// are 0 on, 1 off; safe_time picks the saver's idle delay (0..3; 4 or more, or a negative
// value, switch automatic saving off).
//
// The statics and the volume rule live here (toolkit) for sound and the pools; the screen's
// actions are defined with the screen in mainscreen/OptionActions.cpp. The component sits on
// the play scene's managers; the screen builder (mainscreen/OptionScreen.cpp) assigns the
// fields below and calls OnShow each time the screen is shown.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "platform/Json.h"
#include "platform/Statics.h"

namespace engine {
class InputField;
class Dropdown;
class Slider;
class Text;
}  // namespace engine
class RewardManager;
struct IntProperty;
class SaveDataManager;

class OptionManager : public engine::Component {
 public:
  static inline int bgm_volume = 0;
  static inline int sfx_volume = 0;
  static inline int effect_chk = 0;
  static inline int damage_chk = 0;
  static inline int push_chk = 0;
  static inline int shake_chk = 0;
  static inline int safe_time = 0;

  // Stored step -> played volume: (10 - v) x 0.1.
  static float fVolumeSet(int v);
  // Slider value 0..1 -> stored step: 10 minus the F0-rounded s x 10.
  static int iVolumeGet(float s);

  RewardManager* _RewardManager = nullptr;
  SaveDataManager* _SaveDataManager = nullptr;
  // [0] shows the "on" state, [1] the "off" state.
  std::array<engine::GameObject*, 2> Objs_EffectBtnChk{};
  std::array<engine::GameObject*, 2> Objs_DamageBtnChk{};
  std::array<engine::GameObject*, 2> Objs_PushBtnChk{};
  std::array<engine::GameObject*, 2> Objs_ShakeBtnChk{};
  engine::GameObject* obj_couponPopUp = nullptr;
  engine::GameObject* obj_GoogleLogin = nullptr;
  engine::GameObject* obj_FederationConnectPopUp = nullptr;
  engine::GameObject* obj_GuestLogOutPopUp = nullptr;
  engine::GameObject* obj_GoogleLogOutPopUp = nullptr;
  engine::GameObject* obj_alreadySignUpPopUp = nullptr;
  engine::InputField* input_coupon = nullptr;
  engine::Dropdown* dropdown_safetime = nullptr;
  engine::Slider* slider_Bgm = nullptr;
  engine::Slider* slider_Sfx = nullptr;
  engine::Text* Text_NickName = nullptr;
  engine::Text* Text_UserCode = nullptr;
  engine::Text* Text_Version = nullptr;
  engine::Text* text_FederationPopUpState = nullptr;
  engine::Text* text_gameversion = nullptr;  // nothing writes it
  std::array<float, 4> fSafeSetTime{300, 600, 1800, 3600};

  static constexpr const char* kCouponPrompt = "쿠폰을 입력해 주세요";
  static constexpr const char* kInvalidCoupon = "유효하지 않는 쿠폰입니다";
  static constexpr const char* kLinked = "로그인 됨";
  static constexpr const char* kNotLinked = "구글플레이 로그인";
  static constexpr const char* kMailSubject = "I have a question for 「하루단 키우기」";
  // What 문의하기 did: the desktop may have no mail program behind the link.
  static std::string SupportMailToast(bool opened);

  void AwakeInit_OptionData();
  void OnShow();
  void OptionBtnClick(int val);
  void OptionSliderChanged(int index);
  void SafeTimeChagedBtn();
  void SafeTimeSet();
  void couponConfirmBtn();
  // The rewards a coupon answer grants, each code with its amount (a bad pair is left out);
  // false when the answer is not a coupon's, and nothing happens.
  static bool CouponRewards(const platform::Json& body, std::vector<int>& codes, std::vector<std::string>& counts);
  void FederationConnectPopUp();
  void FederationConnectBtn();
  void AlreadySignUpConfirmBtn();
  void LogOutBtn();
  void GuestLogOutBtn();
  void GoogleLogOutBtn();
  static void BtnOnOff(engine::GameObject* on, engine::GameObject* off);
  // The support mail link, percent-encoded.
  static std::string SupportMailURL();

 private:
  void SetOption(int& option, const IntProperty& key, int value, const std::array<engine::GameObject*, 2>& pair);
  void LinkWithToken();
  bool bLinkPending_ = false;
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kOptionManagerStatics{
    "OptionManager", platform::StaticsScope::Run, OptionManager::bgm_volume, OptionManager::sfx_volume,
    OptionManager::effect_chk, OptionManager::damage_chk, OptionManager::push_chk, OptionManager::shake_chk,
    OptionManager::safe_time};
