/*
 * Builds the main menu once as a tree of items, separators and popups, and gives every caller the
 * same tree. Preprocessing, correlating, running the nets and four of the reports start grayed,
 * while training, the verdict history and the chart start enabled.
 */
#include "core/MainMenu.h"

namespace {
// The braces fill MenuItem by position: id, text, separator flag, grayed flag, children, shortcut.
// A change to the order of those fields must be followed in all three helpers.
MenuItem Item(int id, const char* text, bool grayed = false, const char* shortcut = "") {
  return MenuItem{id, text, false, grayed, {}, shortcut};
}
MenuItem Separator() { return MenuItem{0, "", true, false, {}, {}}; }
// A popup carries id 0, as a separator does; the command ids start at 101, so neither can be taken
// for a command.
MenuItem Popup(const char* text, std::vector<MenuItem> items) {
  return MenuItem{0, text, false, false, std::move(items), {}};
}
}  // namespace

const MenuTemplate& ORVANT2Menu() {
  static const MenuTemplate menu{
      "ORVANT2",
      {
          Popup("&System", {Item(CM_ABOUT, "About..."), Item(CM_REPORTPARAMETERS, "Report Parameters..."),
                            Popup("Paths", {Item(CM_DATA, "Data..."), Item(CM_OUTPUT, "Output..."),
                                            Item(CM_NEURALNETS, "Neural Nets...")}),
                            Item(CM_SAVEPATHS, "Save Paths..."), Separator(),
                            Item(CM_CHANGECURRENTDIRECTORY, "Change Current Directory...")}),
          Popup("&Data", {Item(CM_ADDDAILYDATA, "Add Daily Data..."), Item(CM_EDITDATAFILE, "Edit Data File..."),
                          Item(CM_IMPORTCSV, "Import CSV..."), Item(CM_UPDATEMARKETS, "Update Markets...")}),
          Popup(
              "&Analysis",
              {Item(CM_SELECTMARKETS, "Select Markets..."), Item(CM_PREPROCESSDATA, "PreProcess Data", true, "Ctrl+P"),
               Item(CM_CORRELATE, "Correlate", true, "Ctrl+R"),
               Item(CM_RUNNEURALNETS, "Run Neural Nets", true, "Ctrl+N"), Item(CM_TRAINNETS, "Train Neural Nets...")}),
          Popup("&Reports",
                {Item(CM_BASICREPORT, "Basic Report...", true, "Ctrl+B"), Item(CM_CORRELATION, "Correlation...", true),
                 Item(CM_GRAPHS, "Graphs...", true, "Ctrl+G"), Item(CM_OVERVIEW, "Market Overview...", true),
                 Item(CM_VERDICTHISTORY, "Verdict History..."), Item(CM_CHART, "Chart...")}),
          Popup("&View", {Item(CM_CLASSICWINDOW, "Classic Window"), Item(CM_RESETLAYOUT, "Reset Layout")}),
          Popup("&Help", {Item(CM_USERGUIDE, "User Guide", false, "F1")}),
      }};
  return menu;
}
