/*
 * Fills a dialog's list box with the files and directories of a path and turns the selected entry
 * back into a path. DlgDirList enters the directory, lists it and writes its name to the label;
 * DlgDirSelect then reads the selection by the same bracket marks that DlgDirList put around
 * directories. Relative results such as ".." therefore count from the directory entered last.
 * Other functions give a plain file listing, its order, and the reason why a directory cannot be
 * opened.
 */
#include "platform/DirList.h"

#include <dirent.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "base/Paths.h"
#include "platform/Dialog.h"

namespace fs = std::filesystem;

namespace {

// Both special entries carry brackets like a directory's, so DlgDirSelect must test for them
// first.
const char kRootEntry[] = "[-/-]";
const char kHomeEntry[] = "[-~-]";

bool Hidden(const std::string& name) { return !name.empty() && name[0] == '.'; }

// The visible entries of `directory` of one kind: directories or ordinary files.
std::vector<std::string> Entries(const std::string& directory, bool directories) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(directory, fs::directory_options::skip_permission_denied, ec);
  // A directory that cannot be opened gives an empty list, just as an empty one does;
  // UnlistableReason tells the two apart.
  if (ec) return names;
  for (const fs::directory_entry& entry : it) {
    std::string name = entry.path().filename().string();
    if (Hidden(name)) continue;
    std::error_code kindError;
    // Links are followed, so a link to a directory counts as one. An entry whose kind cannot be
    // read is neither kind and is left out.
    const bool isDirectory = entry.is_directory(kindError);
    const bool isFile = !isDirectory && entry.is_regular_file(kindError);
    if (directories ? isDirectory : isFile) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(), ListingOrder);
  return names;
}

std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  // An empty HOME is treated like a missing one.
  return (home != nullptr && *home != '\0') ? home : "/";
}

}  // namespace

bool ListingOrder(const std::string& a, const std::string& b) {
  const auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; };
  const bool less = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) {
    return lower(static_cast<unsigned char>(x)) < lower(static_cast<unsigned char>(y));
  });
  const bool greater = std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), [&](char x, char y) {
    return lower(static_cast<unsigned char>(x)) < lower(static_cast<unsigned char>(y));
  });
  // Names that differ only in the case of ASCII letters fall through to the byte order, so "ABC"
  // comes before "abc" and different names never compare as equal.
  if (less || greater) return less;
  return a < b;
}

std::vector<std::string> ListFiles(const std::string& directory) { return Entries(directory, false); }

std::string UnlistableReason(const std::string& directory) {
  // An empty path means the current directory, which opendir would not accept as "".
  const std::string path = directory.empty() ? "." : directory;
  DIR* opened = ::opendir(path.c_str());
  if (opened == nullptr) return std::strerror(errno);
  ::closedir(opened);
  return {};
}

std::string UnlistableDataDirectoryText(const std::string& directory) {
  const std::string reason = UnlistableReason(directory);
  if (reason.empty()) return {};
  return "The data directory " + (directory.empty() ? std::string(".") : directory) + " cannot be read (" + reason +
         "): choose another in System > Paths > Data...";
}

bool DlgDirList(TDialog& dialog, const std::string& path, ControlId listId, ControlId labelId, unsigned attributes) {
  ControlState* list = dialog.Item(listId);
  std::error_code ec;
  const std::string target = path.empty() ? CurrentDirectory() : path;
  // Empties the list on failure, so that no entries of an earlier directory stay selectable; the
  // label keeps its text.
  const auto listNothing = [&] {
    if (list != nullptr) {
      list->items.clear();
      list->selection = -1;
      dialog.Changed(listId);
    }
    return false;
  };
  if (!fs::is_directory(target, ec)) return listNothing();
  EnterDirectory(target);
  const std::string current = CurrentDirectory();
  // A directory that may not be entered leaves another one current, whose files must not be
  // listed under its name.
  if (!fs::equivalent(current, target, ec)) return listNothing();

  std::vector<std::string> items;
  if ((attributes & DDL_EXCLUSIVE) == 0) items = Entries(current, false);
  if ((attributes & DDL_DIRECTORY) != 0) {
    // The root has no parent to offer.
    if (current != "/") items.push_back("[..]");
    for (const std::string& name : Entries(current, true)) items.push_back("[" + name + "]");
  }
  if ((attributes & DDL_DRIVES) != 0) {
    items.push_back(kRootEntry);
    items.push_back(kHomeEntry);
  }
  // A missing list or label is skipped, and the directory entered still counts as success.
  if (list != nullptr) {
    list->items = std::move(items);
    list->selection = -1;
    dialog.Changed(listId);
  }
  if (ControlState* label = dialog.Item(labelId)) {
    label->text = current;
    dialog.Changed(labelId);
  }
  return true;
}

bool DlgDirSelect(TDialog& dialog, std::string& buffer, ControlId listId) {
  const ControlState* list = dialog.Item(listId);
  // Without a valid selection `buffer` keeps what it held.
  if (list == nullptr || list->selection < 0 || list->selection >= static_cast<int>(list->items.size())) return false;
  const std::string& entry = list->items[static_cast<std::size_t>(list->selection)];
  if (entry == kRootEntry) {
    buffer = "/";
  } else if (entry == kHomeEntry) {
    buffer = HomeDirectory();
  } else if (entry.size() >= 2 && entry.front() == '[' && entry.back() == ']') {
    // Takes off the brackets: "[data]" gives "data" and "[..]" gives "..".
    buffer = entry.substr(1, entry.size() - 2);
  } else {
    buffer = entry;
  }
  return true;
}
