/*
 * Finds records by walking their linked lists from the head and comparing names without regard to
 * case. An empty list yields null.
 */
#include "reports/GraphLookup.h"

#include "base/Records.h"

namespace {

// Letter case as the C library's "C" locale sees it: only A to Z fold.
char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool SameMarketName(std::string_view a, std::string_view b) {
  // Names of different lengths never match, and the loop can then index both with i.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

AnalData* FindAnalysis(AnalData* head, std::string_view name) {
  for (AnalData* record = head; record != nullptr; record = record->next)
    if (SameMarketName(record->name, name)) return record;
  return nullptr;
}

CorelData* FindCorrelation(CorelData* head, std::string_view a, std::string_view b) {
  for (CorelData* line = head; line != nullptr; line = line->next) {
    if ((SameMarketName(line->member1, a) && SameMarketName(line->member2, b)) ||
        (SameMarketName(line->member1, b) && SameMarketName(line->member2, a)))
      return line;
  }
  return nullptr;
}

// Without a "." find returns npos and the whole name is kept. The result views the characters of
// fileName, which must outlive it.
std::string_view MarketOfFile(std::string_view fileName) { return fileName.substr(0, fileName.find('.')); }
