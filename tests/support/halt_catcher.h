// Tests link this in place of the real halt: a halt becomes a HaltError
// exception, so a test can expect it instead of the process ending.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

struct HaltError : std::runtime_error {
  explicit HaltError(const std::string& reason) : std::runtime_error(reason) {}
};

#define EXPECT_HALT(statement) EXPECT_THROW(statement, HaltError)
#define ASSERT_HALT(statement) ASSERT_THROW(statement, HaltError)
