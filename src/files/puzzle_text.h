#pragma once
// SPDX-License-Identifier: MIT
// The text form of a puzzle file, one puzzle a line: `CATEGORY | PHRASE`, or
// `CATEGORY | PHRASE | NAMES` where NAMES are the words of a plain phrase that are names (not
// in an English word list; only the collection's check reads them, the puzzle file does not
// keep them). Blank lines and lines starting with '#' are ignored; blanks around a bar are dropped. A field in double quotes is
// taken as it stands (\\, \" and \xHH escapes), so any record can be written and read back.
// The puzzle tool turns the text form into a puzzle file and back.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

struct PuzzleRecord;

inline constexpr std::size_t kTextPhraseMaxLength = 39;

struct TextPuzzle {
  int line = 0;  // 1-based line of the text it came from
  std::string category;
  std::string phrase;
  std::vector<std::string> names;  // words of the phrase marked as names
};

struct TextProblem {
  int line = 0;
  std::string message;  // what is wrong, e.g. "the phrase has two blanks in a row"
};

struct PuzzleText {
  std::vector<TextPuzzle> puzzles;
  std::vector<TextProblem> problems;  // in line order; empty when every line is good
};

// What is wrong with a category or a phrase of the text form, or nothing when it is good.
// Categories: 1 to 20 printable characters without '|', no blank at either end. Phrases: 1 to
// 39 characters, capital letters, single blanks between words and the signs ' - . &.
std::optional<std::string> categoryProblem(std::string_view category);
std::optional<std::string> phraseProblem(std::string_view phrase);

// The words of a phrase: its runs of characters between blanks and hyphens, in order.
std::vector<std::string> phraseWords(std::string_view phrase);

// Reads the whole text form (a UTF-8 byte-order mark at its start is skipped); a phrase that
// stands on an earlier line is a problem too.
PuzzleText parsePuzzleText(std::string_view text);

// The line of one puzzle in the text form.
std::string puzzleLine(std::string_view category, std::string_view phrase);

// The text of records, one line each, that parsePuzzleText reads back to the same records:
// a field the plain form would refuse or misread, and every phrase after its first, stands in
// quotes. `duplicates`, when given, receives (record, earlier record) for each phrase twice.
std::string recordsText(const std::vector<PuzzleRecord>& records,
                        std::vector<std::pair<int, int>>* duplicates = nullptr);

// puzzletool's exit statuses: a bad command line is 2, as in every program of the game.
enum class ToolStatus { Ok = 0, BadInput = 1, BadCommandLine = 2, FileFailed = 3 };

// `puzzletool import TEXT DAT`: every line checked, the puzzle file written only when all are
// good (through a temporary file in the same folder, renamed at the end).
ToolStatus importPuzzles(const std::filesystem::path& text, const std::filesystem::path& dat,
                         std::ostream& err);
// `puzzletool export DAT [TEXT]`: every record, as recordsText writes it (trailing blanks
// dropped), written out a block of records at a time; the first ten duplicates are reported
// on `err` one a line and the rest as a count, and a file past 32767 records is exported
// whole with a report and BadInput.
ToolStatus exportPuzzles(const std::filesystem::path& dat, std::ostream& out, std::ostream& err);
ToolStatus exportPuzzles(const std::filesystem::path& dat, const std::filesystem::path& text,
                         std::ostream& err);

// The text of `puzzletool --help`.
std::string_view puzzleToolHelp();

// An option of the tool's command line (without its "--"), as the program's reader gave it.
struct ToolOption {
  std::string name;
  std::optional<std::string> value;
};
// The options the tool's commands take, with whether each takes a value: check's
// --collection and --words LIST.
struct ToolOptionName {
  std::string_view name;
  bool takesValue;
};
std::vector<ToolOptionName> puzzleToolOptions();

// The whole tool after its command line was read: `operands` are the command and its files
// (`export DAT -` writes to `out`), `options` those of puzzleToolOptions given. A wrong
// command, number of files or an option the command does not take is one line on `err`
// with the --help hint, and BadCommandLine.
ToolStatus runPuzzleTool(const std::vector<std::string>& operands, const std::vector<ToolOption>& options,
                         std::ostream& out, std::ostream& err);

}  // namespace sw
