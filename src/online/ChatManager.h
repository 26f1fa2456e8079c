// Public chat. Shell: the connection flag, the leave call the play scene uses at quit and the
// rejoin of the battery saver (nothing connects until chat lands). Virtual so a test can stand in.
#pragma once
#include "engine/Object.h"

class ChatManager : public engine::Component {
 public:
  bool bChatConnected = false;
  virtual void ChatLeaveTry() { bChatConnected = false; }
  // Joins the channel again (the battery saver closing). Nothing to join until chat lands.
  virtual void ChatConnectTry() {}
};
