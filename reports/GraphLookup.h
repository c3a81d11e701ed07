#pragma once
// Finding what the correlation view and the market graph show: names compare without regard
// to letter case, and the first match wins.
#include <string_view>

struct AnalData;
struct CorelData;

// True when `a` and `b` are the same name, letter case aside.
bool SameMarketName(std::string_view a, std::string_view b);

// The first analysis record from `head` whose name is `name`, letter case aside; or null.
AnalData* FindAnalysis(AnalData* head, std::string_view name);

// The first correlation record from `head` of the pair (a, b) in either order, letter case
// aside; or null.
CorelData* FindCorrelation(CorelData* head, std::string_view a, std::string_view b);

// A market's name: its file name up to its first ".".
std::string_view MarketOfFile(std::string_view fileName);
