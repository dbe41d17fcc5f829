// SPDX-License-Identifier: MIT
// The text form of a puzzle file and the puzzle tool's import and export.
#include "files/puzzle_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <iostream>
#include <functional>
#include <map>
#include <unordered_map>

#include "files/file_failure.h"
#include "files/file_replace.h"
#include "files/fixed_field.h"
#include "files/puzzle_check.h"
#include "files/puzzle_file.h"
#include "text/blanks.h"

namespace sw {
namespace {


// A character as the user can read it in a message.
std::string shown(char c) {
  // The cast keeps bytes from 0x80 up positive where char is signed. Without it 0xE9 would reach
  // snprintf as a negative int and print as FFFFFFE9, cut off by the buffer.
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x20 && byte < 0x7F) return std::string("'") + c + "'";
  char buffer[8] = {};
  std::snprintf(buffer, sizeof buffer, "0x%02X", byte);
  return buffer;
}

// The same four signs are spelled out in phraseProblem's message and in kHelp, so a change here
// has to be made there too.
bool phraseSign(char c) { return c == '\'' || c == '-' || c == '.' || c == '&'; }

// `text` must not be empty, since front() and back() of an empty view are undefined. Both callers
// refuse an empty field before they come here.
std::optional<std::string> endProblem(std::string_view what, std::string_view text) {
  if (isBlank(text.front())) return std::string(what) + " begins with a blank";
  if (isBlank(text.back())) return std::string(what) + " ends with a blank";
  return std::nullopt;
}

// The limits in this text are typed by hand: 20, 39 and 40 characters, 16 MB, ten named duplicates
// and 32767 records. They repeat kCategoryWidth, kTextPhraseMaxLength, kPhraseWidth, kLongestText,
// kDuplicatesNamed and kMaxPuzzleRecords, and do not follow when one of those changes.
const char* const kHelp =
    "puzzletool: turns the text form of the puzzles into a puzzle file and back.\n"
    "\n"
    "  puzzletool import TEXT DAT   write the puzzles of TEXT to the puzzle file DAT\n"
    "  puzzletool export DAT [TEXT] write the puzzles of DAT as text (to TEXT, or to\n"
    "                               standard output without TEXT or for -)\n"
    "  puzzletool check [--collection] [--words LIST] FILE\n"
    "                               the figures and problems of a text or puzzle file\n"
    "  puzzletool --help            show this text\n"
    "  puzzletool --version         show the version\n"
    "\n"
    "Options stand anywhere; -- ends them, so -- -x.txt names a file -x.txt.\n"
    "\n"
    "The text form has one puzzle a line: CATEGORY | PHRASE, or CATEGORY | PHRASE |\n"
    "NAMES, where NAMES are words of the phrase that are names (for the collection's\n"
    "check; the puzzle file does not keep them). Blank lines and lines\n"
    "starting with '#' are ignored. A category has 1 to 20 characters; a phrase has 1\n"
    "to 39 capital letters, single blanks and the signs ' - . & and stands only once.\n"
    "A field in double quotes is taken as it stands, up to 20 or 40 characters, with\n"
    "\\\\ for a backslash, \\\" for a double quote and \\xHH for any byte; export writes\n"
    "in quotes whatever the plain form would refuse or misread, so every record comes\n"
    "back from export and import as it was.\n"
    "Import writes nothing unless every line is good; each bad line is reported as\n"
    "TEXT:LINE: what is wrong. It reads at most 16 MB and skips a UTF-8 byte-order\n"
    "mark at the start. Export reports a phrase that stands twice as a duplicate (the\n"
    "first ten one a line, the rest as a count) and exports every record, a block at\n"
    "a time. Both replace only a regular file (through a temporary file, keeping its\n"
    "permissions), never a link or device.\n"
    "\n"
    "Check prints the figures of FILE (a text or a puzzle file): its categories, lengths,\n"
    "the phrases starting with A, AN or THE, its letter shares against English's and the\n"
    "puzzles holding J, Q, X or Z; then its problems, each with its line: lines import\n"
    "refuses, near-duplicates (the same words in another order, a phrase inside another\n"
    "as whole words, phrases of three or more words sharing all but one, unless what they\n"
    "share is small words only, as IN THE DARK and IN THE BAG), words not in the English\n"
    "word list (LIST, else /usr/share/dict/words, else the list installed with the tool)\n"
    "that the line does not mark as names, and a category that holds one puzzle only. The\n"
    "balance of a bundled collection (at least 2000 puzzles in 20 categories of 40 or\n"
    "more, none over 8% of the puzzles, at most 30% starting with an article, every\n"
    "letter within 1.5 points of English's share, J, Q, X and Z each in 40 puzzles, 15%\n"
    "of 26 to 39 characters) is shown as notes, and as problems with --collection.\n"
    "\n"
    "Exit status: 0 done, 1 bad input (or a file of more than 32767 records, exported\n"
    "whole; for check, problems listed), 2 a bad command line, 3 a file could not be\n"
    "read or written.\n";

std::string errnoText(int error) { return std::strerror(error); }

// Input past this size is no puzzle text: 32767 lines of the longest fields in quotes, every
// byte written as \xHH, stay below 9 MB.
constexpr std::size_t kLongestText = 16u << 20;

// Why the tool may not replace `target`, or nothing; `mode` gets the permissions the new file
// keeps (those of the file it replaces, or those of a newly created file).
std::optional<std::string> replaceRefusal(const std::filesystem::path& target, mode_t& mode) {
  struct stat info {};
  // lstat looks at the link itself. With stat a link to a regular file would pass as that file and
  // the refusal of links below would not work.
  if (::lstat(target.c_str(), &info) != 0) {
    // ENOENT is the one failure that is fine here, as the target is then created. Another error,
    // such as a folder on the way that may not be searched, is a refusal and leaves `mode` as it
    // was.
    if (errno != ENOENT) return std::string("cannot look at the file: ") + std::strerror(errno);
    mode = newFileMode();
    return std::nullopt;
  }
  if (S_ISREG(info.st_mode)) {
    // The mask drops the file type and keeps the permission, set-id and sticky bits: 0100644
    // becomes 0644.
    mode = info.st_mode & 07777;
    return std::nullopt;
  }
  const char* what = S_ISLNK(info.st_mode)                               ? "a link"
                     : S_ISDIR(info.st_mode)                             ? "a folder"
                     : S_ISFIFO(info.st_mode)                            ? "a FIFO"
                     : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)    ? "a device"
                                                                         : "not a regular file";
  return std::string("is ") + what + "; only a regular file is replaced (name the file itself)";
}

