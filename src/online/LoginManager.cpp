// The title's sign-in flow; see the header for the states and failures.
#include "online/LoginManager.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/SaveDataManager.h"
#include "data/Utility.h"
#include "growth/ArtifactManager.h"
#include "online/APIManager.h"
#include "online/CloudSaveFormat.h"
#include "platform/BigInteger.h"
#include "data/GuardedStore.h"
#include "online/BackendErrorRule.h"
#include "online/IntroRankManager.h"
#include "online/RankManager.h"
#include "platform/Device.h"
#include "platform/Format.h"
#include "platform/GameService.h"
#include "platform/GamesSignIn.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "ui/GlobalToast.h"
#include "ui/SceneLoading.h"
#include "ui/SoundManager.h"
#include "ui/ViewSteps.h"

using platform::Json;
using platform::ServiceResult;
using Variant = BackendErrorRule::Variant;

namespace {

using view::Toast;

// The restore's put takes a text by pointer, with null meaning "write the number", so clearing a
// text key needs a real string with an address.
const std::string kEmptyText;

using view::Show;

// Statuses on which BackEndLogin stops at once. After another failure it goes on to ask whether
// the service is initialised.
bool ServerUnstable(const ServiceResult& r) {
  return r.IsStatus("408") || r.IsStatus("500") || r.IsStatus("502") || r.IsStatus("503");
}

// An integer given as a number or as decimal text; nullopt for anything else.
std::optional<int64_t> IntOf(const Json& j) {
  // A fractional number such as 3.5 is neither an integer nor text, so it ends as nullopt.
  if (j.is_number_integer()) return j.get<int64_t>();
  if (j.is_string()) return platform::ParseInt64(j.get<std::string>());
  return std::nullopt;
}


// Weapon and costume of another player's board "info" ({"t":[...]}: t[1] weapon, t[2] costume).
// The text is written by that player's client: anything malformed or out of range reads as 0.
void BoardLook(const std::string& info, int& weapon, int& costume) {
  // Zeroed before any parsing, so each early return leaves both at 0. For {"t":[9,23,8]} the
  // weapon is 23, the last one allowed, while costume 8 is out of range and stays 0.
  weapon = costume = 0;
  std::optional<Json> j = platform::ParseJson(info);
  if (!j || !j->is_object()) return;
  auto t = j->find("t");
  if (t == j->end() || !t->is_array()) return;
  if (t->size() > 1)
    if (auto w = IntOf((*t)[1]); w && *w >= 0 && *w < 24) weapon = static_cast<int>(*w);
  if (t->size() > 2)
    if (auto c = IntOf((*t)[2]); c && *c >= 0 && *c < 8) costume = static_cast<int>(*c);
}

}  // namespace

// ---- creation ----------------------------------------------------------------------------

void LoginManager::Awake() {
  instance = this;
  // Gives this title its own number before a sign-in can begin; googleLogin's callback compares it
  // to tell a later title from this one.
  serial_ = ++sceneSerial_;
  iLoginIndex = DataManager::LOGIN_INDEX;
  if (text_Version) text_Version->SetText("Version " + APIManager::GameVersion);

  engine::Input::multiTouchEnabled = true;
  engine::Time::vSyncCount = 0;
  engine::Time::targetFrameRate = 60;
  platform::Device::SetRunInBackground(true);
  platform::Device::SetScreenNeverSleeps(true);

  // The flag is static and outlives the scene. The first title hands its group over to be kept
  // across loads; each later title has built another one, which is destroyed here so that a single
  // group remains.
  if (m_bStartFlag) {
    if (obj_DontDestroyObject) engine::Destroy(obj_DontDestroyObject);
  } else {
    m_bStartFlag = true;
    if (obj_DontDestroyObject) engine::DontDestroyOnLoad(obj_DontDestroyObject);
  }

  Show(obj_GoogleLoginBtn, false);
  Show(obj_AppleLoginBtn, false);
  Show(obj_GoogleLoginBtn, true);
  platform::GamesSignIn& games = platform::GamesSignInService();
  games.Configure(platform::GamesSignInConfig{});
  games.Activate();

  StartCoroutine(Cou_BackEndLogin());
}

