/*
 * Checks the options at three levels: the number parser alone, the outcome apply_option gives for
 * an argument, and what it changes in a TranslationContext. The first two run tables of cases and
 * print the failing text. The second also holds is_option to the same verdict, so that the
 * look-ahead and the run agree on which words are options.
 */
#include "driver/options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tagwrt {
namespace {

TEST(ParseFirstValue, NotationsAndLimits) {
  struct Case {
    std::string text;
    std::optional<std::uint16_t> want;
  };
  // The second character picks the base: "010" is octal 8, but in "08" the 8 is no octal digit, so
  // it reads as decimal 8, while "078" starts octal and stops at the 8. Only the low 16 bits are
  // kept: 65537 gives 1, and 65536 leaves 0, which is refused.
  const Case cases[] = {
      {"100", 100},
      {"0x64", 100},
      {"0X64", 100},
      {"0144", 100},
      {"0x1f", 31},
      {"0X1F", 31},
      {"0xaBc", 0xABC},
      {"08", 8},
      {"010", 8},
      {"09", 9},
      {" \t 5", 5},
      {"65537", 1},
      {"65535", 65535},
      {"4294967295", 65535},
      {"0xFFFFFFFF", 65535},
      {"037777777777", 65535},
      {"0x0000000000001", 1},
      {"0", std::nullopt},
      {"", std::nullopt},
      {"0x", std::nullopt},
      {"00", std::nullopt},
      {"-1", std::nullopt},
      {"+5", std::nullopt},
      {"12ab", std::nullopt},
      {"65536", std::nullopt},
      {"131072", std::nullopt},
      {"0x10000", std::nullopt},
      {"078", std::nullopt},
      {"4294967296", std::nullopt},
      {"0x100000000", std::nullopt},
      {"040000000000", std::nullopt},
      {"5 ", std::nullopt},
      {"\n5", std::nullopt},
      {"5,out.asm", std::nullopt},
      {"0xg", std::nullopt},
      {"1e3", std::nullopt},
      // Past 32 bits the value is invalid, whatever its low 16 bits hold.
      {"4294967297", std::nullopt},
      {"0x100000005", std::nullopt},
      {"99999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.want, parse_first_value(c.text)) << "s=" << c.text;
  }
}

TEST(ApplyOption, RecognisesOptionsInOrder) {
  struct Case {
    std::string argument;
    OptionOutcome want;
  };
  // The first two characters settle a key option, so "s=5,out.asm" is an invalid option and not a
  // file specification, and a prefix may hold a comma. A switch must be exactly two characters
  // long, which rules out "+xx".
  const Case cases[] = {
      {"s=5", OptionOutcome::APPLIED},
      {"S=5", OptionOutcome::APPLIED},
      {"s=0", OptionOutcome::INVALID},
      {"s=", OptionOutcome::INVALID},
      {"s=5,out.asm", OptionOutcome::INVALID},
      {"p=L", OptionOutcome::APPLIED},
      {"P=a,b", OptionOutcome::APPLIED},
      {"p=", OptionOutcome::INVALID},
      {"+x", OptionOutcome::APPLIED},
      {"+X", OptionOutcome::APPLIED},
      {"-x", OptionOutcome::APPLIED},
      {"-X", OptionOutcome::APPLIED},
      {"x", OptionOutcome::NOT_AN_OPTION},
      {"+xx", OptionOutcome::NOT_AN_OPTION},
      {"+y", OptionOutcome::NOT_AN_OPTION},
      {"s", OptionOutcome::NOT_AN_OPTION},
      {"s-5", OptionOutcome::NOT_AN_OPTION},
      {"a.src", OptionOutcome::NOT_AN_OPTION},
      // Only A to Z fold: a byte that folds in some locales is no option.
      {"\xd3=5", OptionOutcome::NOT_AN_OPTION},
  };
  for (const Case& c : cases) {
    // A fresh context for each case keeps an applied option from reaching the next one.
    TranslationContext context;
    EXPECT_EQ(c.want, apply_option(context, c.argument)) << c.argument;
    // The look-ahead takes the same words for options, valid or not.
    EXPECT_EQ(c.want != OptionOutcome::NOT_AN_OPTION, is_option(c.argument))
        << c.argument;
  }
}

TEST(ApplyOption, ChangesTheRunWideSettings) {
  // One context serves the whole test, so the order of the calls matters: "-X" has a flag to clear
  // only because "+x" set it.
  TranslationContext context;
  apply_option(context, "s=0x1f");
  EXPECT_EQ(31, context.label_counter);
  apply_option(context, "P=loc_,x");
  EXPECT_EQ("loc_,x", context.prefix);
  apply_option(context, "+x");
  EXPECT_TRUE(context.flags & HEX_LABELS);
  apply_option(context, "-X");
  EXPECT_FALSE(context.flags & HEX_LABELS);
  // An invalid option leaves the settings as they were.
  apply_option(context, "s=0");
  // An empty prefix is turned down before the old one is released, so "loc_,x" survives.
  apply_option(context, "p=");
  EXPECT_EQ(31, context.label_counter);
  EXPECT_EQ("loc_,x", context.prefix);
}

}  // namespace
}  // namespace tagwrt
