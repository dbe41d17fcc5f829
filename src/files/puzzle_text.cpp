// The text form of a puzzle file and the puzzle tool's import and export.
#include "files/puzzle_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "files/file_failure.h"
#include "files/fixed_field.h"
#include "files/puzzle_file.h"
#include "text/blanks.h"

namespace sw {
namespace {


// A character as the user can read it in a message.
std::string shown(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x20 && byte < 0x7F) return std::string("'") + c + "'";
  char buffer[8] = {};
  std::snprintf(buffer, sizeof buffer, "0x%02X", byte);
  return buffer;
}

bool phraseSign(char c) { return c == '\'' || c == '-' || c == '.' || c == '&'; }

std::optional<std::string> endProblem(std::string_view what, std::string_view text) {
  if (isBlank(text.front())) return std::string(what) + " begins with a blank";
  if (isBlank(text.back())) return std::string(what) + " ends with a blank";
  return std::nullopt;
}

const char* const kHelp =
    "puzzletool: turns the text form of the puzzles into a puzzle file and back.\n"
    "\n"
    "  puzzletool import TEXT DAT   write the puzzles of TEXT to the puzzle file DAT\n"
    "  puzzletool export DAT [TEXT] write the puzzles of DAT as text (to TEXT or stdout)\n"
    "  puzzletool --help            show this text\n"
    "\n"
    "The text form has one puzzle a line: CATEGORY | PHRASE. Blank lines and lines\n"
    "starting with '#' are ignored. A category has 1 to 20 characters; a phrase has 1\n"
    "to 39 capital letters, single blanks and the signs ' - . & and stands only once.\n"
    "Import writes nothing unless every line is good; each bad line is reported as\n"
    "TEXT:LINE: what is wrong. Export reports records that would not import again and\n"
    "exports them all the same.\n"
    "\n"
    "Exit status: 0 done, 1 bad input (or records that would not import again),\n"
    "2 a file could not be read or written.\n";

std::string errnoText(int error) { return std::strerror(error); }

// A temporary file beside `target`, removed again unless it is kept.
class TempBeside {
 public:
  explicit TempBeside(const std::filesystem::path& target) {
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
    std::string pattern = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) throw FileFailure(pattern, "create a temporary file", errno);
    // The finished file gets the permissions of any newly created file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const int changed = ::fchmod(fd, 0666 & ~mask);
    const int error = errno;
    ::close(fd);
    path_ = pattern;
    if (changed != 0) throw FileFailure(path_.string(), "set the permissions", error);
  }
  ~TempBeside() {
    if (!kept_) ::unlink(path_.c_str());
  }
  TempBeside(const TempBeside&) = delete;
  TempBeside& operator=(const TempBeside&) = delete;

  const std::filesystem::path& path() const { return path_; }

  void flushToDisk() const {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw FileFailure(path_.string(), "open the file", errno);
    const int synced = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (synced != 0) throw FileFailure(path_.string(), "write the file to disk", error);
  }

  void renameTo(const std::filesystem::path& target) {
    flushToDisk();
    if (std::rename(path_.c_str(), target.c_str()) != 0) {
      throw FileFailure(target.string(), "replace the file", errno);
    }
    kept_ = true;
  }

 private:
  std::filesystem::path path_;
  bool kept_ = false;
};

// The problems of one record as it would stand in the text form.
std::vector<std::string> recordProblems(const PuzzleRecord& record) {
  std::vector<std::string> problems;
  const std::string category = trimRight(record.category);
  const std::string phrase = trimRight(record.phrase);
  if (auto p = categoryProblem(category)) problems.push_back(*p);
  if (auto p = phraseProblem(phrase)) problems.push_back(*p);
  return problems;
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
    if (byte < 0x20 || byte >= 0x7F || c == '|') return "the category holds " + shown(c) + ", which it may not";
  }
  return endProblem("the category", category);
}

std::optional<std::string> phraseProblem(std::string_view phrase) {
  if (phrase.empty()) return "the phrase is empty";
  for (const char c : phrase) {
    if (!((c >= 'A' && c <= 'Z') || c == ' ' || phraseSign(c))) {
      return "the phrase holds " + shown(c) + "; only capital letters, blanks and ' - . & are allowed";
    }
  }
  if (auto p = endProblem("the phrase", phrase)) return p;
  if (phrase.find("  ") != std::string_view::npos) return "the phrase has two blanks in a row";
  if (phrase.size() > kTextPhraseMaxLength) {
    return "the phrase has " + std::to_string(phrase.size()) + " characters; at most " +
           std::to_string(kTextPhraseMaxLength) + " are allowed";
  }
  return std::nullopt;
}

std::string puzzleLine(std::string_view category, std::string_view phrase) {
  return std::string(category) + " | " + std::string(phrase);
}