void LoginManager::Start() {
  if (SoundManager* sound = SoundManager::instance) sound->ApplyStoredVolumes();
  StartCoroutine(Cou_TitleShine());
}

void LoginManager::OnDestroy() {
  // A newer title may already have put itself in instance, so it is cleared only while it still
  // points here.
  if (instance == this) instance = nullptr;
}

// Runs the shine from 1 down to 0 at 1.15 per second, about 0.87 s a sweep, then rests for 2 s. It
// has no end of its own.
engine::Routine LoginManager::Cou_TitleShine() {
  co_await engine::WaitForSeconds(kShineWait);
  float s = 1;
  for (;;) {
    if (image_TitleImage) image_TitleImage->SetFloat("_ShineLocation", s);
    s -= kShineSpeed * engine::Time::deltaTime;
    if (s <= 0) {
      s = 1;
      // Written before the wait; otherwise the shine would stand for 2 s at the last value drawn,
      // close to 0.
      if (image_TitleImage) image_TitleImage->SetFloat("_ShineLocation", s);  // rests off the picture
      co_await engine::WaitForSeconds(kShineWait);
    }
    co_await engine::NextFrame();
  }
}

// ---- service start -------------------------------------------------------------------------

engine::Routine LoginManager::Cou_BackEndLogin() {
  co_await engine::WaitForSeconds(kServiceStartWait);
  BackEndLogin();
}

void LoginManager::BackEndLogin() {
  platform::GameService& service = platform::Service();
  // Initialised only when it is not yet, so coming back to the title does not repeat it.
  if (!service.ServiceInitialised()) {
    platform::ServiceConfig config;
    config.appId = sBackEndClientAppID;
    config.signatureKey = sBackEndSignatureKey;
    ServiceResult r = service.ServiceInitialise(config);
    if (!r.IsSuccess()) {
      BackendErrorRule::Apply("BackEndLogin", r, Variant::SignIn);
      // Ends the start here, without the toast 99 that the check below would add.
      if (ServerUnstable(r)) return;
    }
  }
  if (!service.ServiceInitialised()) {
    Toast(99);
    return;
  }
  ServiceResult version = service.LatestVersion();
  // Advisory only: a failed or unreadable version answer is passed over, and the sign-in below
  // goes ahead even when the popup opens. An equal version is not newer.
  if (version.IsSuccess() && version.body.is_object()) {
    auto v = version.body.find("version");
    if (v != version.body.end())
      if (auto n = IntOf(*v); n && *n > APIManager::BackEndUpdateVersion) Show(obj_UpdatePopUp, true);
  }
  switch (iLoginIndex) {
    case 0: ShowSignIn(true); break;
    case 1: googleLogin(); break;
    case 2: guestLogin(); break;
    default: break;
  }
}

void LoginManager::ShowSignIn(bool on) { Show(obj_LoginGroup, on); }

// ---- games sign-in -------------------------------------------------------------------------

void LoginManager::googleLogin() {
  ShowSignIn(false);
  // One games sign-in at a time: the flag stays up while an answer is pending, and drops when the
  // sign-in fails or FederatedStep ends.
  if (bGoogleLoginFlag) return;
  bGoogleLoginFlag = true;
  platform::GamesSignIn& games = platform::GamesSignInService();
  if (games.IsAuthenticated()) {
    FederatedStep();
    return;
  }
  // The callback captures the number rather than this, because the component may be destroyed
  // before the answer comes.
  const uint64_t serial = serial_;
  games.Authenticate([serial](bool success) {
    LoginManager* self = instance;
    // A null instance means no title is open; a different serial means another title is. The null
    // test has to come first.
    if (!self || self->serial_ != serial) return;  // the title this answer belongs to is gone
    // Toast 98 is for a refused sign-in, 99 for one that worked while the backend service is not
    // initialised.
    if (!success || !platform::Service().ServiceInitialised()) {
      Toast(success ? 99 : 98);
      self->ShowSignIn(true);
      self->bGoogleLoginFlag = false;
      return;
    }
    self->FederatedStep();
  });
}

