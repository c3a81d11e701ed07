/*
 * Checks how bytes of a text file become editable text and go back to bytes. DecodeText yields
 * UTF-8 with plain line feeds and records the file's line end and encoding in a TextFileFormat,
 * which EncodeText needs to write changed text in the same form. Both return a problem when they
 * refuse and nullopt on success.
 */
#include <gtest/gtest.h>

#include "platform/TextFile.h"

namespace {

// The second case covers sequences of two, three and four bytes; the false ones each break a
// different rule of the encoding.
TEST(TextFileTest, TellsUtf8FromOtherBytes) {
  const struct {
    const char* bytes;
    bool utf8;
  } cases[] = {
      {"plain ascii", true},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\x88", true},
      {"caf\xe9", false},           // Latin-1
      {"\xc0\x80", false},          // overlong NUL
      {"\xe0\x80\xaf", false},      // overlong slash
      {"\xed\xa0\x80", false},      // a surrogate
      {"\xf4\x90\x80\x80", false},  // above U+10FFFF
      {"\xe2\x82", false},          // cut short
      {"\x80", false},              // a lone continuation byte
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.utf8) << c.bytes;
}

// Every kind of line end decodes to \n, but only the first is remembered: "a\nb\r\nc" is kept as
// Lf. A lone carriage return, or no line end at all, gives CrLf.
TEST(TextFileTest, DecodesLinesAndKeepsTheFirstLineEndForWriting) {
  const struct {
    const char* bytes;
    const char* text;
    LineEnd lineEnd;
    TextEncoding encoding;
  } cases[] = {
      {"a\r\nb\r\n", "a\nb\n", LineEnd::CrLf, TextEncoding::Utf8},
      {"a\nb\r\nc", "a\nb\nc", LineEnd::Lf, TextEncoding::Utf8},
      {"a\rb", "a\nb", LineEnd::CrLf, TextEncoding::Utf8},
      {"no line end", "no line end", LineEnd::CrLf, TextEncoding::Utf8},
      {"\xe9t\xe9\n", "\xc3\xa9t\xc3\xa9\n", LineEnd::Lf, TextEncoding::Latin1},
  };
  for (const auto& c : cases) {
    std::string text;
    TextFileFormat format;
    ASSERT_EQ(DecodeText(c.bytes, text, format), std::nullopt) << c.bytes;
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(format.lineEnd, c.lineEnd) << c.bytes;
    EXPECT_EQ(format.encoding, c.encoding) << c.bytes;

    std::string changed;
    // Appending a line and decoding again shows that the recorded format is enough to get the
    // changed text back in the same encoding.
    ASSERT_EQ(EncodeText(text + "x\n", format, changed), std::nullopt);
    std::string reread;
    TextFileFormat again;
    ASSERT_EQ(DecodeText(changed, reread, again), std::nullopt);
    EXPECT_EQ(reread, text + "x\n");
    EXPECT_EQ(again.encoding, c.encoding);
  }
}

TEST(TextFileTest, ChangedTextIsWrittenWithTheFilesLineEndsAndEncoding) {
  std::string text;
  TextFileFormat format;
  // The byte e8 followed by a plain letter is not valid UTF-8, so the file is taken as Latin-1.
  ASSERT_EQ(DecodeText("Gen\xe8ve\r\n", text, format), std::nullopt);
  std::string bytes;
  ASSERT_EQ(EncodeText("Gen\xc3\xa8ve\nB\xc3\xa2le\n", format, bytes), std::nullopt);
  EXPECT_EQ(bytes, "Gen\xe8ve\r\nB\xe2le\r\n");
  // The euro sign has no Latin-1 byte, so the text is refused rather than written with a
  // substitute.
  const std::optional<Problem> refused = EncodeText("\xe2\x82\xac\n", format, bytes);
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->kind, ProblemKind::FileNotWritten);
  EXPECT_NE(refused->detail.find("Latin-1"), std::string::npos);

  TextFileFormat fresh;  // an untitled text becomes a DOS text file in UTF-8
  ASSERT_EQ(EncodeText("\xe2\x82\xac\n", fresh, bytes), std::nullopt);
  EXPECT_EQ(bytes, "\xe2\x82\xac\r\n");
}

TEST(TextFileTest, RefusesNulBytesAndTooMuchText) {
  std::string text = "kept";
  TextFileFormat format;
  // The explicit length 3 carries the NUL and the b into the string.
  std::optional<Problem> refused = DecodeText(std::string("a\0b", 3), text, format);
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->kind, ProblemKind::FileNotRead);
  EXPECT_EQ(refused->detail, "it is not a text file (it holds a NUL byte)");
  // One byte over the limit is the smallest size to be refused.
  refused = DecodeText(std::string(kMaxEditBytes + 1, 'x'), text, format);
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->kind, ProblemKind::FileTooLarge);
  EXPECT_EQ(refused->detail, "it is too large to edit (more than 32 MB)");
  // Neither refusal may touch the caller's text.
  EXPECT_EQ(text, "kept");
}

}  // namespace
