#pragma once
// The one program state: every list, cursor, flag, hand-off buffer, path and report parameter
// that the commands and dialogs share. One instance per program run (a test builds a fresh one).
// A program state belongs to the thread that made it (the desktop's window thread): work on
// another thread builds its own state and hands its lists over when it is done
// (AnalysisSession::TakeOver, core/AnalysisSession.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/NodePool.h"
#include "base/Records.h"
#include "base/ReportParameters.h"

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
  // The pair's correlation record: written by Use of the correlation picker (and by orvant-cli
  // graph), read by the correlation chart. The correlation leaves it on the list's last record.
  CorelData* CorrLine = nullptr;

  // Flags and hand-off values.
  int NetMarker = 0;
  // The chosen market file: set by the pickers, Select Markets and orvant-cli graph, read by the
  // keypad, the add, GRAPHS and the reports. The market graph cuts it at its first "." in place,
  // which a second View from the same GRAPHS shows.
  std::string MarketName;
  // The keypad's bar: set by its OK (or orvant-cli add-bar), read and released by the add operation.
  std::unique_ptr<DataList> NewData;
  // Whether an update changed a market file of the loaded markets since they were loaded: set by
  // the update job, cleared by the loader, read by the status bar.
  bool AnalysisOutOfDate = false;
  // Which field the keypad of Reporting Parameters edits, kept between its clicks: written by
  // its category and limit buttons, read by its keypad.
  int marker3 = 0;

  // Paths.
  // The paths file's name: read by the main window at start-up and by Save Paths, which writes it.
  std::string PathFile = "ORVNT15.PTH";
  // The data, output and neural-net directories: set at start-up (paths file, or orvant-cli's
  // options) and by the three path pickers; read by every command that opens a file, Save Paths.
  PathsData paths;
  // The base directory: set at start-up and by Change Current Directory; every command that
  // enters another directory comes back to it.
  std::string Base_Path;

  // The report parameters (base/ReportParameters.h): written by Done of Reporting Parameters and
  // by orvant-cli's --param, read by the basic report.
  ReportLimits limits;

  // The series ticked in GRAPHS, 1 for a series drawn, in the order of the graph's series
  // (reports/GraphSeries.h): written by GRAPHS and by orvant-cli graph's --series, read by the
  // market graph.
  unsigned checkBoxData[11] = {};
  std::string Temp_File;

  // List creation: a new node, appended by the caller.
  FileList* NewFileNode() { return FileNodes.New(); }
  AnalData* NewAnalRecord() { return AnalNodes.New(); }
  CorelData* NewCorelRecord() { return CorelNodes.New(); }
};

// Frees the whole analysis list (and the correlation list with it, when there is one).
void FreeAnalysisList(ProgramState& state);
// Frees the whole correlation list.
void FreeCorrelationList(ProgramState& state);
// Frees the whole market list.
void CleanUpMarketList(ProgramState& state);
// Replaces the market list by the files `fileNames`, in their order, as a confirmed selection of
// them builds it.
void SetMarketList(ProgramState& state, const std::vector<std::string>& fileNames);
// Makes `text` all spaces, keeping its length (the blanking of a name buffer).
void BlankName(std::string& text);