// Writes `bytes` as the new `target`, or says why not; true when written.
bool writeTarget(const std::filesystem::path& target, std::string_view bytes, std::ostream& err) {
  // There are two ways to fail: a refusal is reported here and gives false, while a FileFailure
  // thrown during the replacing passes through to importPuzzles, which reports it.
  mode_t mode = 0;
  if (const auto refusal = replaceRefusal(target, mode)) {
    err << target.string() << ": " << *refusal << "\n";
    return false;
  }
  replaceFile(target, bytes, mode, target.string());
  return true;
}

// The whole input, or a message saying why it cannot be read as a text.
std::optional<std::string> readText(const std::filesystem::path& text, std::string& contents) {
  const int fd = ::open(text.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "cannot open the file: " + errnoText(errno);
  struct stat info {};
  // Opening a folder for reading succeeds on POSIX systems and the first read would then fail, so
  // it is caught here with a clearer message.
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    // How a message begins matters: importPuzzles takes one starting with "cannot" as FileFailed
    // and the others, such as this, as BadInput.
    return std::string("is a folder, not a text");
  }
  contents.clear();
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      // A signal can interrupt a read before it delivers anything; that is no error of the file,
      // so the read is tried again.
      if (errno == EINTR) continue;
      // Saved first because close may set errno itself.
      const int error = errno;
      ::close(fd);
      return "cannot read the file: " + errnoText(error);
    }
    if (got == 0) break;
    contents.append(buffer, static_cast<std::size_t>(got));
    // Tested after each piece, so `contents` passes the limit by at most one buffer of 64 KB
    // before the reading stops, even on an input that has no end. Exactly 16777216 bytes are still
    // accepted.
    if (contents.size() > kLongestText) {
      ::close(fd);
      return std::string("is larger than 16 MB; no puzzle text is that long");
    }
  }
  ::close(fd);
  return std::nullopt;
}

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
// Expects a character that isHex accepts. Digits sort below letters in ASCII, and | 0x20 turns a
// capital into its small letter: 'B' (0x42) becomes 'b' (0x62), which gives 1 + 10 = 11.
int hexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// A field as it stands between the bars: in double quotes, taken as it stands with its
// escapes undone; otherwise plain, for the line rules to judge.
struct Field {
  std::string text;
  bool quoted = false;
  // Set by readField for quoted fields only. `text` may then be cut off at the fault or be too
  // long, so it is not to be used as a field.
  std::optional<std::string> problem;
};

