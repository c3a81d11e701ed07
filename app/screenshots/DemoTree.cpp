/*
 * Builds and deletes the directory tree the shots run on. MakeDemoTree takes a root from
 * ChooseRoot, creates the subdirectories, writes a marker file and copies the market files in. The
 * marker links the steps: an existing root is deleted, at the end or by a later run, only if it
 * holds that file.
 */
#include "app/screenshots/DemoTree.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

const char* const kMarker = ".orvant-screenshots";

// A short root keeps the paths in the pictures readable: /tmp/ORVANT/DATA.
std::string ChooseRoot() {
  std::error_code ec;
  const fs::path preferred = "/tmp/ORVANT";
  if (!fs::exists(preferred, ec)) return preferred.string();
  // With the marker it is a leftover tree, cleared so that the short name can be used again;
  // without it the directory is left alone and the fallback below applies.
  if (fs::exists(preferred / kMarker, ec)) {
    fs::remove_all(preferred, ec);
    if (!ec) return preferred.string();
  }
  std::string pattern = "/tmp/orvant-shots-XXXXXX";
  // mkdtemp replaces the X's in place, so from here on the string names the directory it created.
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  return pattern + "/ORVANT";
}

}  // namespace

bool MakeDemoTree(const std::string& marketsDir, DemoTree& demo, std::string& error) {
  const std::string root = ChooseRoot();
  if (root.empty()) {
    error = "cannot create a temporary directory";
    return false;
  }
  demo = DemoTree{root, root + "/DATA", root + "/OUTPUT", root + "/NETS"};
  std::error_code ec;
  for (const char* sub : {"DATA/ARCHIVE", "DATA/FUTURES", "DATA/STOCKS", "OUTPUT/WEEKLY", "NETS/TRAINED"}) {
    fs::create_directories(fs::path(root) / sub, ec);
    if (ec) {
      error = "cannot create " + root + "/" + sub + ": " + ec.message();
      return false;
    }
  }
  std::ofstream(fs::path(root) / kMarker) << "made by orvant-screenshots; removed by it\n";
  if (marketsDir.empty()) return true;
  // The pictures show the real markets: without them they would show empty lists and graphs.
  int copied = 0;
  for (const auto& entry : fs::directory_iterator(marketsDir, ec)) {
    // The match is case-sensitive: SILVER.DAT is copied, silver.dat is skipped.
    if (entry.path().extension() != ".DAT") continue;
    fs::copy_file(entry.path(), fs::path(demo.data) / entry.path().filename(), ec);
    if (ec) break;
    ++copied;
  }
  // A directory that cannot be opened yields no entries and leaves its reason in ec, so it ends
  // here too.
  if (ec || copied == 0) {
    error = "no market files copied from " + marketsDir + (ec ? ": " + ec.message() : "");
    return false;
  }
  return true;
}

void RemoveDemoTree(const DemoTree& demo) {
  std::error_code ec;
  if (!demo.base.empty() && fs::exists(fs::path(demo.base) / kMarker, ec)) fs::remove_all(demo.base, ec);
}
