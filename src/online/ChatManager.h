// Public chat. Shell: the connection flag and the leave call the play scene uses at quit
// (nothing connects until chat lands). Virtual so a test can stand in.
#pragma once
#include "engine/Object.h"

class ChatManager : public engine::Component {
 public:
  bool bChatConnected = false;
  virtual void ChatLeaveTry() { bChatConnected = false; }
};