Field readField(std::string_view what, std::string_view trimmed, std::size_t width) {
  // The size test keeps a lone '"' from counting as both its opening and its closing quote, which
  // would also make size() - 2 below wrap around. A field with a quote at one end only is plain
  // and is left to categoryProblem or phraseProblem.
  if (trimmed.size() < 2 || trimmed.front() != '"' || trimmed.back() != '"') return {std::string(trimmed), false, {}};
  Field field{{}, true, {}};
  const std::string_view inner = trimmed.substr(1, trimmed.size() - 2);
  for (std::size_t i = 0; i < inner.size(); ++i) {
    const char c = inner[i];
    if (c == '"') {
      field.problem = "the quoted " + std::string(what) + " holds a '\"' without a '\\' before it";
      return field;
    }
    if (c != '\\') {
      field.text += c;
      continue;
    }
    // A backslash at the very end gets '\0' as its next character, which matches no escape and so
    // ends in the problem below.
    const char next = i + 1 < inner.size() ? inner[i + 1] : '\0';
    if (next == '\\' || next == '"') {
      field.text += next;
      ++i;
    } else if (next == 'x' && i + 3 < inner.size() && isHex(inner[i + 2]) && isHex(inner[i + 3])) {
      // \x7C gives 7 * 16 + 12 = 124, the bar. The step of 3 and the loop's own ++i together pass
      // the four characters of the escape.
      field.text += static_cast<char>(hexValue(inner[i + 2]) * 16 + hexValue(inner[i + 3]));
      i += 3;
    } else {
      field.problem = "the quoted " + std::string(what) + " holds a '\\' that is not \\\\, \\\" or \\xHH";
      return field;
    }
  }
  // The width is measured after the escapes are undone, as it is the stored bytes that must fit:
  // forty \x00 escapes take 160 characters in the text and still fill a phrase exactly.
  if (field.text.size() > width) {
    field.problem = "the quoted " + std::string(what) + " has " + std::to_string(field.text.size()) +
                    " characters; at most " + std::to_string(width) + " fit";
  }
  return field;
}

// A field in quotes: every byte the plain form or a text editor could misread is escaped.
std::string inQuotes(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '"') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte >= 0x7F || c == '|') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      // The bar is escaped because parsePuzzleText cuts the line at its first bar without looking
      // at quotes. The high half of the byte comes first: 0xE9 gives 14 and 9, written \xE9.
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// A category the plain form reads back as it is.
bool plainCategory(std::string_view category) {
  // categoryProblem has to come first, since it refuses the empty category on which front() is
  // undefined. A leading '#' would turn the whole line into a comment, and a leading '"' could
  // make the category read as a quoted field.
  return !categoryProblem(category) && category.front() != '#' && category.front() != '"';
}

}  // namespace

