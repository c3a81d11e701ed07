/*
 * Builds the template of a dialog made up of an icon and fixed texts, and opens the dialog on it.
 * The texts stand in two arrays, which MakeTemplate places line by line. The template is made on
 * the first call of AboutTemplate and shared by every dialog after that.
 */
#include "core/AboutDialog.h"

namespace {

// The size is repeated in the loop of MakeTemplate, which also indents the last entry by its index
// 10. The empty entry keeps a blank line before it.
const char* const kDescription[11] = {
    "ORVANT is an expert system that employs neural nets in",
    "the technical analysis of stocks and commodities.",
    "It plays no tricks and makes no wild claims: what it",
    "offers is objectivity, based on the market data alone.",
    "What sets it apart from others of its kind is",
    "inter-market analysis: it measures how your markets",
    "move together, to help you manage your risk.",
    "The README file that comes with the program is its",
    "manual; please read it before you start.",
    "",
    "Careful and good trading!",
};

const char* const kNotices[4] = {
    "Copyright (C) 2026 the ORVANT developers.",
    "Its forecasts are no promise of profit.",
    "Trade only what you can afford to lose.",
    "Free software: you may share and change it.",
};

DialogTemplate MakeTemplate() {
  DialogTemplate t{"DIA_1", "ORVANT 1.5", 18, 18, 195, 168, {}};
  t.Add(kNoId, ControlKind::Icon, "orvant2", 11, 11, 16, 16);
  t.Add(kNoId, ControlKind::Text, "for Windows (R)", 80, 3, 52, 8);
  t.Add(kNoId, ControlKind::Text, "ORVANT 1.5 Technical Analysis", 39, 12, 146, 8, kAlignCenter);
  t.Add(kNoId, ControlKind::Text, "Version 1.5", 74, 22, 67, 8, kAlignCenter);
  for (int i = 0; i < 11; ++i) {
    const int x = (i == 10) ? 37 : 10;  // the closing wish stands indented
    // Multiplying before the integer division spreads the lines by 8 or 9 units: i = 1 gives y =
    // 42, i = 10 gives 115. That line ends at 123, where the notices begin. The width 180 - x
    // keeps the right edge at 180.
    t.Add(kNoId, ControlKind::Text, kDescription[i], x, 34 + i * 81 / 10, 180 - x, 8, kAlignLeft);
  }
  const int noticeX[4] = {38, 39, 39, 40};
  for (int i = 0; i < 4; ++i) t.Add(kNoId, ControlKind::Text, kNotices[i], noticeX[i], 123 + i * 8, 150, 8, kAlignLeft);
  return t;
}

}  // namespace

const DialogTemplate& AboutTemplate() {
  static const DialogTemplate dialog = MakeTemplate();
  return dialog;
}

AboutDialog::AboutDialog(TWindow* parent) : TDialog(parent, AboutTemplate()) {}
