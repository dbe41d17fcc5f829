#pragma once
// SPDX-License-Identifier: MIT
// Names of parameterised test cases: "Spinword", "Turnword", a case's own name, or both.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "edition/edition.h"

namespace sw::test {

inline std::string editionName(const testing::TestParamInfo<EditionId>& info) {
  return info.param == EditionId::Spinword ? "Spinword" : "Turnword";
}

// A case with a `name`.
template <class Case>
std::string caseName(const testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

// "Spinword_Missing" and the like.
template <class Case>
std::string editionCaseName(const testing::TestParamInfo<std::tuple<EditionId, Case>>& info) {
  const auto& [id, c] = info.param;
  return std::string(id == EditionId::Spinword ? "Spinword_" : "Turnword_") + c.name;
}

}  // namespace sw::test