// Trades the games service's ID token for a backend sign-in. GetUserInfo's result can be ignored,
// as it shows the sign-in buttons itself when it fails.
void LoginManager::FederatedStep() {
  ServiceResult r = platform::Service().FederatedSignIn(platform::GamesSignInService().IdToken());
  if (r.IsSuccess()) {
    GetUserInfo(1);
  } else {
    BackendErrorRule::Apply("cou_GoogleLogin", r, Variant::GamesSignIn);
    ShowSignIn(true);
  }
  // Lowered on success and failure alike; left up, it would make googleLogin return early on the
  // next press.
  bGoogleLoginFlag = false;
}

// ---- guest sign-in -------------------------------------------------------------------------

void LoginManager::GuestLoginDelay() { guestLogin(); }

// The answer comes back from the call itself, so this path needs neither the in-progress flag nor
// the serial check of googleLogin.
void LoginManager::guestLogin() {
  platform::GameService& service = platform::Service();
  if (!service.ServiceInitialised()) {
    Toast(99);
    ShowSignIn(true);
    return;
  }
  ServiceResult r = service.GuestSignIn();
  if (r.IsSuccess()) {
    GetUserInfo(2);
    return;
  }
  platform::LogWarn(r.HasStatus() ? std::string(r.Status()) : std::string("(no status)"));
  BackendErrorRule::Apply("guestLogin", r, Variant::GuestSignIn);
  ShowSignIn(true);
}

// ---- user info and nickname ----------------------------------------------------------------

void LoginManager::StorePlayerCode(int kind) {
  // Only kind 1 uses the games account's name; any other kind takes the guest id.
  std::string code = kind == 1 ? platform::GamesSignInService().UserName() : platform::Service().GuestId();
  DataManager::PLAYER_CODE = code;
  DataManager::TempPlayerCode = code;
}

// Decides how the flow goes on after either sign-in: a nickname leads to the save read, none to
// the nickname popup. True means the user info was read, even if the save read after it failed.
bool LoginManager::GetUserInfo(int loginIndex) {
  ServiceResult r = platform::Service().UserInfo();
  if (!r.IsSuccess()) {
    BackendErrorRule::Apply("GetUserInfo", r);
    ShowSignIn(true);  // nothing else follows: let the player sign in again
    return false;
  }
  if (GlobalToast::instance) GlobalToast::instance->RefreshBackEndToken();
  // Points into r.body, so r must stay alive and unchanged while row is in use.
  const Json* row = nullptr;
  if (r.body.is_object())
    if (auto it = r.body.find("row"); it != r.body.end() && it->is_object()) row = &*it;
  std::optional<std::string> nick;
  // A missing or null nickname is a valid answer and means a new account. A missing row or a
  // nickname that is not text is malformed, and must not lead to the nickname popup.
  bool malformed = !row;
  if (row)
    if (auto n = row->find("nickname"); n != row->end() && !n->is_null()) {
      if (n->is_string()) nick = n->get<std::string>();
      else malformed = true;
    }
  if (malformed) {
    BackendErrorRule::ShowException("GetUserInfo: the user info answer is malformed");
    ShowSignIn(true);
    return false;
  }

  if (nick) {
    // The top three are only decoration: this returns nothing, and a failed board read does not
    // hold up the save read.
    RankDataLoading();
    DataManager::PLAYER_NAME = *nick;
    DataManager::TempPlayerName = *nick;
    if (loginIndex != iLoginIndex) {
      iLoginIndex = loginIndex;
      // Awake reads this back on the next title, so BackEndLogin repeats the same kind of sign-in
      // without asking.
      DataManager::LOGIN_INDEX = loginIndex;
    }
    StorePlayerCode(loginIndex);
    const bool read = GetUserData(0);
    // An empty save table also counts as read, so the buttons stay hidden for a named player
    // without a row.
    ShowSignIn(!read);  // a failed read is a dead end otherwise
  } else {
    // Has to be set before the popup opens, since CreateNick later takes the kind of sign-in from
    // iLoginIndex.
    if (loginIndex != iLoginIndex) {
      iLoginIndex = loginIndex;
      DataManager::LOGIN_INDEX = loginIndex;
    }
    if (loginIndex >= 1 && loginIndex <= 3) {
      ShowSignIn(false);
      Show(obj_NickCreatePopUp, true);
    }
  }
  return true;
}