std::optional<std::string> categoryProblem(std::string_view category) {
  if (category.empty()) return "the category is empty";
  if (category.size() > kCategoryWidth) {
    return "the category has " + std::to_string(category.size()) + " characters; at most " +
           std::to_string(kCategoryWidth) + " fit";
  }
  for (const char c : category) {
    const auto byte = static_cast<unsigned char>(c);
    // A bar would end the category early when the line is read back. Quotes and '#' are allowed
    // here; plainCategory adds the stricter test that export needs.
    if (byte < 0x20 || byte >= 0x7F || c == '|') return "the category holds " + shown(c) + ", which it may not";
  }
  return endProblem("the category", category);
}

std::optional<std::string> phraseProblem(std::string_view phrase) {
  if (phrase.empty()) return "the phrase is empty";
  for (const char c : phrase) {
    // This refuses '"', '#' and '|' as well, so a phrase that passes can be written plain without
    // a further test such as plainCategory makes for categories.
    if (!((c >= 'A' && c <= 'Z') || c == ' ' || phraseSign(c))) {
      return "the phrase holds " + shown(c) + "; only capital letters, blanks and ' - . & are allowed";
    }
  }
  if (auto p = endProblem("the phrase", phrase)) return p;
  if (phrase.find("  ") != std::string_view::npos) return "the phrase has two blanks in a row";
  // The plain limit is one below kPhraseWidth. A record whose phrase fills all 40 bytes is
  // therefore refused here and is exported in quotes.
  if (phrase.size() > kTextPhraseMaxLength) {
    return "the phrase has " + std::to_string(phrase.size()) + " characters; at most " +
           std::to_string(kTextPhraseMaxLength) + " are allowed";
  }
  return std::nullopt;
}

// Nothing is checked or quoted here; appendRecordLine passes fields that are already in quotes
// where they need them.
std::string puzzleLine(std::string_view category, std::string_view phrase) {
  return std::string(category) + " | " + std::string(phrase);
}

