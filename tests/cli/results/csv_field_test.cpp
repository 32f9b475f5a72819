// A CSV field comes back whole in a spreadsheet, and never as a formula.

#include <gtest/gtest.h>

#include "cli/results/csv_writer.h"

namespace {

struct FieldCase {
  const char* text;
  const char* field;
};

void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << c.text;
}

const FieldCase kCases[] = {
    {"Иванов И.И.", "Иванов И.И."},
    {"", ""},
    {"a;b", "\"a;b\""},
    {"say \"hi\"", "\"say \"\"hi\"\"\""},
    {"two\nlines", "\"two\nlines\""},
    {"cr\rin", "\"cr\rin\""},
    {"=1+2", "'=1+2"},
    {"+7 999", "'+7 999"},
    {"-5", "'-5"},
    {"@sum", "'@sum"},
    {"\tx", "'\tx"},
    {"\rx", "\"'\rx\""},  // the mark goes inside the quotes
    {"=a;\"b\"", "\"'=a;\"\"b\"\"\""},
    {"a=b", "a=b"},  // only a leading sign is a formula's
    {"'quoted", "'quoted"},
};

class CsvFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(CsvFieldTest, QuotesAndMarksAsNeeded) {
  EXPECT_EQ(csvField(GetParam().text), GetParam().field);
}

INSTANTIATE_TEST_SUITE_P(Fields, CsvFieldTest, ::testing::ValuesIn(kCases));

TEST(CsvLineTest, SeparatesBySemicolonsAndEndsInCrLf) {
  std::string out;
  appendCsvLine(out, {"1", "a;b", "=x"});
  EXPECT_EQ(out, "1;\"a;b\";'=x\r\n");
}

}  // namespace
