#pragma once
// The one program state: every list, cursor, flag, hand-off buffer, path and report parameter
// that the commands and dialogs share. One instance per program run (a test builds a fresh one).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/NodePool.h"
#include "base/Records.h"

struct ProgramState {
  ProgramState() = default;
  ProgramState(const ProgramState&) = delete;
  ProgramState& operator=(const ProgramState&) = delete;

  // List heads and their node pools.
  // The market list: set by Select Markets, read by the loader (which cuts refused files) and the pickers.
  FileList* Head = nullptr;
  AnalData* HeadFile = nullptr;
  CorelData* HeadLine = nullptr;
  NodePool<FileList> FileNodes;
  NodePool<AnalData> AnalNodes;
  NodePool<CorelData> CorelNodes;

  // Cursors; they carry no meaning between commands.
  AnalData* CurrFile = nullptr;
  AnalData* Target = nullptr;
  CorelData* CorrLine = nullptr;
  CorelData* Target2 = nullptr;

  // Flags and hand-off values.
  int NetMarker = 0;
  // The chosen market file: set by the pickers and Select Markets, read by the keypad, the add, the reports.
  std::string MarketName;
  // The keypad's bar: set by its OK (or orvant-cli add-bar), read and released by the add operation.
  std::unique_ptr<DataList> NewData;
  int marker3 = 0;
  int count = 0;

  // Paths.
  std::string PathFile = "ORVNT15.PTH";
  PathsData PathBoxData;
  std::string Base_Path;
  std::string Temp_Path;

  // Report parameters; 16-bit on purpose: the parameter keypad shows their wrap-around.
  std::int16_t sideup = 65;
  std::int16_t sidedwn = 35;
  std::int16_t neutup = 70;
  std::int16_t neutdn = 30;
  std::int16_t strstd = 1;
  std::int16_t ststd = 1;
  std::int16_t stopstd = 2;

  // Graph state.
  unsigned checkBoxData[11] = {};
  unsigned cxChar = 0;
  unsigned cyChar = 0;
  std::string Box_Tit;
  std::string Temp_File;
  std::string market;
  float minmaxdata[3][9] = {};
  float yaxis = 0;
  float base = 0;
  float pixy = 0;
  std::string ylabel;
  std::string Old_Path;

  // List creation: a new node, appended by the caller.
  FileList* NewFileNode() { return FileNodes.New(); }
  AnalData* NewAnalRecord() { return AnalNodes.New(); }
  CorelData* NewCorelRecord() { return CorelNodes.New(); }
};

// Frees the whole analysis list (and the correlation list with it, when there is one).
void CleanUp2(ProgramState& state);
// Frees the whole correlation list.
void CleanUp3(ProgramState& state);
// Frees the whole market list.
void CleanUpMarketList(ProgramState& state);
// Replaces the market list by the files `fileNames`, in their order, as a confirmed selection of
// them builds it.
void SetMarketList(ProgramState& state, const std::vector<std::string>& fileNames);
// Makes `text` all spaces, keeping its length (the blanking of a name buffer).
void BlankName(std::string& text);
