// The sources file and the address templates of the update.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "marketdata/PriceSources.h"

namespace {

// Stands in for the process environment, so the results do not depend on the machine. KEY holds &,
// = and /, which would alter a query if put in unencoded; every other name counts as unset, which
// the NOPE case relies on.
std::optional<std::string> TestEnvironment(const std::string& name) {
  if (name == "KEY") return std::string("s3cr3t&x=1/2");
  return std::nullopt;
}

TEST(PriceSources, AddressTemplatesPutInTheSymbolAndTheKeyEncodedAndShowNoKey) {
  // The address is what would be requested, with the key's value in it; shown is the form for
  // display, where {env:KEY} stays as written. A filled refusal means that the expansion must fail
  // with exactly that text.
  const struct {
    std::string addressTemplate, symbol, address, shown, refusal;
  } cases[] = {
      {"https://p.example/{symbol}.csv", "BRK.B", "https://p.example/BRK.B.csv", "https://p.example/BRK.B.csv", ""},
      // A symbol cannot change the address's form: its path, its query, its host.
      {"https://p.example/{symbol}.csv", "../a?b=c#d@e", "https://p.example/..%2Fa%3Fb%3Dc%23d%40e.csv",
       "https://p.example/..%2Fa%3Fb%3Dc%23d%40e.csv", ""},
      {"http://p.example/d?s={symbol}&k={env:KEY}", "xagusd", "http://p.example/d?s=xagusd&k=s3cr3t%26x%3D1%2F2",
       "http://p.example/d?s=xagusd&k={env:KEY}", ""},
      {"http://p.example/{symbol}?k={env:NOPE}", "x", "", "",
       "the address needs the environment variable NOPE, which is not set"},
      {"http://p.example/{sym}", "x", "", "", "the address holds {sym}, which is neither {symbol} nor {env:NAME}"},
      {"http://p.example/{symbol", "x", "", "", "the address holds {symbol, which is neither {symbol} nor {env:NAME}"},
      {"ftp://p.example/{symbol}", "x", "", "", "the address is neither http:// nor https://"},
      {"HTTPS://p.example/{symbol}", "x", "HTTPS://p.example/x", "HTTPS://p.example/x", ""},
  };
  for (const auto& c : cases) {
    const ExpandedAddress expanded = ExpandAddress(c.addressTemplate, c.symbol, TestEnvironment);
    EXPECT_EQ(expanded.refusal, c.refusal) << c.addressTemplate;
    // For a refused template only the refusal is checked; the empty address and shown columns of
    // those cases are not compared.
    if (!c.refusal.empty()) continue;
    EXPECT_EQ(expanded.address, c.address) << c.addressTemplate;
    EXPECT_EQ(expanded.shown, c.shown) << c.addressTemplate;
  }
}

TEST(PriceSources, TheSourcesFileMatchesMarketsWithSymbolsFilesAndAddresses) {
  const SourcesFile sources = ParseSourcesFile(
      "# market  source\r\n"
      "\r\n"
      "silver   xagusd        # a symbol\r\n"
      "CRUDE    Brent-Daily.CSV\r\n"
      "  DJIA   https://p.example/{symbol}.csv?k={env:KEY}\r\n"
      "GOLD\r\n"
      "COPPER   ../copper.csv\r\n"
      "Silver   xag\r\n"
      "TIN      gopher://p.example/tin\r\n"
      "ZINC a b\r\n",
      "sources.txt");
  // Of the ten lines only silver, CRUDE and DJIA give entries. A refused line gives a problem
  // instead, and parsing goes on with the next one.
  ASSERT_EQ(sources.entries.size(), 3u);
  EXPECT_EQ(SourceOf(sources, "SILVER").kind, SourceKind::Symbol);
  // The lookup ignores case, and the first naming wins: the later line "Silver xag" is refused and
  // does not replace xagusd.
  EXPECT_EQ(SourceOf(sources, "SILVER").value, "xagusd");
  EXPECT_EQ(SourceOf(sources, "crude").kind, SourceKind::File);
  // Only the market name is matched without regard to case; the file name keeps its spelling.
  EXPECT_EQ(SourceOf(sources, "crude").value, "Brent-Daily.CSV");
  EXPECT_EQ(SourceOf(sources, "DJIA").kind, SourceKind::Address);
  EXPECT_EQ(SourceOf(sources, "USDJPY").value, "USDJPY");  // not named: its own symbol
  EXPECT_EQ(SourceOf(sources, "USDJPY").line, 0);
  std::vector<std::string> problems;
  for (const Problem& p : sources.problems) problems.push_back(ProblemText(p));
  // The problems come in line order, one for each refused line, and a repeated market also tells
  // where it was first named.
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "sources.txt: line 6: a line names a market and its source: two fields, not 1",
                          "sources.txt: line 7: the file ../copper.csv must be a file of the folder itself, without "
                          "a directory",
                          "sources.txt: line 8: the market SILVER is named again (first on line 3)",
                          "sources.txt: line 9: the address is neither http:// nor https://",
                          "sources.txt: line 10: a line names a market and its source: two fields, not 3",
                      }));
}

}  // namespace
