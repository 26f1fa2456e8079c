// LoginManager: the title scene's controller. It applies the start-up settings, initialises the
// game-backend client 2 s after the scene is created, checks the published version (update
// popup), signs in the way the player last did (LOGIN_INDEX: 0 none yet -> the sign-in
// buttons, 1 games sign-in, 2 guest), has a new account create its nickname, shows the stage
// board's top three, reads the player's own "UserData" row and finally shows Game Start.
//
// Lifecycle: the screen builder wires every obj_/text_ field, then Awake runs the creation
// steps and starts the 2 s wait; Start sets the effect volume and starts the title shine.
// `instance` is the title's controller while the title scene exists (the error rule opens its
// maintenance popup through it). The games sign-in answers on a later frame; an answer that
// arrives after the title is gone is dropped.
//
// Failures: every failed sign-in step shows the sign-in buttons again. A failed user-info or
// own-row read restores nothing; since the buttons are hidden by then, they are shown again
// so the player can retry (never Game Start).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Engine.h"
#include "platform/Json.h"
#include "platform/Statics.h"

class IntroManager;
class IntroRankManager;

class LoginManager : public engine::Component {
 public:
  static inline LoginManager* instance = nullptr;

  // Statics.
  static inline bool m_bStartFlag = false;  // the kept-across-loads title group exists
  static inline int iLoginIndex = 0;        // 0 none yet, 1 games sign-in, 2 guest (3 accepted)
  static inline std::string sBackEndClientAppID;
  static inline std::string sBackEndSignatureKey;  // a secret: never logged or shown

  static constexpr const char* kStoreLink = "market://details?id=com.vemra.pelinora";
  static constexpr float kServiceStartWait = 2.0f;
  static constexpr float kStartGroupDelay = 2.1f;
  static constexpr float kShineWait = 2.0f;
  static constexpr float kShineSpeed = 1.15f;

  // Instance state.
  std::array<std::string, 3> sTopRankNickName{};
  std::array<int, 3> iTopRankWeaponIndex{};
  std::array<int, 3> iTopRankCostumeIndex{};
  bool bGoogleLoginFlag = false;

  // Scene objects.
  IntroManager* _IntroManager = nullptr;
  // IntroDataSet of _IntroManager, set by the title scene's builder (the loader sits above).
  std::function<void()> IntroDataSet;
  IntroRankManager* _IntroRankManager = nullptr;
  engine::GameObject* obj_DontDestroyObject = nullptr;
  engine::GameObject* obj_LoginGroup = nullptr;
  engine::GameObject* obj_GoogleLoginBtn = nullptr;
  engine::GameObject* obj_AppleLoginBtn = nullptr;
  engine::GameObject* obj_NickCreatePopUp = nullptr;
  engine::InputField* InputField_Nick = nullptr;
  engine::GameObject* obj_UpdatePopUp = nullptr;
  engine::GameObject* obj_ServerCheckPopUp = nullptr;
  engine::GameObject* obj_GameStartBtn = nullptr;
  engine::Image* image_TitleImage = nullptr;
  engine::Text* text_Version = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Service start, 2 s after creation.
  engine::Routine Cou_BackEndLogin();
  void BackEndLogin();

  // Buttons.
  void googleLogin();
  void GuestLoginDelay();
  void guestLogin();
  void NickChk();
  void GameStart();
  void GameUpdateBtn();

  bool GetUserInfo(int loginIndex);
  // 0 when the nickname is free, else the failure's status code as a number (-1 without one).
  int DuplicateNickNameCheck(const std::string& nick);
  void CreateNick(const std::string& nick);
  void RankDataLoading();
  bool GetUserData(int table);
  engine::Routine Cou_GetUserDataSort(int table, platform::Json rows);
  // The restore of a further-on cloud save: the whole row is checked first; a malformed one
  // keeps the local save (toast and log). Every store write goes in one batch.
  bool AutoLoadData(int table, int column, const platform::Json& rows);
  static constexpr const char* kBadCloudSaveText = "서버 저장 데이터가 손상되어 불러오지 않았습니다";
  void DelayStartGroup();
  bool ExecuteErrorCase(const std::string& text);

  engine::Routine Cou_TitleShine();

 private:
  void FederatedStep();
  void ShowSignIn(bool on);
  void StorePlayerCode(int kind);
  static inline uint64_t sceneSerial_ = 0;  // which title a late games sign-in answer belongs to
  uint64_t serial_ = 0;
};

// Back to a new start with the other statics (platform/Statics.h); kept across title visits.
inline const platform::StaticsRegistration kLoginManagerStatics{
    "LoginManager", platform::StaticsScope::Run, LoginManager::m_bStartFlag, LoginManager::iLoginIndex,
    LoginManager::sBackEndClientAppID, LoginManager::sBackEndSignatureKey};