// The local checks run first, so the server is asked only about a name that has passed them.
void LoginManager::NickChk() {
  const std::string nick = InputField_Nick ? InputField_Nick->text : std::string();
  if (nick.empty()) {
    Toast("닉네임을 입력해주세요");
    return;
  }
  // Counts UTF-16 units, not bytes: a Hangul syllable is 1 although it takes three bytes in UTF-8,
  // while an emoji outside the basic plane is 2.
  const int length = platform::Utf16Length(nick);
  if (length < 2 || length > 8) {
    Toast("2~8자로 입력해주세요");
    return;
  }
  if (!Utility::IsRegexMatch(5, nick)) {
    Toast("올바른 닉네임이 아닙니다");
    return;
  }
  // The check has already handed its failure to the error rule. A free name is not reserved by it,
  // so CreateNick can still fail.
  if (DuplicateNickNameCheck(nick) != 0) return;
  CreateNick(nick);
}

int LoginManager::DuplicateNickNameCheck(const std::string& nick) {
  ServiceResult r = platform::Service().NicknameDuplicateCheck(nick);
  if (r.IsSuccess()) return 0;
  BackendErrorRule::Apply("DuplicateNickNameCheck", r, Variant::NicknameCheck);
  std::optional<int32_t> code = r.HasStatus() ? platform::ParseInt(r.Status()) : std::nullopt;
  // Status 0 or text that is no number becomes -1, because a returned 0 would tell NickChk that
  // the name is free. A status of 409 comes back as 409.
  return code && *code != 0 ? *code : -1;
}

void LoginManager::CreateNick(const std::string& nick) {
  ServiceResult r = platform::Service().NicknameCreate(nick);
  if (!r.IsSuccess()) {
    BackendErrorRule::Apply("CreateNick", r, Variant::NicknameCreate);
    // The popup stays open, so the player can try another name.
    return;
  }
  DataManager::PLAYER_NAME = nick;
  DataManager::TempPlayerName = nick;
  StorePlayerCode(iLoginIndex);
  Show(obj_NickCreatePopUp, false);
  // The account now has a nickname, so this second pass goes on to the board and the save row,
  // which the first one did not reach.
  GetUserInfo(iLoginIndex);
}

// ---- top three -----------------------------------------------------------------------------

void LoginManager::RankDataLoading() {
  ServiceResult r = platform::Service().BoardTop(RankManager::sStageRankUUID, 3);
  if (!r.IsSuccess()) {
    platform::LogWarn("RankDataLoading Error Message : " + BackendErrorRule::ShownText(r.message));
    Toast(BackendErrorRule::ShownText(r.message));
    return;
  }
  // Cleared because the board may hold fewer than three entries: with two rows, the third figure
  // gets an empty name and look 0, 0. A failed read returns above and leaves the old values.
  sTopRankNickName.fill({});
  iTopRankWeaponIndex.fill(0);
  iTopRankCostumeIndex.fill(0);
  const Json& rows = r.Rows();
  const size_t n = std::min<size_t>(rows.size(), 3);
  for (size_t i = 0; i < n; ++i) {
    sTopRankNickName[i] = platform::CellText(rows[i], "nickname").value_or("");
    BoardLook(platform::CellText(rows[i], "info").value_or(""), iTopRankWeaponIndex[i], iTopRankCostumeIndex[i]);
  }
  if (_IntroRankManager) _IntroRankManager->RankSet(sTopRankNickName, iTopRankWeaponIndex, iTopRankCostumeIndex);
}

// ---- own save row and Game Start -----------------------------------------------------------

bool LoginManager::GetUserData(int table) {
  ServiceResult r = platform::Service().OwnRows(SaveDataManager::sDataTableName(table), Json::object());
  if (!r.IsSuccess()) {
    BackendErrorRule::Apply("GetUserData", r);
    return false;
  }
  auto rows = r.body.is_object() ? r.body.find("rows") : r.body.end();
  if (!r.body.is_object() || rows == r.body.end() || !rows->is_array())
    return ExecuteErrorCase("GetUserData: the answer holds no rows");
  // No row yet is no failure: there is nothing to restore, so Game Start follows on the local
  // save.
  if (rows->empty()) {
    Invoke("DelayStartGroup", kStartGroupDelay, [this] { DelayStartGroup(); });
    return true;
  }
  std::optional<std::string> inDate = platform::CellText((*rows)[0], "inDate");
  if (!inDate) return ExecuteErrorCase("GetUserData: the row has no inDate");
  RankManager::sUserInDate = *inDate;
  // The coroutine takes the rows by value, since it goes on after this call has returned and r is
  // gone.
  StartCoroutine(Cou_GetUserDataSort(table, *rows));
  return true;
}