std::vector<std::string> phraseWords(std::string_view phrase) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : phrase) {
    // The other signs stay inside words: DON'T is one word, ROCK-AND-ROLL is three, and JACK &
    // JILL gives JACK, & and JILL.
    if (c == ' ' || c == '-') {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string has no promised content, so it is cleared before the next word is
      // gathered.
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

PuzzleText parsePuzzleText(std::string_view text) {
  PuzzleText result;
  // A byte-order mark, as some editors put at the start of a UTF-8 text, is not part of it.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // Without this test such a text would be taken as one long line and reported with a misleading
  // problem. A single line that ends in CR with no LF after it is refused here too.
  if (text.find('\n') == std::string_view::npos && text.find('\r') != std::string_view::npos) {
    result.problems.push_back({1, "no line ends found: the lines end with CR alone; end them with LF (or CR LF)"});
    return result;
  }
  // Maps a phrase to the line where it first stood, for the duplicate message.
  std::map<std::string, int, std::less<>> first_line_of;
  int line_number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Without a final LF, `end` is the size and `start` goes one past it, which ends the loop. A
    // final LF leaves `start` at the size, so no empty extra line is counted.
    start = end + 1;
    // Counted before blank lines and comments are skipped, so the numbers in messages are those of
    // the text itself.
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view content = trimBlanks(line);
    if (content.empty() || content.front() == '#') continue;

    // The first bar ends the category even inside quotes, so a quoted category has to write a bar
    // of its own as \x7C, as inQuotes does.
    const std::size_t bar = line.find('|');
    if (bar == std::string_view::npos) {
      result.problems.push_back({line_number, "no '|' between the category and the phrase"});
      continue;
    }
    const Field category = readField("category", trimBlanks(line.substr(0, bar)), kCategoryWidth);
    // A plain phrase may be followed by a second bar and the words of it that are names.
    std::string_view phrase_field = trimBlanks(line.substr(bar + 1));
    std::string_view names_field;
    // A phrase field that opens with a quote is not split at a second bar, so a quoted phrase may
    // hold one. NAMES after a quoted phrase are thus refused: in "HI" | HI the field no longer
    // ends in a quote, is judged as plain, and fails on its '"'.
    if (phrase_field.empty() || phrase_field.front() != '"') {
      if (const std::size_t second = phrase_field.find('|'); second != std::string_view::npos) {
        names_field = trimBlanks(phrase_field.substr(second + 1));
        phrase_field = trimBlanks(phrase_field.substr(0, second));
      }
    }
    const Field phrase = readField("phrase", phrase_field, kPhraseWidth);
    bool good = true;
    // Problems are collected instead of stopping at the first, so one line can report both its
    // category and its phrase. A single complaint is enough to keep the line out of `puzzles`.
    const auto complain = [&](const std::optional<std::string>& problem) {
      if (!problem) return;
      result.problems.push_back({line_number, *problem});
      good = false;
    };
    // A quoted category is held to its escapes and its width alone, so it may be empty or have
    // blanks at its ends, as a stored record may.
    complain(category.quoted ? category.problem : categoryProblem(category.text));
    if (phrase.quoted) {
      // Taken as it stands: a puzzle file may hold a phrase twice.
      complain(phrase.problem);
      // A quoted phrase is entered so that a later plain copy is refused, though it is itself
      // accepted as a repeat. emplace keeps the earliest line, and the trailing blanks go because
      // the padding of a record makes them meaningless.
      if (good) first_line_of.emplace(trimRight(phrase.text), line_number);
    } else if (const auto problem = phraseProblem(phrase.text)) {
      complain(problem);
    } else if (const auto seen = first_line_of.find(phrase.text); seen != first_line_of.end()) {
      complain("the phrase is already on line " + std::to_string(seen->second));
    } else {
      // Entered even when the category was refused, so a repeat further down is reported in the
      // same run.
      first_line_of.emplace(phrase.text, line_number);
    }
    std::vector<std::string> names;
    if (good) {
      const std::vector<std::string> words = phraseWords(phrase.text);
      // The names are split by the same rule as the phrase, so JEAN-LUC counts as the two names
      // JEAN and LUC. Each must equal a whole word: ROCK is not accepted for ROCKET.
      for (const std::string& name : phraseWords(names_field)) {
        if (std::find(words.begin(), words.end(), name) == words.end()) {
          complain("the name " + name + " is not a word of the phrase");
        } else {
          names.push_back(name);
        }
      }
    }
    if (good) result.puzzles.push_back({line_number, category.text, phrase.text, std::move(names)});
  }
  if (result.puzzles.size() > static_cast<std::size_t>(kMaxPuzzleRecords)) {
    // Reported at the last line read, which keeps the problems in line order.
    result.problems.push_back({line_number, "more than " + std::to_string(kMaxPuzzleRecords) +
                                                " puzzles; a puzzle file holds no more"});
  }
  return result;
}

namespace {

// The line of one record (trailing blanks dropped); a phrase that stood before goes in quotes.
void appendRecordLine(std::string& text, std::string_view category, std::string_view phrase, bool first_of_phrase) {
  // A repeated phrase must be in quotes even when it is well formed, because parsePuzzleText
  // refuses a plain repeat and accepts a quoted one.
  const bool plain_phrase = first_of_phrase && !phraseProblem(phrase);
  text += puzzleLine(plainCategory(category) ? std::string(category) : inQuotes(category),
                     plain_phrase ? std::string(phrase) : inQuotes(phrase));
  text += '\n';
}

}  // namespace

std::string recordsText(const std::vector<PuzzleRecord>& records, std::vector<std::pair<int, int>>* duplicates) {
  std::string text;
  std::map<std::string, int, std::less<>> first_record_of;
  int n = 0;
  for (const PuzzleRecord& record : records) {
    ++n;
    const std::string phrase = trimRight(record.phrase);
    // emplace leaves an existing entry alone, so `seen` is the first record with the phrase. If
    // records 2, 5 and 9 share one, `duplicates` gets (5, 2) and (9, 2).
    const auto [seen, fresh] = first_record_of.emplace(phrase, n);
    if (!fresh && duplicates != nullptr) duplicates->emplace_back(n, seen->second);
    appendRecordLine(text, trimRight(record.category), phrase, fresh);
  }
  return text;
}

ToolStatus importPuzzles(const std::filesystem::path& text, const std::filesystem::path& dat,
                         std::ostream& err) {
  std::string contents;
  if (const auto why = readText(text, contents)) {
    err << text.string() << ": " << *why << "; " << dat.string() << " not written\n";
    // Looks for "cannot" at position 0 of readText's message, so rewording those messages can
    // change the exit status.
    return why->rfind("cannot", 0) == 0 ? ToolStatus::FileFailed : ToolStatus::BadInput;
  }
  const PuzzleText parsed = parsePuzzleText(contents);
  for (const TextProblem& problem : parsed.problems) {
    err << text.string() << ":" << problem.line << ": " << problem.message << "\n";
  }
  if (!parsed.problems.empty()) {
    err << dat.string() << ": not written\n";
    return ToolStatus::BadInput;
  }
  // A text of nothing but blank lines and comments has no problems, yet it would replace the
  // puzzle file with an empty one.
  if (parsed.puzzles.empty()) {
    err << text.string() << ": holds no puzzles; " << dat.string() << " not written\n";
    return ToolStatus::BadInput;
  }
  std::string bytes;
  bytes.reserve(parsed.puzzles.size() * kPuzzleRecordSize);
  for (const TextPuzzle& puzzle : parsed.puzzles) bytes += PuzzleRecord::make(puzzle.category, puzzle.phrase).bytes();
  try {
    if (!writeTarget(dat, bytes, err)) return ToolStatus::FileFailed;
  } catch (const FileFailure& failure) {
    err << failure.what() << "\n";
    return ToolStatus::FileFailed;
  }
  return ToolStatus::Ok;
}

namespace {

// Streams the text of every record of `dat`, the ones past 32767 included, to `sink` a block
// of records at a time, so memory stays that of a block and of a hash for each different
// phrase, however long the file is: the phrases seen are kept as hashes with their first
// record, and a hash met again is checked against that record in the file. The status says whether it is all there (Ok), all there but more
// than one puzzle file can hold (BadInput), or not readable (FileFailed, reported). The
// first duplicates are named one a line, the rest counted.
ToolStatus exportText(const std::filesystem::path& dat, const std::function<void(std::string_view)>& sink,
                      std::ostream& err) {
  constexpr int kDuplicatesNamed = 10;
  try {
    PuzzleFile file(dat);
    if (!file.open(PuzzleFileMode::Game)) {
      // In mode Game, false from open means that the file is missing, so the reason is given as
      // ENOENT and not taken from errno. Other failures arrive as FileFailure.
      err << dat.string() << ": cannot open the file: " << errnoText(ENOENT) << "\n";
      return ToolStatus::FileFailed;
    }
    const std::int64_t held = file.heldRecords();
    // Far past any puzzle file the game can use.
    constexpr std::int64_t kMostExported = 1 << 20;
    // Refused before `sink` is called, so no text is started. The limit of 1048576 records also
    // keeps the record numbers below within int.
    if (held > kMostExported) {
      err << dat.string() << ": holds " << held << " records, more than " << kMostExported
          << " that the tool exports; nothing exported\n";
      return ToolStatus::FileFailed;
    }
    // A multimap, because two different phrases can have the same hash and each then needs its own
    // entry.
    std::unordered_multimap<std::size_t, int> first_record_of;
    const auto phraseOf = [](std::string_view record) { return trimRight(std::string(record.substr(kCategoryWidth))); };
    std::int64_t duplicates = 0;
    constexpr int kBlock = 1024;
    std::string text;
    for (std::int64_t first = 1; first <= held; first += kBlock) {
      // The last block is shorter: 2500 records are read from 1, 1025 and 2049, the last time with
      // 2500 - 2049 + 1 = 452 records. With no records the loop does not run and `sink` is not
      // called.
      const int count = static_cast<int>(std::min<std::int64_t>(kBlock, held - first + 1));
      const std::string block = file.readBlock(static_cast<int>(first), count);
      text.clear();
      for (int i = 0; i < count; ++i) {
        const int n = static_cast<int>(first) + i;
        const std::string_view r = std::string_view(block).substr(static_cast<std::size_t>(i) * kPuzzleRecordSize, kPuzzleRecordSize);
        const std::string phrase = phraseOf(r);
        const std::size_t hash = std::hash<std::string_view>{}(phrase);
        int earlier = 0;
        const auto [from, to] = first_record_of.equal_range(hash);
        for (auto it = from; it != to && earlier == 0; ++it) {
          const int m = it->second;
          // An earlier record of the same block is compared from memory, others are read again
          // from the file. With `first` at 1025, record 1030 lies at byte 5 * 60 = 300 of the
          // block, while record 7 needs a read.
          const bool in_block = m >= first;
          const std::string other = in_block ? phraseOf(std::string_view(block).substr(static_cast<std::size_t>(m - first) * kPuzzleRecordSize, kPuzzleRecordSize))
                                             : phraseOf(file.readBlock(m, 1));
          if (other == phrase) earlier = m;
        }
        if (earlier == 0) {
          // Only the first record of a phrase is entered, so later copies all name that one and
          // the map does not grow with duplicates.
          first_record_of.emplace(hash, n);
        } else if (++duplicates <= kDuplicatesNamed) {
          err << dat.string() << ": record " << n << ": a duplicate of record " << earlier
              << " (as a delete cut short leaves); exported in quotes\n";
        }
        appendRecordLine(text, trimRight(std::string(r.substr(0, kCategoryWidth))), phrase, earlier == 0);
      }
      sink(text);
    }
    // With 13 duplicates, ten were named above and this line reports 3 more, 13 in all.
    if (duplicates > kDuplicatesNamed) {
      err << dat.string() << ": " << duplicates - kDuplicatesNamed << " more duplicates (" << duplicates
          << " in all), each exported in quotes\n";
    }
    if (held > kMaxPuzzleRecords) {
      err << dat.string() << ": holds " << held << " records; every one is exported, but a puzzle file holds at most "
          << kMaxPuzzleRecords << ", so the text will not import as one file\n";
      // BadInput here still means that the whole text went to `sink`; the file overload of
      // exportPuzzles relies on this and commits it.
      return ToolStatus::BadInput;
    }
  } catch (const FileFailure& failure) {
    err << failure.what() << "\n";
    return ToolStatus::FileFailed;
  }
  return ToolStatus::Ok;
}

}  // namespace

ToolStatus exportPuzzles(const std::filesystem::path& dat, std::ostream& out, std::ostream& err) {
  const ToolStatus status = exportText(dat, [&out](std::string_view text) { out << text; }, err);
  // Flushed before the test, so that a failure to write buffered text shows in the state of the
  // stream. Such a failure replaces whatever status exportText gave.
  out.flush();
  if (!out) {
    err << "cannot write the text\n";
    return ToolStatus::FileFailed;
  }
  return status;
}

ToolStatus exportPuzzles(const std::filesystem::path& dat, const std::filesystem::path& text,
                         std::ostream& err) {
  mode_t mode = 0;
  // Checked before the puzzle file is read, so a target that may not be replaced costs no work.
  if (const auto refusal = replaceRefusal(text, mode)) {
    err << text.string() << ": " << *refusal << "\n";
    return ToolStatus::FileFailed;
  }
  try {
    std::optional<FileReplacement> replacement;
    const ToolStatus status = exportText(dat, [&](std::string_view bytes) {
      // Created with the first block, so a puzzle file that cannot be opened starts no
      // replacement. A FileFailure thrown in here is caught and reported by exportText, which runs
      // this function; the catch below serves the steps after it.
      if (!replacement) replacement.emplace(text, mode, text.string());
      replacement->write(bytes);
    }, err);
    // A failed export returns without commit(), as the text may be incomplete. BadInput goes on,
    // because the text is then whole.
    if (status == ToolStatus::FileFailed) return status;
    // An empty puzzle file gives no block, so the replacement is made here and the target becomes
    // an empty text.
    if (!replacement) replacement.emplace(text, mode, text.string());
    replacement->commit();
    return status;
  } catch (const FileFailure& failure) {
    err << failure.what() << "\n";
    return ToolStatus::FileFailed;
  }
}

std::string_view puzzleToolHelp() { return kHelp; }

// runCheck looks for these names by their spelling, so the two have to agree.
std::vector<ToolOptionName> puzzleToolOptions() { return {{"collection", false}, {"words", true}}; }

namespace {

// The commands, each with the number of files it takes after its name and the options it
// takes.
struct ToolCommand {
  std::string_view name;
  std::string_view files;  // for the usage line: "TEXT DAT"
  // `fewest` and `most` count the files without the command's name. The run functions index
  // `files` without testing its size and rely on these bounds.
  std::size_t fewest;
  std::size_t most;
  bool takesCheckOptions;
  ToolStatus (*run)(const std::vector<std::string>& files, const std::vector<ToolOption>& options, std::ostream& out,
                    std::ostream& err);
};

ToolStatus runImport(const std::vector<std::string>& files, const std::vector<ToolOption>&, std::ostream&,
                     std::ostream& err) {
  return importPuzzles(files[0], files[1], err);
}

ToolStatus runExport(const std::vector<std::string>& files, const std::vector<ToolOption>&, std::ostream& out,
                     std::ostream& err) {
  // The size is tested first because files[1] need not exist. A file really named - has to be
  // given as ./-.
  if (files.size() == 1 || files[1] == "-") return exportPuzzles(files[0], out, err);
  return exportPuzzles(files[0], files[1], err);
}

ToolStatus runCheck(const std::vector<std::string>& files, const std::vector<ToolOption>& options, std::ostream& out,
                    std::ostream& err) {
  bool collection = false;
  std::optional<std::filesystem::path> words;
  for (const ToolOption& o : options) {
    if (o.name == "collection") collection = true;
    // When --words is given more than once, the last one counts.
    if (o.name == "words" && o.value) words = *o.value;
  }
  return checkFile(files[0], collection, words, out, err);
}

constexpr ToolCommand kCommands[] = {
    {"import", "TEXT DAT", 2, 2, false, runImport},
    {"export", "DAT [TEXT]", 1, 2, false, runExport},
    {"check", "[--collection] [--words LIST] FILE", 1, 1, true, runCheck},
};

}  // namespace

ToolStatus runPuzzleTool(const std::vector<std::string>& operands, const std::vector<ToolOption>& options,
                         std::ostream& out, std::ostream& err) {
  const auto usage = [&err](const std::string& problem) {
    err << "puzzletool: " << problem << " (try puzzletool --help)\n";
    return ToolStatus::BadCommandLine;
  };
  if (operands.empty()) return usage("no command: expected import, export or check");
  for (const ToolCommand& command : kCommands) {
    if (operands[0] != command.name) continue;
    const std::vector<std::string> files(operands.begin() + 1, operands.end());
    if (files.size() < command.fewest || files.size() > command.most) {
      return usage(std::string(command.name) + " takes " + std::string(command.files));
    }
    // The message names the first option given, even if there are several.
    if (!command.takesCheckOptions && !options.empty()) {
      return usage("--" + options.front().name + " is an option of check, not of " + std::string(command.name));
    }
    return command.run(files, options, out, err);
  }
  return usage("unknown command \"" + operands[0] + "\"");
}

}  // namespace sw
