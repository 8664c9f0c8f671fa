#pragma once
// A table of named numbers from the code beside the numbers they must be,
// for the tests that pin a layout to its source once.
#include <gtest/gtest.h>

#include <initializer_list>

struct ExpectedNumber {
  const char* Name;
  int Code;
  int Expected;
};

inline void ExpectNumbers(std::initializer_list<ExpectedNumber> numbers) {
  for (const ExpectedNumber& number : numbers) EXPECT_EQ(number.Code, number.Expected) << number.Name;
}