// The newer-save compare: the server copy wins with a higher level, or the same level and more
// experience. Game Start follows 2.1 s later either way.
engine::Routine LoginManager::Cou_GetUserDataSort(int table, Json rows) {
  if (SceneLoading::instance) SceneLoading::instance->LoadingBarActive(true);
  bool restored = false;
  std::string why;
  std::optional<std::string> text = rows.is_array() && !rows.empty()
                                        ? platform::CellText(rows[0], SaveDataManager::sDataColumnName(table, 0).c_str())
                                        : std::nullopt;
  std::optional<cloudsave::LoginValues> login = text ? cloudsave::ParseLoginData(*text, why) : std::nullopt;
  if (!text) why = "the row has no LoginData";
  // An unreadable LoginData leaves the local save in place, and the flow still goes on to Game
  // Start.
  if (!login) {
    platform::LogWarn("Cloud save not restored: " + why);
    Toast(kBadCloudSaveText);
  } else {
    const int localLevel = DataManager::PLAYER_LEVEL.get();
    // Experience is compared as a number of any size. At equal levels, cloud 10 beats local 9,
    // where a text compare would put "9" ahead; equal values keep the local save.
    const platform::BigInteger localExp = platform::BigInteger::Parse(DataManager::PLAYER_EXP.get());
    if (localLevel < login->level ||
        (localLevel == login->level && platform::BigInteger::Parse(login->exp) > localExp))
      restored = AutoLoadData(table, 1, rows);
  }
  (void)restored;
  // Scheduled after the restore has run, so the button cannot appear while local values are still
  // being replaced.
  Invoke("DelayStartGroup", kStartGroupDelay, [this] { DelayStartGroup(); });
  co_await engine::WaitForSeconds(0.5f);
  if (SceneLoading::instance) SceneLoading::instance->LoadingBarActive(false);
}

