// The one handling of a failed game-backend call: a debug-log line, a toast, the blocked-account
// popup, the title's maintenance popup and at most one token refresh. The failed call is never
// repeated; the site stops after the rule.
//
//   if (!r.IsSuccess()) { BackendErrorRule::Apply("GetMyStageRank", r); return; }
//
// Variants add the cases of one family of sites:
//   Plain           most calls
//   Silent          the plain rule without the log line (mail, offline reward, pass day)
//   SignIn          the client initialisation of the title
//   GuestSignIn     the guest sign-in: toast of the message first, "bad customId" forgets the guest
//   GamesSignIn     the games sign-in: toast of the message first, any failed refresh may block
//   NicknameCheck   duplicate check: the nickname toasts for "400" and "409"
//   NicknameCreate  creation: the same and "undefined nickname"
//   Coupon          no log line; "404" is the invalid-coupon toast
// Texts that reach the player (service messages, exception texts) are shown with markup off and
// with any secret of this client cut out; a missing message is the empty text.
#pragma once
#include <string>
#include <string_view>

#include "platform/GameService.h"

class BackendErrorRule {
 public:
  enum class Variant { Plain, Silent, SignIn, GuestSignIn, GamesSignIn, NicknameCheck, NicknameCreate, Coupon };

  static void Apply(std::string_view label, const platform::ServiceResult& result, Variant variant = Variant::Plain);

  // A site that catches exceptions (a malformed answer): the text as a toast, nothing else.
  static void ShowException(std::string_view text);

  // The text as it may be shown or logged: secrets of this client removed, bounded in length.
  static std::string ShownText(std::string_view text);

  // The texts the rule tests for.
  static constexpr std::string_view kBadBadAccessToken = "bad bad,accessToken";
  static constexpr std::string_view kBadAccessToken = "bad accessToken";
  static constexpr std::string_view kBadRefreshToken = "bad refreshToken";
  static constexpr std::string_view kBlockedUser = "blocked user";
  static constexpr std::string_view kBlockedDevice = "blocked device";
  static constexpr std::string_view kMaintenance = "bad serverStatus: maintenance";
  static constexpr std::string_view kBadCustomId = "bad customId";
};
