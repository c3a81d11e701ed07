#pragma once
// The directories the screenshots show: a base directory with the data, output and neural-net
// directories, the data directory holding copies of the real market files and a few
// subdirectories, so that the pickers and the market lists show real contents.
#include <string>

#include "app/screenshots/Shots.h"

// Creates the tree (under /tmp/ORVANT when that is free or an earlier tree of this tool, else
// under a fresh temporary directory); `marketsDir` (may be empty) supplies the market files.
// Returns false, with `error` set, when it cannot.
bool MakeDemoTree(const std::string& marketsDir, DemoTree& demo, std::string& error);
// Removes a tree made by MakeDemoTree.
void RemoveDemoTree(const DemoTree& demo);