// Works in three steps: parse the row, collect the store writes in a batch, then set the in-memory
// values. A refusal in the first step has changed nothing.
bool LoginManager::AutoLoadData(int table, int column, const Json& rows) {
  using cloudsave::Use;
  // The reason logged when a column is missing; the parsers are handed the same string to put
  // their own reason in.
  std::string why = "the row has no LoginData or PlayerData";
  std::optional<cloudsave::ParsedRow> row;
  if (rows.is_array() && !rows.empty()) {
    std::optional<std::string> loginText = platform::CellText(rows[0], SaveDataManager::sDataColumnName(table, 0).c_str());
    std::optional<std::string> playerText = platform::CellText(rows[0], SaveDataManager::sDataColumnName(table, column).c_str());
    std::optional<cloudsave::LoginValues> login = loginText ? cloudsave::ParseLoginData(*loginText, why) : std::nullopt;
    if (login && playerText) row = cloudsave::ParsePlayerData(*login, *playerText, why);
  }
  if (!row) {
    platform::LogWarn("Cloud save not restored: " + why);
    Toast(kBadCloudSaveText);
    return false;
  }

  GuardedStore::Batch batch;
  // A non-null text is written as text or float, as the key's own kind asks; null means the number
  // is written. A value that does not fit the key's kind is skipped without a log.
  auto put = [&batch](const std::string& key, const std::string* text, int number) {
    const StoredPropertyInfo* p = DataManager::FindByKey(key);
    if (!p) {
      // An unknown key loses only its own value; the rest of the row is still restored.
      platform::LogError("Cloud restore: no stored key " + key);
      return;
    }
    if (text) {
      if (p->kind == StoredKind::Float) batch.Float(p->key, platform::ParseFloat(*text).value_or(0.0f));
      else if (IsTextKind(p->kind)) batch.Text(p->key, *text);
    } else if (IsIntKind(p->kind)) {
      batch.Int(p->key, number);
    }
  };

  // Starts from the current rank, which therefore stays if no slot carries one.
  int level = 0, rank = DataManager::PLAYER_rank;
  for (const cloudsave::Slot& s : cloudsave::IntSlots()) {
    // Read without bounds checks: this relies on ParsePlayerData refusing rows whose lists are
    // missing or short.
    const int v = row->ints.d[static_cast<size_t>(s.list)].t[static_cast<size_t>(s.index)];
    switch (s.use) {
      case Use::PendingLevel: level = v; break;
      case Use::RankOnly: rank = v; break;
      case Use::DeviceKind: break;  // the sign-in this device just used stays
      case Use::Artifact: {
        // List 14 is held against the artifact levels, any other artifact slot against the counts.
        // A current value of 0 accepts the cloud's number; -1 keeps what is stored.
        const auto& current = s.list == 14 ? ArtifactManager::m_iSetArtifactLevel : ArtifactManager::m_iSetArtifactCount;
        if (current[static_cast<size_t>(s.index)] >= 0) put(s.key, nullptr, v);
        break;
      }
      default: put(s.key, nullptr, v); break;
    }
  }
  // These eight amounts do not go into the batch. They are gathered by PendingIndex and handed to
  // SaveDataManager's load fields below.
  std::array<std::string, 8> pending;
  const std::vector<std::string>& s0 = row->data.d[0].t;
  for (const cloudsave::Slot& s : cloudsave::TextSlots()) {
    const std::string& v = s0[static_cast<size_t>(s.index)];
    switch (s.use) {
      case Use::Pending: pending[static_cast<size_t>(cloudsave::PendingIndex(s.index))] = v; break;
      case Use::ClearOffline: put(s.key, &kEmptyText, 0); break;
      // Float, name and code slots come here too; put turns the text into a float where the key is
      // one.
      default: put(s.key, &v, 0); break;
    }
  }
  // d[2] is passed over, as the format defines it as three empty texts.
  for (size_t k = 0; k < 2; ++k) put(cloudsave::RubyTimeKeys()[k], &row->data.d[1].t[k], 0);
  for (size_t k = 0; k < 3; ++k) put(cloudsave::SummonTimeKeys()[k], &row->data.d[3].t[k], 0);
  for (size_t k = 0; k < 3; ++k) put(cloudsave::GachaFlagKeys()[k], nullptr, row->flags.d[0].t[k]);
  // The first change to the store; everything above only filled the batch.
  GuardedStore::Write(batch);

  DataManager::TempPlayerName = s0[3];
  DataManager::TempPlayerCode = s0[4];
  DataManager::PLAYER_rank = rank;
  SaveDataManager::iLoadPlayerLevel = level;
  SaveDataManager::sLoadPlayerExp = pending[0];
  SaveDataManager::sLoadPlayerGold = pending[1];
  SaveDataManager::sLoadPlayerRuby = pending[2];
  SaveDataManager::sLoadPlayerDragonCrystal = pending[3];
  SaveDataManager::sLoadPlayerSapphire = pending[4];
  SaveDataManager::sLoadPlayerEnchanStone = pending[5];
  SaveDataManager::sLoadPlayerMileage = pending[6];
  SaveDataManager::sLoadPlayerMedal = pending[7];
  SaveDataManager::bLoadFlag = true;
  // Called last, when the store and the load fields are both set. The test is needed because
  // calling an empty std::function throws.
  if (IntroDataSet) IntroDataSet();
  platform::LogInfo("Cloud save restored");
  return true;
}

void LoginManager::DelayStartGroup() { Show(obj_GameStartBtn, true); }

// Returns false so that a caller can report and fail in one return statement.
bool LoginManager::ExecuteErrorCase(const std::string& text) {
  BackendErrorRule::ShowException(text);
  return false;
}

void LoginManager::GameStart() {
  // Hidden before the load starts, so a second press cannot ask for the scene again.
  Show(obj_GameStartBtn, false);
  if (SceneLoading::instance) SceneLoading::instance->LoadingScene(2);
}

void LoginManager::GameUpdateBtn() {
  if (!platform::Device::OpenURL(kStoreLink)) Toast("스토어 페이지를 열 수 없습니다");
}
