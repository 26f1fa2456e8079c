// The sprite catalogue's names and natural sizes (reference-canvas pixels). Header only and
// free of SDL, so game code and headless tests can size images the way the window draws them.
//
//   hero_<costume 0..7>              128x128   the hero (and his clones) per costume
//   enemy_<map 0..4>_<n 0..3>        112x112   rounded creatures tinted per map
//   boss_<map 0..4>                  192x192   1.6x an enemy, with a crown
//   dragon 320x224, mountain 384x256
//   mountain_piece_<0..5>            384x256   the mountain cut into the chunks it crumbles
//                                              into, each on the whole mountain's canvas
//   altar_dragon_<0..2>[_att]        192x160   the altar's three dragon figures (hatchling,
//                                              young, elder), at rest and breathing fire
//   promotion_grade_<0..6>           48x48     the emblems of promotion grades 1..7
//   sky_<map> 256x256, hills_<map> 512x160, ground_<map> 256x128, cloud_<map> 192x96
//   item_<kind 0..2>_<index 0..23>   96x96     kind 0 weapon, 1 ring, 2 necklace; grade index/4
//   weapon_<index 0..23>             64x128    the held weapon, blade up, grip at the bottom;
//                                              the blade grows with the index
//   skill_<1..10>                    96x96
//   skillbook_<0..9>                 96x96     book pictures of the reward popup (even active, odd passive)
//   artifact_<0..13>                 96x96
//   ticket_<0..3>                    64x64     dungeon tickets (0 adventure, 1 nest, 2 king's room, 3 mountain)
//   icon_<name>                      64x64     currencies and small marks (kIconNames)
//   menu_<0..7>                      64x64     menu bar icons
//   fx_<name>                        see kFx   effects
//   btn_<name>, frame_<name>, frame_grade_<0..5>, gauge_bg, gauge_fill, reddot
// Unknown names draw a neutral placeholder of 64x64.
#pragma once
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine::sprites {

constexpr int kCostumes = 8;
constexpr int kMaps = 5;
constexpr int kEnemiesPerMap = 4;
constexpr int kItemKinds = 3;
constexpr int kItemsPerKind = 24;
constexpr int kSkills = 10;
constexpr int kMountainPieces = 6;

// The mountain's chunks: three columns by two rows of a jagged grid on the 384x256 canvas
// (pixels, y down). Chunk i is column i % 3, row i / 3; neighbours share their edges, so the
// chunks drawn in place make up the whole mountain.
struct PieceCorner { float x, y; };
inline constexpr PieceCorner kMountainGrid[3][4] = {
    {{0, 0}, {150, 0}, {255, 0}, {384, 0}},
    {{0, 150}, {140, 166}, {250, 138}, {384, 156}},
    {{0, 256}, {128, 256}, {262, 256}, {384, 256}}};
inline void MountainPieceQuad(int i, PieceCorner out[4]) {
  const int c = i % 3, r = i / 3;
  out[0] = kMountainGrid[r][c];
  out[1] = kMountainGrid[r][c + 1];
  out[2] = kMountainGrid[r + 1][c + 1];
  out[3] = kMountainGrid[r + 1][c];
}
// The chunk's middle (the mean of its corners), the point it spins about.
inline PieceCorner MountainPieceCentre(int i) {
  PieceCorner q[4];
  MountainPieceQuad(i, q);
  return {(q[0].x + q[1].x + q[2].x + q[3].x) / 4, (q[0].y + q[1].y + q[2].y + q[3].y) / 4};
}
constexpr int kGrades = 6;
constexpr int kArtifacts = 14;
constexpr int kSkillBooks = 10;
constexpr int kTickets = 4;
constexpr int kAltarDragons = 3;
constexpr int kPromotionGrades = 7;

struct Fixed {
  std::string_view name;
  int w, h;
  int border;  // nine-slice border in natural pixels (0 = stretch whole)
};

inline constexpr std::string_view kIconNames[] = {
    "gold", "ruby", "sapphire", "enchantstone", "dragoncrystal", "mileage", "medal", "exp",
    "lock", "check", "plus", "arrow_up", "star", "settings", "mail", "chat", "rank", "ad",
    "auto", "battery", "close", "back", "gift", "info", "sword", "shield", "heart", "clock"};

inline constexpr Fixed kFixed[] = {
    {"dragon", 320, 224, 0},       {"mountain", 384, 256, 0},
    {"fx_hit", 128, 128, 0},       {"fx_slash", 192, 96, 0},     {"fx_crit", 128, 128, 0},
    {"fx_levelup", 160, 160, 0},   {"fx_spark", 32, 32, 0},      {"fx_smoke", 96, 96, 0},
    {"fx_glow", 64, 64, 0},        {"fx_shadow", 96, 32, 0},     {"fx_heal", 128, 128, 0},
    {"fx_fire", 128, 128, 0},      {"fx_ice", 128, 128, 0},      {"fx_lightning", 96, 192, 0},
    {"fx_explosion", 192, 192, 0}, {"fx_ring", 128, 128, 0},     {"fx_coin", 48, 48, 0},
    {"fx_spinner", 128, 128, 0},
    {"btn_primary", 96, 72, 24},   {"btn_secondary", 96, 72, 24}, {"btn_confirm", 96, 72, 24},
    {"btn_danger", 96, 72, 24},    {"btn_gold", 96, 72, 24},     {"btn_round", 96, 96, 0},
    {"btn_close", 56, 56, 0},      {"btn_tab", 96, 64, 20},      {"btn_tab_on", 96, 64, 20},
    {"frame_panel", 96, 96, 24},   {"frame_popup", 96, 96, 28},  {"frame_slot", 96, 96, 20},
    {"frame_inset", 96, 96, 20},   {"frame_pill", 96, 48, 22},   {"gauge_bg", 64, 20, 9},
    {"gauge_fill", 64, 20, 9},     {"gauge_hp", 64, 20, 9},      {"reddot", 24, 24, 0},
    {"dim", 8, 8, 0},
};

inline bool ParseIndex(std::string_view s, int lo, int hi, int& out) {
  if (s.empty() || s.size() > 3) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

// Natural size and nine-slice border of a name; false for names outside the catalogue.
inline bool Lookup(std::string_view name, int& w, int& h, int& border) {
  border = 0;
  for (auto& f : kFixed)
    if (f.name == name) { w = f.w; h = f.h; border = f.border; return true; }
  auto starts = [&](std::string_view p) { return name.substr(0, p.size()) == p; };
  auto rest = [&](std::string_view p) { return name.substr(p.size()); };
  int a = 0, b = 0;
  auto pair = [&](std::string_view s, int hiA, int hiB) {
    size_t u = s.find('_');
    return u != std::string_view::npos && ParseIndex(s.substr(0, u), 0, hiA, a) &&
           ParseIndex(s.substr(u + 1), 0, hiB, b);
  };
  auto set = [&](int W, int H) { w = W; h = H; return true; };
  if (starts("hero_") && ParseIndex(rest("hero_"), 0, kCostumes - 1, a)) return set(128, 128);
  if (starts("mountain_piece_") && ParseIndex(rest("mountain_piece_"), 0, kMountainPieces - 1, a)) return set(384, 256);
  if (starts("enemy_") && pair(rest("enemy_"), kMaps - 1, kEnemiesPerMap - 1)) return set(112, 112);
  if (starts("boss_") && ParseIndex(rest("boss_"), 0, kMaps - 1, a)) return set(192, 192);
  if (starts("sky_") && ParseIndex(rest("sky_"), 0, kMaps - 1, a)) return set(256, 256);
  if (starts("hills_") && ParseIndex(rest("hills_"), 0, kMaps - 1, a)) return set(512, 160);
  if (starts("ground_") && ParseIndex(rest("ground_"), 0, kMaps - 1, a)) return set(256, 128);
  if (starts("cloud_") && ParseIndex(rest("cloud_"), 0, kMaps - 1, a)) return set(192, 96);
  if (starts("item_") && pair(rest("item_"), kItemKinds - 1, kItemsPerKind - 1)) return set(96, 96);
  if (starts("weapon_") && ParseIndex(rest("weapon_"), 0, kItemsPerKind - 1, a)) return set(64, 128);
  if (starts("skill_") && ParseIndex(rest("skill_"), 1, kSkills, a)) return set(96, 96);
  if (starts("menu_") && ParseIndex(rest("menu_"), 0, 7, a)) return set(64, 64);
  if (starts("skillbook_") && ParseIndex(rest("skillbook_"), 0, kSkillBooks - 1, a)) return set(96, 96);
  if (starts("artifact_") && ParseIndex(rest("artifact_"), 0, kArtifacts - 1, a)) return set(96, 96);
  if (starts("ticket_") && ParseIndex(rest("ticket_"), 0, kTickets - 1, a)) return set(64, 64);
  if (starts("promotion_grade_") && ParseIndex(rest("promotion_grade_"), 0, kPromotionGrades - 1, a)) return set(48, 48);
  if (starts("altar_dragon_")) {
    std::string_view r = rest("altar_dragon_");
    if (r.size() > 4 && r.substr(r.size() - 4) == "_att") r = r.substr(0, r.size() - 4);
    if (ParseIndex(r, 0, kAltarDragons - 1, a)) return set(192, 160);
  }
  if (starts("frame_grade_") && ParseIndex(rest("frame_grade_"), 0, kGrades - 1, a)) {
    border = 20;
    return set(96, 96);
  }
  if (starts("icon_"))
    for (auto n : kIconNames)
      if (n == rest("icon_")) return set(64, 64);
  return false;
}

inline bool Known(std::string_view name) {
  int w, h, b;
  return Lookup(name, w, h, b);
}

// Natural size in reference pixels (64x64 for unknown names).
inline Vec2 NativeSize(std::string_view name) {
  int w = 64, h = 64, b = 0;
  if (!Lookup(name, w, h, b)) w = h = 64;
  return {static_cast<float>(w), static_cast<float>(h)};
}

inline std::string HeroName(int costume) { return "hero_" + std::to_string(costume); }
inline std::string EnemyName(int map, int n) { return "enemy_" + std::to_string(map) + "_" + std::to_string(n); }
inline std::string BossName(int map) { return "boss_" + std::to_string(map); }
inline std::string ItemName(int kind, int index) { return "item_" + std::to_string(kind) + "_" + std::to_string(index); }
inline std::string WeaponName(int index) { return "weapon_" + std::to_string(index); }
inline std::string SkillName(int skill) { return "skill_" + std::to_string(skill); }
inline std::string MountainPieceName(int i) { return "mountain_piece_" + std::to_string(i); }
inline std::string MenuName(int i) { return "menu_" + std::to_string(i); }
inline std::string SkillBookName(int i) { return "skillbook_" + std::to_string(i); }
inline std::string ArtifactName(int i) { return "artifact_" + std::to_string(i); }
inline std::string TicketName(int i) { return "ticket_" + std::to_string(i); }
inline std::string GradeFrameName(int grade) { return "frame_grade_" + std::to_string(grade); }
inline std::string PromotionGradeName(int i) { return "promotion_grade_" + std::to_string(i); }
inline std::string AltarDragonName(int figure, bool breathing) {
  return "altar_dragon_" + std::to_string(figure) + (breathing ? "_att" : "");
}
// The battle backdrop of a map: "sky", "hills", "ground" or "cloud".
inline std::string BackdropName(std::string_view layer, int map) { return std::string(layer) + "_" + std::to_string(map); }

// Every catalogue name, families expanded (showcase, tests).
inline std::vector<std::string> AllNames() {
  std::vector<std::string> v;
  for (auto& f : kFixed) v.emplace_back(f.name);
  for (int i = 0; i < kCostumes; ++i) v.push_back(HeroName(i));
  for (int m = 0; m < kMaps; ++m) {
    for (int n = 0; n < kEnemiesPerMap; ++n) v.push_back(EnemyName(m, n));
    v.push_back(BossName(m));
    for (auto layer : {"sky", "hills", "ground", "cloud"}) v.push_back(BackdropName(layer, m));
  }
  for (int k = 0; k < kItemKinds; ++k)
    for (int i = 0; i < kItemsPerKind; ++i) v.push_back(ItemName(k, i));
  for (int i = 0; i < kItemsPerKind; ++i) v.push_back(WeaponName(i));
  for (int s = 1; s <= kSkills; ++s) v.push_back(SkillName(s));
  for (int i = 0; i < 8; ++i) v.push_back(MenuName(i));
  for (int i = 0; i < kSkillBooks; ++i) v.push_back(SkillBookName(i));
  for (int i = 0; i < kArtifacts; ++i) v.push_back(ArtifactName(i));
  for (int i = 0; i < kTickets; ++i) v.push_back(TicketName(i));
  for (int i = 0; i < kMountainPieces; ++i) v.push_back(MountainPieceName(i));
  for (int g = 0; g < kGrades; ++g) v.push_back(GradeFrameName(g));
  for (int g = 0; g < kPromotionGrades; ++g) v.push_back(PromotionGradeName(g));
  for (int d = 0; d < kAltarDragons; ++d)
    for (bool breathing : {false, true}) v.push_back(AltarDragonName(d, breathing));
  for (auto n : kIconNames) v.push_back("icon_" + std::string(n));
  return v;
}

}  // namespace engine::sprites
