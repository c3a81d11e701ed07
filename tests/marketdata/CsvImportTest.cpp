/*
 * Runs CSV texts through ConvertCsv in memory and compares the market file content, the number of
 * bars and the rows left out with what is expected. Lines splits the converted content so that it
 * can be compared line by line, and LeftOutNotes turns the dropped rows into the grouped notes
 * that people read. The last test goes a step further: it writes the content into a temporary
 * directory and loads it as a market, which ties the converter to the loader.
 */
#include <gtest/gtest.h>

#include "base/ProgramState.h"
#include "marketdata/CsvImport.h"
#include "marketdata/MarketFile.h"
#include "tests/support/TestSupport.h"

namespace {

// Splits at CR LF and drops the pair. The content has to end in CR LF, because start moves to two
// past the pair that was found; empty content gives no lines.
std::vector<std::string> Lines(const std::string& content) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < content.size()) {
    const auto end = content.find("\r\n", start);
    lines.push_back(content.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// One CSV text holding the bar of 11 September 2023 in some layout. The order is set where the
// date, 9/11 or 11.9, could be read either way.
struct LayoutCase {
  const char* what;
  const char* csv;
  DateOrder order = DateOrder::Undecided;  // given, for dates that do not tell it
};

TEST(CsvImport, ReadsTheCommonLayouts) {
  // The date is YYMMDD and each price has six decimals after four blanks, so the layouts differ in
  // the input and must agree to the byte here.
  const std::string expected = "230911    1.500000    2.000000    1.000000    1.750000";
  const LayoutCase cases[] = {
      {"ISO dates", "Date,Open,High,Low,Close\n2023-09-11,1.5,2,1,1.75\n"},
      {"compact dates", "date,open,high,low,close\n20230911,1.5,2,1,1.75\n"},
      {"US dates, the order given", "Date,Open,High,Low,Close\n9/11/2023,1.5,2,1,1.75\n", DateOrder::MonthFirst},
      {"European dates, the order given", "Date,Open,High,Low,Close\n11.9.2023,1.5,2,1,1.75\n", DateOrder::DayFirst},
      {"another order, extra columns, CR LF",
       "Volume,CLOSE,Low,Adj Close,High,Open,Date\r\n9,1.75,1,1.7,2,1.5,2023-09-11\r\n"},
      {"semicolons with decimal commas", "Date;Open;High;Low;Close\n2023-09-11;1,5;2;1;1,75\n"},
      {"tabs and a byte order mark",
       "\xEF\xBB\xBF"
       "Date\tOpen\tHigh\tLow\tClose\n2023-09-11\t1.5\t2\t1\t1.75\n"},
      {"bracketed style",
       "<TICKER>,<PER>,<DATE>,<TIME>,<OPEN>,<HIGH>,<LOW>,<CLOSE>,<VOL>\nX,D,20230911,000000,1.5,2,1,1.75,10\n"},
      {"quoted fields", "\"Date\",\"Open\",\"High\",\"Low\",\"Close\"\n\"2023-09-11\",\"1.5\",\"2\",\"1\",\"1.75\"\n"},
  };
  for (const LayoutCase& c : cases) {
    const CsvImportResult result = ConvertCsv(c.csv, "in.csv", {c.order});
    // The streamed text of an ASSERT is evaluated on failure alone, so the refusal is dereferenced
    // just when the conversion was refused.
    ASSERT_TRUE(result.ok()) << c.what << ": " << ProblemText(*result.read.refusal);
    EXPECT_EQ(Lines(result.content), std::vector<std::string>{expected}) << c.what;
    EXPECT_TRUE(result.leftOut.empty()) << c.what;
  }
}

TEST(CsvImport, DropsBadRowsWithTheirLineNumbersAndKeepsTheLastOfADate) {
  const std::string csv =
      "Date,Open,High,Low,Close\n"
      "2021-01-05,1,2,1,1.5\n"  // line 2, replaced by line 8
      "2021-01-04,1,2,1,1.5\n"
      "2021-01-06,,2,1,1.5\n"         // missing price
      "2021-01-07,1,2,1,0\n"          // not above 0
      "2021-01-08,1,2,1,0.0000004\n"  // prints as 0.000000
      "2021-01-09,1,1,2,1.5\n"        // high below low
      "2021-01-05,3,4,3,3.5\n"
      "2021-13-01,1,2,1,1.5\n"  // not a date
      "2021-01-10,1,2\n";       // too few fields
  const CsvImportResult result = ConvertCsv(csv, "in.csv");
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(Lines(result.content),
            (std::vector<std::string>{"210104    1.000000    2.000000    1.000000    1.500000",
                                      "210105    3.000000    4.000000    3.000000    3.500000"}));
  const std::vector<std::string> expected = {
      "dropped 1 row with a missing price: line 4",
      "dropped 2 rows with a price not above 0: lines 5, 6",
      "dropped 1 row with a high below the low: line 7",
      "dropped 1 row with a date that is not a date: line 9",
      "dropped 1 row with too few fields: line 10",
      "dropped 1 row with a date given again later (the later row is kept): line 2",
  };
  EXPECT_EQ(LeftOutNotes(result.leftOut), expected);
}

// Quoted fields hold their commas; only a field that groups its thousands is a price.
TEST(CsvImport, QuotedFieldsAndCalendarDates) {
  // In the first row the quoted commas group thousands, so 1,234.50 is 1234.5. In 1,23.5 two
  // digits follow the comma where a group has three, and the row is dropped. The last row has
  // blanks around a quoted 1, which still reads as 1.
  const std::string csv =
      "Date,Open,High,Low,Close\n"
      "2023-01-03,\"1,234.50\",\"1,240.00\",\"1,230\",\"1,235.25\"\n"
      "2023-01-04,\"1,23.5\",2,1,1\n"  // line 3: no grouping of thousands
      "2023-02-31,1,2,1,1\n"           // not a day of the calendar
      "2024-02-29,1,2,1,1\n"           // a leap day
      "2023-02-29,1,2,1,1\n"           // not one
      "\"2024-03-01\", \"1\" ,2,1,1\n";
  const CsvImportResult result = ConvertCsv(csv, "in.csv");
  ASSERT_TRUE(result.ok()) << ProblemText(*result.read.refusal);
  EXPECT_EQ(Lines(result.content),
            (std::vector<std::string>{"230103    1234.500000    1240.000000    1230.000000    1235.250000",
                                      "240229    1.000000    2.000000    1.000000    1.000000",
                                      "240301    1.000000    2.000000    1.000000    1.000000"}));
  EXPECT_EQ(LeftOutNotes(result.leftOut),
            (std::vector<std::string>{"dropped 1 row with a price that is not a number: line 3",
                                      "dropped 2 rows with a date that is not a date: lines 4, 6"}));
}

// Lines that end with a carriage return alone are lines.
TEST(CsvImport, CarriageReturnsAloneEndLines) {
  const CsvImportResult result =
      ConvertCsv("Date,Open,High,Low,Close\r2023-01-03,1,2,1,1\r\r2023-01-04,1,2,1,1\r", "in.csv");
  ASSERT_TRUE(result.ok()) << ProblemText(*result.read.refusal);
  // The two carriage returns in a row enclose an empty line, which gives no bar and does not stop
  // the import.
  EXPECT_EQ(result.bars, 2u);
}

TEST(CsvImport, KeepsTheMostRecentCenturyAndSaysHowManyRowsItLeftOut) {
  const CsvImportResult result = ConvertCsv(
      "Date,Open,High,Low,Close\n1999-12-30,1,2,1,1\n1999-12-31,1,2,1,1\n2000-01-03,1,2,1,1\n2000-01-04,1,2,1,1\n",
      "in.csv");
  ASSERT_TRUE(result.ok());
  // 2000-01-03 is 000103 as YYMMDD and is written as a number, without its leading zeros: 103 and
  // then a blank.
  EXPECT_EQ(Lines(result.content)[0].substr(0, 4), "103 ");
  EXPECT_EQ(result.bars, 2u);
  EXPECT_EQ(
      LeftOutNotes(result.leftOut),
      std::vector<std::string>{"left out 2 rows before 2000: a two-digit year keeps the days of one century only"});
  ASSERT_EQ(result.leftOut.size(), 2u);
  EXPECT_EQ(result.leftOut[0].line, 2);
  EXPECT_EQ(ProblemText(result.leftOut[1]),
            "in.csv: line 3: a row left out before 2000: a two-digit year keeps the days of one century only");
}

TEST(CsvImport, RefusesAFileWithoutTheColumnsOrWithoutABar) {
  // Three ways to be refused: no Low column, no header at all, and a single row whose prices are
  // 0, so that no bar remains.
  EXPECT_FALSE(ConvertCsv("Date,Open,High,Close\n2020-01-01,1,2,1\n", "in.csv").ok());
  EXPECT_FALSE(ConvertCsv("", "in.csv").ok());
  EXPECT_FALSE(ConvertCsv("Date,Open,High,Low,Close\n2020-01-01,0,0,0,0\n", "in.csv").ok());
  // A price whose line would not fit a market file line is dropped rather than split.
  const CsvImportResult huge =
      ConvertCsv("Date,Open,High,Low,Close\n2020-01-01,1e9,1e9,1e9,1e9\n2020-01-02,1,1,1,1\n", "in.csv");
  ASSERT_TRUE(huge.ok());
  // With six decimals 1e9 takes 17 characters, and the line would need 6 + 4 * (4 + 17) = 90. The
  // row of 2 January remains.
  EXPECT_EQ(huge.bars, 1u);
}

TEST(CsvImport, EveryLineItWritesLoads) {
  // The low 0.000001 is the smallest price that six decimals show above 0. The days are the outer
  // loop, so the rows run 1 January, 1 February, 1 March, 2 January: not in date order.
  std::string csv = "Date,Open,High,Low,Close\n";
  for (int day = 1; day <= 28; ++day)
    for (int month = 1; month <= 3; ++month)
      csv += "2024-0" + std::to_string(month) + "-" + (day < 10 ? "0" : "") + std::to_string(day) +
             ",1234567.891,1234568.5,0.000001,9.99\n";
  const CsvImportResult result = ConvertCsv(csv, "in.csv");
  ASSERT_TRUE(result.ok());
  ASSERT_EQ(result.bars, 84u);

  test::TempDir dir;
  test::WriteFile(dir / "X.DAT", result.content);
  test::LoadedMarkets loaded(dir.path(), {"X.DAT"});
  EXPECT_TRUE(loaded.problems.empty());
  ASSERT_NE(loaded.state.HeadFile, nullptr);
  // Of the 84 bars the loaded market holds a window of 60.
  EXPECT_EQ(DataRows(*loaded.state.HeadFile), 60);
}

}  // namespace
