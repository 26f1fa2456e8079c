// The public chat's poll: one poll bringing 50 messages into the ring of rows (parse, rank tag,
// colour, mini-chat, the list kept at the newest line) against parsing the same 50 bodies, in the
// same run; and an empty poll, which should allocate nothing ("allocs_per_poll").
//
// The service is a bench-only stand-in: its poll hands prepared events to the chat handlers,
// so the figures are the chat manager's work, not a service's.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "online/ChatManager.h"
#include "online/OnlineScreens.h"
#include "platform/GameService.h"
#include "platform/PrefStore.h"
#include "platform/Settings.h"

namespace {

using platform::ServiceResult;

// Answers every call but the chat poll with a failure; the poll delivers `batch` once per call.
class BenchChatService final : public platform::UnavailableService {
 public:
  BenchChatService() : UnavailableService("not in this benchmark") {}
  std::vector<platform::ChatMessageEvent> batch;

  bool ServiceInitialised() const override { return true; }
  void SetChatHandlers(platform::ChatHandlers h) override { handlers_ = std::move(h); }
  void ChatPoll() override {
    if (!handlers_.onMessage) return;
    for (const platform::ChatMessageEvent& e : batch) handlers_.onMessage(e);
  }
  bool ChatConnected(platform::ChatChannelType) const override { return true; }

 private:
  platform::ChatHandlers handlers_;
};

std::vector<platform::ChatMessageEvent> Messages(int n) {
  std::vector<platform::ChatMessageEvent> out;
  for (int i = 0; i < n; ++i) {
    ChatData d;
    d.sChat = "안녕하세요 오늘도 보스 잡으러 갑니다 " + std::to_string(i);
    d.sDamage = "123456789";
    d.iRanking = 1 + (i * 37) % 200;
    d.iItemID = i % 25 == 24 ? 5 : 0;
    out.push_back(platform::MakeChatMessage("용사" + std::to_string(i % 7), d.ToJson()));
  }
  return out;
}

// The chat popup with its ring and mini-chat, as the play scene builds them, on the stand-in.
struct ChatRig {
  engine::HeadlessHost host;
  BenchChatService* service = nullptr;
  ChatManager* chat = nullptr;
  ChatRig() {
    platform::Settings::Reset();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    auto s = std::make_unique<BenchChatService>();
    service = s.get();
    platform::SetService(std::move(s));
    engine::BuildScope scope;
    engine::GameObject* main = engine::CreateCanvas("GameCanvas", 0);
    engine::GameObject* popups = engine::CreateCanvas("PopupCanvas", 20);
    chat = engine::GameObject::Create("ChatManager")->AddComponent<ChatManager>();
    BuildOnlineScreens(main, popups, nullptr, chat, nullptr);
    chat->obj_ChatPopUp->SetActive(true);
    chat->bChatConnected = true;
  }
};

void BM_ChatPoll50MessagesIntoTheRing(benchmark::State& state) {
  ChatRig rig;
  rig.service->batch = Messages(50);
  for (auto _ : state) {
    platform::Service().ChatPoll();
    rig.chat->LateUpdate();  // the frame's placing of the list
    benchmark::DoNotOptimize(rig.chat->iChatSlotCnt);
  }
  state.SetItemsProcessed(state.iterations() * 50);
}

void BM_ParseTheSame50Bodies(benchmark::State& state) {
  const std::vector<platform::ChatMessageEvent> batch = Messages(50);
  for (auto _ : state)
    for (const platform::ChatMessageEvent& e : batch) {
      std::optional<ChatData> d = ChatData::Parse(e.text);
      benchmark::DoNotOptimize(d);
    }
  state.SetItemsProcessed(state.iterations() * 50);
}

// An empty poll through the manager's frame step: no event, no allocation.
void BM_ChatEmptyPoll(benchmark::State& state) {
  ChatRig rig;
  rig.chat->bChatConnectedPoll = true;
  engine::Time::deltaTime = rig.chat->fPollDelayTime * 2;  // every step polls
  rig.chat->Update();
  const long before = bench::Allocations();
  long polls = 0;
  for (auto _ : state) {
    rig.chat->Update();
    rig.chat->LateUpdate();
    ++polls;
  }
  state.counters["allocs_per_poll"] = polls ? static_cast<double>(bench::Allocations() - before) / polls : 0;
}

}  // namespace

BENCHMARK(BM_ChatPoll50MessagesIntoTheRing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseTheSame50Bodies)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChatEmptyPoll);