PuzzleText parsePuzzleText(std::string_view text) {
  PuzzleText result;
  std::map<std::string, int, std::less<>> first_line_of;
  int line_number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view content = trimBlanks(line);
    if (content.empty() || content.front() == '#') continue;

    const std::size_t bar = line.find('|');
    if (bar == std::string_view::npos) {
      result.problems.push_back({line_number, "no '|' between the category and the phrase"});
      continue;
    }
    const std::string_view category = trimBlanks(line.substr(0, bar));
    const std::string_view phrase = trimBlanks(line.substr(bar + 1));
    bool good = true;
    if (auto p = categoryProblem(category)) {
      result.problems.push_back({line_number, *p});
      good = false;
    }
    if (auto p = phraseProblem(phrase)) {
      result.problems.push_back({line_number, *p});
      good = false;
    } else if (const auto seen = first_line_of.find(phrase); seen != first_line_of.end()) {
      result.problems.push_back({line_number, "the phrase is already on line " + std::to_string(seen->second)});
      good = false;
    } else {
      first_line_of.emplace(std::string(phrase), line_number);
    }
    if (good) result.puzzles.push_back({line_number, std::string(category), std::string(phrase)});
  }
  if (result.puzzles.size() > static_cast<std::size_t>(kMaxPuzzleRecords)) {
    result.problems.push_back({line_number, "more than " + std::to_string(kMaxPuzzleRecords) +
                                                " puzzles; a puzzle file holds no more"});
  }
  return result;
}

ToolStatus importPuzzles(const std::filesystem::path& text, const std::filesystem::path& dat,
                         std::ostream& err) {
  std::ifstream in(text, std::ios::binary);
  if (!in) {
    err << text.string() << ": cannot open the file: " << errnoText(errno) << "\n";
    return ToolStatus::FileFailed;
  }
  std::ostringstream contents;
  contents << in.rdbuf();
  if (in.bad()) {
    err << text.string() << ": cannot read the file\n";
    return ToolStatus::FileFailed;
  }
  const PuzzleText parsed = parsePuzzleText(contents.str());
  for (const TextProblem& problem : parsed.problems) {
    err << text.string() << ":" << problem.line << ": " << problem.message << "\n";
  }
  if (!parsed.problems.empty()) {
    err << dat.string() << ": not written\n";
    return ToolStatus::BadInput;
  }
  if (parsed.puzzles.empty()) {
    err << text.string() << ": holds no puzzles; " << dat.string() << " not written\n";
    return ToolStatus::BadInput;
  }
  try {
    TempBeside temp(dat);
    {
      PuzzleFile file(temp.path());
      file.open(PuzzleFileMode::Editor);
      for (const TextPuzzle& puzzle : parsed.puzzles) file.append(PuzzleRecord::make(puzzle.category, puzzle.phrase));
      file.close();
    }
    temp.renameTo(dat);
  } catch (const FileFailure& failure) {
    err << failure.what() << "\n";
    return ToolStatus::FileFailed;
  }
  return ToolStatus::Ok;
}

ToolStatus exportPuzzles(const std::filesystem::path& dat, std::ostream& out, std::ostream& err) {
  bool flagged = false;
  try {
    PuzzleFile file(dat);
    if (!file.open(PuzzleFileMode::Game)) {
      err << dat.string() << ": cannot open the file: " << errnoText(ENOENT) << "\n";
      return ToolStatus::FileFailed;
    }
    std::map<std::string, int> first_record_of;
    for (int n = 1; n <= file.count(); ++n) {
      const PuzzleRecord record = file.read(n);
      std::vector<std::string> problems = recordProblems(record);
      const std::string phrase = trimRight(record.phrase);
      if (const auto [seen, fresh] = first_record_of.emplace(phrase, n); !fresh) {
        problems.push_back("the phrase is already record " + std::to_string(seen->second));
      }
      for (const std::string& problem : problems) {
        err << dat.string() << ": record " << n << ": " << problem << " (would not import again)\n";
        flagged = true;
      }
      out << puzzleLine(trimRight(record.category), phrase) << "\n";
    }
  } catch (const FileFailure& failure) {
    err << failure.what() << "\n";
    return ToolStatus::FileFailed;
  }
  out.flush();
  if (!out) {
    err << "cannot write the text\n";
    return ToolStatus::FileFailed;
  }
  return flagged ? ToolStatus::BadInput : ToolStatus::Ok;
}

ToolStatus exportPuzzles(const std::filesystem::path& dat, const std::filesystem::path& text,
                         std::ostream& err) {
  try {
    TempBeside temp(text);
    ToolStatus status = ToolStatus::Ok;
    {
      std::ofstream out(temp.path(), std::ios::binary | std::ios::trunc);
      if (!out) throw FileFailure(temp.path().string(), "open the file", errno);
      status = exportPuzzles(dat, out, err);
      if (status == ToolStatus::FileFailed) return status;
      out.close();
      if (!out) throw FileFailure(temp.path().string(), "write the file", errno);
    }
    temp.renameTo(text);
    return status;
  } catch (const FileFailure& failure) {
    err << failure.what() << "\n";
    return ToolStatus::FileFailed;
  }
}

ToolStatus runPuzzleTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << kHelp;
    return ToolStatus::Ok;
  }
  if (!args.empty() && args[0] == "import" && args.size() == 3) return importPuzzles(args[1], args[2], err);
  if (!args.empty() && args[0] == "export" && args.size() == 2) return exportPuzzles(args[1], out, err);
  if (!args.empty() && args[0] == "export" && args.size() == 3) return exportPuzzles(args[1], args[2], err);
  err << "puzzletool: expected import TEXT DAT, export DAT [TEXT] or --help\n";
  return ToolStatus::BadInput;
}

}  // namespace sw
