#pragma once
#include "platform/Menu.h"

// Command ids of the main menu "ORVANT2".
enum MainCommand : int {
  CM_ABOUT = 101,
  CM_REPORTPARAMETERS = 102,
  CM_DATA = 103,
  CM_OUTPUT = 104,
  CM_NEURALNETS = 105,
  CM_SAVEPATHS = 106,
  CM_CHANGECURRENTDIRECTORY = 107,
  CM_ADDDAILYDATA = 108,
  CM_EDITDATAFILE = 109,
  CM_SELECTMARKETS = 110,
  CM_PREPROCESSDATA = 111,
  CM_CORRELATE = 112,
  CM_RUNNEURALNETS = 113,
  CM_BASICREPORT = 114,
  CM_CORRELATION = 115,
  CM_GRAPHS = 116,
  CM_IMPORTCSV = 117,
  CM_TRAINNETS = 118,
  CM_OVERVIEW = 119,
  CM_VERDICTHISTORY = 120,
  CM_CHART = 121,          // Reports > Chart...
  CM_UPDATEMARKETS = 122,  // Data > Update Markets...
  CM_CLASSICWINDOW = 123,  // View > Classic Window
  CM_RESETLAYOUT = 124,    // View > Reset Layout
  CM_USERGUIDE = 125,      // Help > User Guide
  CM_ANALYZE = 126,        // the workspace's one-step Analyze (no item of the menu)
};

// The main menu resource "ORVANT2".
const MenuTemplate& ORVANT2Menu();
