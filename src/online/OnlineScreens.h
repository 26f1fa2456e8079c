// The online screens of the play scene: the ranking popup (with the profile popup), the chat
// popup and the main screen's mini-chat line, the mailbox and the notice panel. Each builder
// assigns its manager's scene fields; the extra menu's buttons open them.
#pragma once
#include "engine/Object.h"

class RankManager;
class ChatManager;
class PostManager;
class NoticeManager;

struct OnlineScreens {
  NoticeManager* notice = nullptr;
};

// `main` is the main canvas (the mini-chat line sits over the battle view), `popups` the popup
// canvas. Binds the extra menu's "RankBtn", "ChatBtn" and "PostBtn" under `main`.
OnlineScreens BuildOnlineScreens(engine::GameObject* main, engine::GameObject* popups, RankManager* rank,
                                 ChatManager* chat, PostManager* post);

inline constexpr int kRankRowSlots = 20;
inline constexpr int kChatRingRows = 30;
