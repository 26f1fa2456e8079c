// Shared look of every screen: palette, canvas regions, type sizes and widget metrics on the
// 720x1280 reference canvas. Screens take their numbers from here, never as local literals.
#pragma once
#include "engine/Math.h"

namespace Style {

using engine::Color;

// Palette.
inline constexpr Color kBackground = Color::Hex(0x1B1F3B);
inline constexpr Color kPanel = Color::Hex(0x262B4F);
inline constexpr Color kPanelEdge = Color::Hex(0x3A4172);
inline constexpr Color kInset = Color::Hex(0x1F2342);

inline constexpr Color kText = Color::Hex(0xF4F4F8);
inline constexpr Color kTextSecondary = Color::Hex(0xA9AED6);
// Dim text still readable on every fill (the darker #6B7099 read 2:1 on the panel edge).
inline constexpr Color kTextDisabled = Color::Hex(0x9AA0C8);

inline constexpr Color kGold = Color::Hex(0xFFC93C);
inline constexpr Color kRuby = Color::Hex(0xFF4D6D);
inline constexpr Color kSapphire = Color::Hex(0x4DA3FF);
inline constexpr Color kEnchantStone = Color::Hex(0x9BE564);
inline constexpr Color kDragonCrystal = Color::Hex(0xB36BFF);
inline constexpr Color kMileage = Color::Hex(0xFF9F43);
inline constexpr Color kMedal = Color::Hex(0xE0C068);
// By currency, in the order of data/Currency.h: gold, ruby, dragon crystal, sapphire, enchant
// stone, mileage, medal.
inline constexpr Color kCurrency[7] = {kGold, kRuby, kDragonCrystal, kSapphire, kEnchantStone, kMileage, kMedal};

// Button fills: white text on each is at least 4.5:1.
inline constexpr Color kAccent = Color::Hex(0x4A5AE8);
inline constexpr Color kAccentPressed = Color::Hex(0x3A48C4);
inline constexpr Color kConfirm = Color::Hex(0x1B7F46);
inline constexpr Color kDanger = Color::Hex(0xC9363B);
inline constexpr Color kRedDot = Color::Hex(0xFF3B30);
// Brighter tones for icons, edges and gauges only, never behind text.
inline constexpr Color kAccentBright = Color::Hex(0x5B6CFF);
inline constexpr Color kConfirmBright = Color::Hex(0x3CCF7A);
inline constexpr Color kDangerBright = Color::Hex(0xE5484D);
// A disabled control: readable, only inactive-looking.
inline constexpr Color kDisabledFill = Color::Hex(0x30365E);
inline constexpr Color kDisabledText = kTextDisabled;  // one disabled text colour for labels and controls

// Contrast the layout check requires of a text against what is drawn behind it.
inline constexpr float kContrastBody = 4.5f;
inline constexpr float kContrastLarge = 3.0f;  // large text and disabled controls
inline constexpr int kLargeText = 32;          // and over; bold from kFontBody


// Item grades 하급 고급 희귀 영웅 전설 신화, where a screen has no table of its own.
inline constexpr Color kGrade[6] = {Color::Hex(0xB0B4C8), Color::Hex(0x5BD16E), Color::Hex(0x4DA3FF),
                                    Color::Hex(0xB36BFF), Color::Hex(0xFF9F43), Color::Hex(0xFF4D6D)};

inline constexpr Color kDim = Color(0, 0, 0, 0.6f);        // behind popups
inline constexpr Color kToastPill = Color(0, 0, 0, 0.92f);  // toast background: hides the labels under it
inline constexpr Color kTextOutline = Color(0.05f, 0.05f, 0.1f, 1);  // damage numbers

// Canvas regions (y ranges, top-down).
inline constexpr float kCanvasW = 720, kCanvasH = 1280;
inline constexpr float kTopBarY = 0, kTopBarH = 150;
inline constexpr float kBattleY = 150, kBattleH = 610;
inline constexpr float kBattleTopH = 140;  // stage label, boss buttons, kill gauge and boss timer
inline constexpr float kQuickSlotY = 760, kQuickSlotH = 100;
inline constexpr float kPanelAreaY = 860, kPanelAreaH = 320;
inline constexpr float kMenuBarY = 1180, kMenuBarH = 100;
inline constexpr float kFullPopupY = 40, kFullPopupH = 1200;
inline constexpr float kToastY = 900;
// Lanes of the battle view's overlays, under its top strip, so none covers another: the left
// column holds the mission banner and, from the bottom up, the gain feed; the right column
// the notices ("STAGE CLEAR", "LEVEL UP!", the promotion), then the notice banners stacked
// above the mini-chat line at its bottom.
inline constexpr float kLaneLeftX = 8, kLaneLeftW = 224;
inline constexpr float kLaneRightX = kLaneLeftX + kLaneLeftW + 8, kLaneRightW = kCanvasW - 8 - kLaneRightX;
inline constexpr float kChatLineH = 40, kChatLineY = kQuickSlotY - 4 - kChatLineH;
inline constexpr float kNoticeBannerH = 48;
inline constexpr float kMargin = 24;  // inner padding of panels
inline constexpr float kGap = 12;     // between rows and controls
inline constexpr float kPopupTopMargin = kGap;  // every popup: its title to its first content

// Type (NanumGothic; bold for numbers and titles).
inline constexpr int kFontTitle = 40;
inline constexpr int kFontHeading = 32;
inline constexpr int kFontBody = 26;
inline constexpr int kFontSmall = 22;
inline constexpr int kFontDamage = 30;
inline constexpr int kFontDamageStrong = 36;  // critical and stronger hits
// The smallest size a fitted amount or price shrinks to before it would be cut: still read at
// a glance on a small button.
inline constexpr int kFontFitMin = 16;

// Widgets.
inline constexpr float kPanelRadius = 16;
inline constexpr float kEdgeWidth = 2;
inline constexpr float kButtonRadius = 14;
inline constexpr float kButtonHeight = 72;
inline constexpr float kSmallButtonHeight = 56;
inline constexpr float kPressedOffset = 2;
inline constexpr float kIconList = 64;
inline constexpr float kIconDetail = 96;
inline constexpr float kRowHeight = 110;
inline constexpr float kCloseButton = 56;
inline constexpr float kTabHeight = 56;
inline constexpr float kRedDotSize = 22;
inline constexpr float kChipHeight = 40;  // currency chips: icon and amount
// The one reward popup: cells of a frame with the picture, the amount under it, five to a row.
inline constexpr float kRewardCellW = 100, kRewardCellH = 136, kRewardFrame = 100;
inline constexpr int kRewardColumns = 5;
inline constexpr float kRewardPopupW = 640, kRewardPopupH = 720;
inline constexpr float kRewardConfirmW = 240;  // the one 확인, centred under the grid
inline constexpr float kIconGap = 6;      // between a currency icon and its amount
inline constexpr float kPopPeak = 1.08f;  // scale pop on press and on gained labels
inline constexpr float kPopTime = 0.12f;

// Canvas sorting orders: later canvases draw over earlier ones.
inline constexpr int kOrderMain = 0;
inline constexpr int kOrderFeedback = 10;  // floating texts over the battle view
inline constexpr int kOrderHud = 11;       // fixed battle-view panels that floating texts pass under
inline constexpr int kOrderPopup = 20;
inline constexpr int kOrderPopupCounter = 21;  // counters shown over a popup
inline constexpr int kOrderOverlay = 100;  // toast, fade, quit popup
inline constexpr int kOrderLoading = 110;
inline constexpr int kOrderServiceSheet = 120;  // the ad overlay and the purchase sheet, above everything

}  // namespace Style
