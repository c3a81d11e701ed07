#pragma once
// Directory listings into a dialog's list box.
//
// This platform has no drive letters. Where the old listings offered drives, ours offers the
// two places a user starts from: the root of the file system and the home directory. Entries:
//   [..]      the parent directory (not at the root)
//   [name]    a subdirectory
//   [-/-]     the root directory
//   [-~-]     the home directory
// Every listing is sorted by name without regard to case (ties in byte order); hidden entries
// (names that begin with ".") are left out.
#include <string>
#include <vector>

#include "platform/Template.h"

class TDialog;

enum DirListAttributes : unsigned {
  DDL_FILES = 0,  // the ordinary files of the directory
  DDL_DIRECTORY = 0x0010,
  DDL_DRIVES = 0x4000,
  DDL_EXCLUSIVE = 0x8000,  // only directories and drives, no files
};

constexpr unsigned kDirectoriesAndDrives = DDL_EXCLUSIVE | DDL_DRIVES | DDL_DIRECTORY;

// Makes the directory `path` names current (the current one when `path` is empty) and fills list
// `listId` with its entries; `labelId` (kNoId for none) then shows the full path of the new
// current directory. When `path` names no directory, the list is emptied, the label and the
// current directory stay as they were, and false is returned.
bool DlgDirList(TDialog& dialog, const std::string& path, ControlId listId, ControlId labelId, unsigned attributes);

// Copies the selected entry of list `listId` into `buffer` as a path ready to be listed;
// false when nothing is selected.
bool DlgDirSelect(TDialog& dialog, std::string& buffer, ControlId listId);

// The ordinary, not hidden files of `directory`, sorted as the listings sort; empty when it
// cannot be read.
std::vector<std::string> ListFiles(const std::string& directory);

// Why the directory `directory` cannot be listed, in the system's words ("No such file or
// directory", "Not a directory", "Permission denied"); empty when it can.
std::string UnlistableReason(const std::string& directory);

// What a list filled from the data directory `directory` says when that directory cannot be
// listed (it was deleted while the program ran, say); empty when it can: "The data directory
// DIR cannot be read (No such file or directory): choose another in System > Paths > Data...".
std::string UnlistableDataDirectoryText(const std::string& directory);

// The sort of every listing: case-insensitive, ties in byte order.
bool ListingOrder(const std::string& a, const std::string& b);
