#include <gtest/gtest.h>

#include "marketdata/CsvGrammar.h"
#include "marketdata/CsvImport.h"
#include "marketdata/CsvText.h"
#include "tests/support/TestSupport.h"

#include <cctype>
#include <clocale>
#include <cstdlib>

namespace {

// What one price field tells of the file's number form, and its value in each form.
TEST(CsvGrammar, NumbersInBothForms) {
  const struct {
    const char* field;
    NumberEvidence evidence;
    double point, comma;  // -1: not a number in that form
  } cases[] = {
      {"1234", NumberEvidence::Plain, 1234, 1234},
      {"1.5", NumberEvidence::Point, 1.5, -1},
      {"1,5", NumberEvidence::Comma, -1, 1.5},
      {"1,234.50", NumberEvidence::Point, 1234.5, -1},
      {"1.234,50", NumberEvidence::Comma, -1, 1234.5},
      {"1.234.567,5", NumberEvidence::Comma, -1, 1234567.5},
      {"1,234,567", NumberEvidence::Point, 1234567, -1},
      {"1.234", NumberEvidence::AmbiguousPoint, 1.234, 1234},
      {"1,234", NumberEvidence::AmbiguousComma, 1234, 1.234},
      {"-2,5", NumberEvidence::Comma, -1, -2.5},
      {"1e3", NumberEvidence::Plain, 1000, 1000},
      {"1,23.5", NumberEvidence::NotANumber, -1, -1},
      {"12,34,567", NumberEvidence::NotANumber, -1, -1},
      {"1.2.3", NumberEvidence::NotANumber, -1, -1},
      {"0x10", NumberEvidence::Hexadecimal, -1, -1},
      {"-0X1p3", NumberEvidence::Hexadecimal, -1, -1},
      {"inf", NumberEvidence::NotANumber, -1, -1},
      {"nan", NumberEvidence::NotANumber, -1, -1},
      {"", NumberEvidence::NotANumber, -1, -1},
      {",", NumberEvidence::NotANumber, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    const std::optional<double> point = NumberOf(c.field, NumberForm::DecimalPoint);
    const std::optional<double> comma = NumberOf(c.field, NumberForm::DecimalComma);
    EXPECT_EQ(point.value_or(-1), c.point);
    EXPECT_EQ(comma.value_or(-1), c.comma);
    EXPECT_EQ(EvidenceOf(c.field), c.evidence);
  }
}

// The dates with the year last in either order, and the forms that are not read.
TEST(CsvGrammar, DatesAndTheOrderTheyShow) {
  const struct {
    const char* text;
    DateOrder shown;
    long dayFirst, monthFirst;  // the date read in each order; 0: none
  } cases[] = {
      {"13/01/2024", DateOrder::DayFirst, 20240113, 0},
      {"01/13/2024", DateOrder::MonthFirst, 0, 20240113},
      {"03.04.2024", DateOrder::Undecided, 20240403, 20240304},
      {"3-4-2024", DateOrder::Undecided, 20240403, 20240304},
      {"29/02/2024", DateOrder::DayFirst, 20240229, 0},
      {"29/02/2023", DateOrder::Undecided, 0, 0},  // not a day in either order: it shows nothing
      {"31/31/2024", DateOrder::Undecided, 0, 0},
      {"2024-01-31", DateOrder::Undecided, 20240131, 20240131},
      {"2024/01/31 10:00", DateOrder::Undecided, 20240131, 20240131},
      {"20240131", DateOrder::Undecided, 20240131, 20240131},
      {"31/01/24", DateOrder::Undecided, 0, 0},
      {"31/01/2024/1", DateOrder::Undecided, 0, 0},
      {"31.01-2024", DateOrder::Undecided, 0, 0},
      {"Jan 31 2024", DateOrder::Undecided, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const DateField field = ReadDateField(c.text);
    EXPECT_EQ(OrderShownBy(field), c.shown);
    const auto key = [&](DateOrder order) {
      const std::optional<CsvDate> date = DateOf(field, order);
      return date ? date->Key() : 0L;
    };
    EXPECT_EQ(key(DateOrder::DayFirst), c.dayFirst);
    EXPECT_EQ(key(DateOrder::MonthFirst), c.monthFirst);
  }
  EXPECT_EQ(ReadDateField("31/01/24").form, DateField::Form::TwoDigitYear);
}

std::string Utf16(const std::string& text, bool bigEndian, bool mark) {
  std::string bytes = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
  for (char c : text) {
    const char pair[2] = {bigEndian ? '\0' : c, bigEndian ? c : '\0'};
    bytes.append(pair, 2);
  }
  return bytes;
}

std::string Utf32(const std::string& text, bool bigEndian, bool mark) {
  std::string bytes = mark ? (bigEndian ? std::string("\0\0\xFE\xFF", 4) : std::string("\xFF\xFE\0\0", 4)) : "";
  for (char c : text) {
    std::string unit(4, '\0');
    unit[bigEndian ? 3 : 0] = c;
    bytes += unit;
  }
  return bytes;
}

// A CSV file saved as "Unicode text" reads as its UTF-8 form does; one that does not decode is
// refused with the remedy.
TEST(CsvGrammar, Utf16AndUtf32FilesAreRead) {
  const std::string csv = "Date,Open,High,Low,Close\r\n2023-09-11,1.5,2,1,1.75\r\n";
  const CsvImportResult plain = ConvertCsv(csv, "in.csv");
  ASSERT_TRUE(plain.ok());
  for (const bool bigEndian : {false, true}) {
    for (const bool mark : {false, true}) {
      SCOPED_TRACE(std::string(bigEndian ? "big" : "little") + " endian, " + (mark ? "with" : "without") + " a mark");
      for (const std::string& bytes : {Utf16(csv, bigEndian, mark), Utf32(csv, bigEndian, mark)}) {
        const CsvImportResult result = ConvertCsv(bytes, "in.csv");
        ASSERT_TRUE(result.ok()) << ProblemText(*result.read.refusal);
        EXPECT_EQ(result.content, plain.content);
      }
    }
  }
  // A character beyond Latin-1 among the first ones: the text is still told from its zero bytes.
  std::string euro = Utf16("Date,Open,High,Low,Close,", false, false) + std::string("\xAC\x20", 2) +
                     Utf16("\r\n2023-09-11,1.5,2,1,1.75,9\r\n", false, false);
  const CsvImportResult withEuro = ConvertCsv(euro, "in.csv");
  ASSERT_TRUE(withEuro.ok()) << ProblemText(*withEuro.read.refusal);
  EXPECT_EQ(withEuro.content, plain.content);
  const std::string odd = Utf16(csv, false, true).substr(0, 31);
  const CsvImportResult cut = ConvertCsv(odd, "in.csv");
  ASSERT_FALSE(cut.ok());
  EXPECT_EQ(ProblemText(*cut.read.refusal), "Could not import in.csv: in.csv is UTF-16 text; save it as UTF-8");
  const CsvImportResult lone = ConvertCsv(std::string("\xFF\xFE\x00\xD8", 4) + Utf16(csv, false, false), "in.csv");
  ASSERT_FALSE(lone.ok());
  EXPECT_EQ(ProblemText(*lone.read.refusal), "Could not import in.csv: in.csv is UTF-16 text; save it as UTF-8");
  EXPECT_EQ(DetectCsvEncoding(csv), CsvEncoding::Utf8);
}

// The rows left out are problems with their lines; the notes people read group them.
TEST(CsvGrammar, RowsLeftOutAreProblemsWithTheirLines) {
  const CsvImportResult result =
      ConvertCsv("Date,Open,High,Low,Close\n2024-01-02,0x1A,2,1,1\n2024-01-03,1,2,1,1\n2024-01-04,1,2\n", "in.csv");
  ASSERT_TRUE(result.ok());
  ASSERT_EQ(result.leftOut.size(), 2u);
  EXPECT_EQ(ProblemText(result.leftOut[0]), "in.csv: line 2: a row left out with a hexadecimal price");
  EXPECT_EQ(result.leftOut[1].kind, ProblemKind::CsvRowLeftOut);
  EXPECT_EQ(result.leftOut[1].line, 4);
  EXPECT_EQ(LeftOutNotes(result.leftOut), (std::vector<std::string>{"dropped 1 row with a hexadecimal price: line 2",
                                                                    "dropped 1 row with too few fields: line 4"}));
}

// A date order asked for that the dates contradict is refused rather than read against them.
TEST(CsvGrammar, AnOrderTheDatesContradictIsRefused) {
  const CsvImportResult result =
      ConvertCsv("Date,Open,High,Low,Close\n13/01/2024,1,2,1,1\n", "in.csv", {DateOrder::MonthFirst});
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(ProblemText(*result.read.refusal),
            "Could not import in.csv: the dates put the day first, as line 2 ('13/01/2024') shows, not the month as "
            "was asked");
}

// The column names are folded by ASCII rules: in a Turkish locale, where "I" folds to a dotless
// i, the bracketed header is still read. The locale is built for the test in a folder of its own.
TEST(CsvGrammar, TheHeaderIsFoldedAlikeInATurkishLocale) {
  test::TempDir dir;
  ASSERT_EQ(test::RunCommand("localedef -i tr_TR -f UTF-8 '" + (dir / "tr_TR.UTF-8") + "' 2>/dev/null"), 0);
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  ::setenv("LOCPATH", dir.path().c_str(), 1);
  ASSERT_NE(std::setlocale(LC_ALL, "tr_TR.UTF-8"), nullptr);
  const bool turkish = std::toupper('i') != 'I';  // the locale is in force: i has no upper case of one byte
  const CsvImportResult result = ConvertCsv(
      "<TICKER>,<PER>,<DATE>,<TIME>,<OPEN>,<HIGH>,<LOW>,<CLOSE>,<VOL>\nX,D,20230911,000000,1.5,2,1,1.75,10\n",
      "in.csv");
  std::setlocale(LC_ALL, previous.c_str());
  ::unsetenv("LOCPATH");
  EXPECT_TRUE(turkish);
  ASSERT_TRUE(result.ok()) << ProblemText(*result.read.refusal);
  EXPECT_EQ(result.bars, 1u);
}

}  // namespace
