// SPDX-License-Identifier: MIT
// Line entry: typing with echo and the rules that take one item from a line.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "console/display.h"
#include "support/test_backend.h"

namespace sw {
namespace {

using test::rowText;
using test::TestDisplay;

// Types keys one per idle poll, as a user would while the prompt waits.
struct Typist {
  // The hook keeps a pointer to this object, so a Typist must stay where it was built while a
  // prompt runs. Handing over one key per poll makes the prompt meet each key on its own.
  explicit Typist(TestDisplay& t) : display(t.display) {
    t.backend.onIdle = [this] {
      if (!keys.empty()) {
        display.pressKey(keys.front());
        keys.pop_front();
      }
    };
  }
  // Only fills the script. Nothing reaches the display until a prompt polls the back end, so tests
  // queue whole answers, Enter included, before they call the prompt.
  void type(const std::string& text) {
    for (const char c : text) keys.push_back(std::string(1, c));
  }
  void enter() { keys.push_back(std::string(1, keychar::Enter)); }
  Display& display;
  std::deque<std::string> keys;
};

// An empty optional means the line is refused, while "" is a valid empty item. A quote counts only
// as the first character after the blanks: there it protects commas and blanks up to the closing
// quote or the line's end, and only blanks may follow the closing one. In IT"S it is plain text.
TEST(ParseLineItem, ItemRules) {
  const struct {
    const char* line;
    std::optional<std::string> item;
  } cases[] = {
      {"HELLO", "HELLO"},
      {"  \tHELLO  \t", "HELLO"},
      {"", ""},
      {"   ", ""},
      {"\"A, B\"", "A, B"},
      {"  \"A, B\"  ", "A, B"},
      {"\"UNCLOSED, REST", "UNCLOSED, REST"},
      {"\"\"", ""},
      {"A,B", std::nullopt},
      {"A,", std::nullopt},
      {",", std::nullopt},
      {"\"A\",B", std::nullopt},
      {"\"A\"B", std::nullopt},
      {"IT\"S", "IT\"S"},
  };
  for (const auto& c : cases) EXPECT_EQ(parseLineItem(c.line), c.item) << "[" << c.line << "]";
}

// Two kinds of refusal are told apart: a well-formed number outside -32768 to 32767 also sets the
// overflow flag, while text that is no number leaves it false. An empty or blank line counts as 0.
TEST(ParseLineNumber, NumberRules) {
  const struct {
    const char* line;
    std::optional<std::int16_t> value;
    bool overflow;
  } cases[] = {
      {"42", 42, false},       {"  -7  ", -7, false},     {"+3", 3, false},
      {"", 0, false},          {"  ", 0, false},          {"32767", 32767, false},
      {"-32768", -32768, false}, {"32768", std::nullopt, true}, {"-32769", std::nullopt, true},
      {"99999999999999999999", std::nullopt, true},        {"12a", std::nullopt, false},
      {"1,2", std::nullopt, false}, {"-", std::nullopt, false}, {"1 2", std::nullopt, false},
      {"\"5\"", std::nullopt, false},
  };
  for (const auto& c : cases) {
    bool overflow = false;
    EXPECT_EQ(parseLineNumber(c.line, &overflow), c.value) << "[" << c.line << "]";
    EXPECT_EQ(overflow, c.overflow) << "[" << c.line << "]";
  }
}

TEST(PromptText, EchoesAndLeavesCursorOnNextRow) {
  TestDisplay t(spinwordEdition().screen);
  Typist typist(t);
  Display& d = t.display;
  d.textMode();
  typist.type("  \"SMITH, J\"  ");
  typist.enter();
  EXPECT_EQ(d.promptText("NAME"), "SMITH, J");
  // The echo keeps the line as typed, quotes and leading blanks included; only the returned item
  // is stripped. The three spaces are the one after the question mark and the two typed.
  EXPECT_EQ(rowText(d, 1), "NAME?   \"SMITH, J\"");
  EXPECT_EQ(d.cursorRow(), 2);
  EXPECT_EQ(d.cursorCol(), 1);
}

// A refused line is dropped whole, so A is not kept from "A,B". The message takes its own row and
// the question is printed again below it.
TEST(PromptText, SecondItemIsRefusedAndAskedAgain) {
  TestDisplay t(spinwordEdition().screen);
  Typist typist(t);
  Display& d = t.display;
  d.textMode();
  typist.type("A,B");
  typist.enter();
  typist.type("C");
  typist.enter();
  EXPECT_EQ(d.promptText("X"), "C");
  EXPECT_EQ(rowText(d, 1), "X? A,B");
  EXPECT_EQ(rowText(d, 2), "Redo from start");
  EXPECT_EQ(rowText(d, 3), "X? C");
  EXPECT_EQ(d.cursorRow(), 4);
}

TEST(PromptText, EditingKeys) {
  TestDisplay t(spinwordEdition().screen);
  Typist typist(t);
  Display& d = t.display;
  d.textMode();
  // Backspace takes back the B, Left and Esc leave no trace, and Tab goes in as a single space.
  // The byte 0x82 is accepted like a letter.
  typist.keys = {"A", "B", std::string(1, keychar::Backspace), extendedKey(scan::Left), std::string(1, keychar::Esc),
                 std::string(1, keychar::Tab), "\x82", "C", std::string(1, keychar::Enter)};
  // The literal is split because C is a hex digit and would otherwise be read as part of the \x82
  // escape.
  EXPECT_EQ(d.promptText(""), "A \x82" "C");
  EXPECT_EQ(rowText(d, 1), "? A \x82" "C");
}

TEST(PromptText, BackspaceErasesAcrossARowBoundary) {
  TestDisplay t(spinwordEdition().screen);
  Typist typist(t);
  Display& d = t.display;
  d.textMode();
  d.locate(1, 78);
  typist.type("ABCD");  // "? " fills 78-79, A at 80, B C D on row 2
  // Three of the backspaces clear row 2; the fourth has to step back to column 80 of row 1 to
  // erase the A. Z then lands in that cell, after 77 blanks and "? ".
  for (int i = 0; i < 4; ++i) typist.keys.push_back(std::string(1, keychar::Backspace));
  typist.type("Z");
  typist.enter();
  EXPECT_EQ(d.promptText(""), "Z");
  EXPECT_EQ(rowText(d, 1), std::string(77, ' ') + "? Z");
  EXPECT_EQ(rowText(d, 2), "");
}

// The last 45 of the 300 keys are ignored, yet Enter still ends the full line.
TEST(PromptText, LongestLineIs255Characters) {
  TestDisplay t(spinwordEdition().screen);
  Typist typist(t);
  Display& d = t.display;
  d.textMode();
  typist.type(std::string(300, 'Q'));
  typist.enter();
  EXPECT_EQ(d.promptText(""), std::string(255, 'Q'));
}

TEST(PromptNumber, EmptyOverflowAndRefusal) {
  TestDisplay t(turnwordEdition().screen);
  Typist typist(t);
  Display& d = t.display;
  d.textMode();
  typist.enter();
  EXPECT_EQ(d.promptNumber("N"), 0);

  // Clearing puts the next question on row 1 again, which the row numbers below rely on.
  d.clear();
  typist.type("40000");
  typist.enter();
  typist.type("X");
  typist.enter();
  typist.type("-12");
  typist.enter();
  EXPECT_EQ(d.promptNumber("N"), -12);
  // 40000 is above 32767, so it gets the extra "Overflow" row before the usual message; X gets the
  // usual message alone. With the accepted answer that makes six rows, leaving the cursor on row
  // 7.
  const std::vector<std::string> expected = {"N? 40000", "Overflow", "Redo from start", "N? X", "Redo from start",
                                             "N? -12"};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(rowText(d, static_cast<int>(i) + 1), expected[i]);
  EXPECT_EQ(d.cursorRow(), 7);
}

}  // namespace
}  // namespace sw
