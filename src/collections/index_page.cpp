/*
 * Builds an HTML page that lists the documents matching a file mask, sorted by title, and opens it
 * as a document of the list. BuildIndexPage walks the directory search and hands each file to
 * ScanDocument, which feeds the decoded text character by character to an IndexScanner; that
 * collects the title and looks for the selection words. The entries kept go to WritePage, and the
 * finished page goes through OpenDocument like any link target. The page must be closed before it
 * is opened, and its name taken from WritePage, which may have changed it.
 */
#include "collections/index_page.h"

#include <array>

#include "formatter/document_charset.h"
#include "formatter/file_document_input.h"
#include "platform/screen.h"
#include "support/program_exit.h"
#include "support/text_utils.h"

namespace collections {

namespace {

/// Hidden, system and directory entries are searched too.
constexpr std::uint8_t kIndexSearchMask = 22;
constexpr std::string_view kBlankEntity = "&nbsp;";
constexpr std::string_view kParagraph = "<P>";
constexpr std::string_view kTitleTag = "TITLE";
constexpr std::string_view kTitleEndTag = "/TITLE";
constexpr std::string_view kEllipsis = "...";

bool IsWordCharacter(char c) { return support::IsLetter(c) || support::IsDigit(c); }

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// HTML lets white space stand before a tag's ">", so "<TITLE\n>" is still a bare TITLE tag.
std::string_view TagName(std::string_view tag) {
  // The range from tab to carriage return takes in line feed, vertical tab and form feed. Blanks
  // inside stay, so a tag with attributes does not compare equal to the bare name.
  while (!tag.empty() && (tag.back() == ' ' || (tag.back() >= '\t' && tag.back() <= '\r'))) {
    tag.remove_suffix(1);
  }
  return tag;
}

// The documents lie where the mask names them; StartDirectory is where a relative mask
// was meant (the links must reach the listed files, not namesakes in the start directory).
std::string LinkDirectory(std::string_view startDirectory, std::string maskDirectory) {
  std::string start(startDirectory);
  // A root such as "C:\" becomes "C:", so that the joins below do not double the backslash.
  if (!start.empty() && start.back() == '\\') start.pop_back();
  const bool drive = maskDirectory.size() >= 2 && maskDirectory[1] == ':';
  if (drive && maskDirectory.size() >= 3 && maskDirectory[2] == '\\') return maskDirectory;
  if (drive) maskDirectory.erase(0, 2);
  if (!maskDirectory.empty() && maskDirectory[0] == '\\') {
    // A rooted mask without a drive borrows the start directory's: "C:\WORK" and "\DOCS\" give
    // "C:\DOCS\". A start directory without a drive adds nothing.
    return start.substr(0, start.find(':') == 1 ? 2 : 0) + maskDirectory;
  }
  // "C:\WORK" and "DOCS\" give "C:\WORK\DOCS\"; an empty mask directory gives "C:\WORK\".
  return start + "\\" + maskDirectory;
}

// Line hands back no result; WritePage learns of a failed write from the error that Close returns.
struct PageFile {
  support::TextFileWriter writer;
  void Line(std::string_view text) { writer.WriteLine(text); }
};

void ShowProgress(IndexPageContext& context, std::string_view fileName) {
  support::Console& console = context.console;
  const int row = console.WhereY();
  console.GotoXY(1, row);
  // Kept to one row, so that the next document's line covers it.
  console.Write(support::Cut(context.messages.GetMessage("F20", fileName),
                             static_cast<std::size_t>(console.Columns() - 1)));
  console.ClearToEndOfLine();
  // Back to column 1 of the same row, so that the next call reads this row again from WhereY and
  // writes over it.
  console.GotoXY(1, row);
}

// Fills in entry.title and listed, reading no more of the file than the scanner asks for. A file
// that cannot be opened ends in the fatal message P10 instead of being left out of the list.
void ScanDocument(IndexPageContext& context, const std::vector<std::string>& words,
                  const std::string& path, IndexEntry& entry, bool& listed) {
  ShowProgress(context, entry.fileName);
  // The title and the selection words are read as the formatter reads the text.
  formatter::FileDocumentInput file(context.files);
  formatter::DecodingDocumentInput input(file, context.settings, context.tables,
                                         context.documentServices.store);
  if (!input.Open(path)) context.messages.FatalMessage("P10", path);
  if (context.reportProgress) context.reportProgress(context.messages.GetMessage("P11", path));
  IndexScanner scanner(words);
  std::array<char, support::kDocumentBlockBytes> block{};
  for (;;) {
    const std::size_t got = input.Read(block);
    bool going = true;
    for (std::size_t i = 0; i < got && going; ++i) going = scanner.Scan(block[i]);
    // A block that is not full marks the end of the document. TitleDone is asked between blocks,
    // so the rest of the block in which the title ended is still searched for the words.
    if (!going || scanner.TitleDone() || got < block.size()) break;
  }
  input.Close();
  entry.title = scanner.Title();
  listed = scanner.Listed();
}

// A page in the temporary directory is this run's alone: another run's (or a planted link)
// is passed over for a name of its own, and pageName becomes the name made.
void WritePage(IndexPageContext& context, std::string& pageName, bool temporary,
               const std::vector<IndexEntry>& entries, std::string_view mask,
               const std::string& linkDirectory) {
  config::Messages& messages = context.messages;
  const std::string_view pattern = context.settings.matchString;
  PageFile page;
  if (temporary) {
    // A page this run made before is replaced: the new one may take its name again.
    for (const std::string& earlier : context.documents.temporaryPages) {
      context.files.DeleteFile(earlier, false, "");
    }
    context.documents.temporaryPages.clear();
    // A copy, because pageName is also where CreateTemporaryText puts the name it really made.
    const std::string wanted = pageName;
    page.writer = context.files.CreateTemporaryText(wanted, pageName);
    // Noted only once the file is open, so that the clean-up does not delete a file this run
    // failed to create.
    if (page.writer.IsOpen()) context.documents.temporaryPages.push_back(pageName);
  } else {
    page.writer = context.files.CreateText(pageName);
  }
  if (!page.writer.IsOpen()) {
    messages.FatalMessage("P12", pageName, std::to_string(context.files.lastIoError()));
  }
  // Read again with the documents' character sets in use, the page says it is code page 437.
  const std::string_view head = formatter::DecodesDocuments(context.settings)
                                    ? "<HTML><HEAD><META CHARSET=CP437><TITLE>"
                                    : "<HTML><HEAD><TITLE>";
  page.Line(support::ReplacePlaceholder(std::string(head) + "%S</TITLE></HEAD><BODY><FONT SIZE=3>",
                                        messages.GetMessage("F30"), pattern, pattern));
  page.Line(
      support::ReplacePlaceholder("<h1>%S</h1>", messages.GetMessage("F31"), pattern, pattern));
  page.Line(std::string(kParagraph) + messages.GetMessage("F32", kParagraph));
  page.Line(messages.GetMessage("F32", context.files.GetCurrentDirectory(), mask, kParagraph));
  page.Line(messages.GetMessage("F34", std::to_string(entries.size()), "", kParagraph));
  int number = 0;
  for (const IndexEntry& entry : entries) {
    // Each entry takes two lines, the file's details and then the numbered link. The file name
    // follows linkDirectory directly, so BuildIndexPage sees to the backslash at its end.
    page.Line(DetailLine(entry, context.utilities));
    // Put together rather than through placeholders: a "%S" in a name or title stays text.
    page.Line(std::to_string(++number) + " <A HREF=\"" + linkDirectory + entry.fileName.str() +
              "\">" + entry.title.str() + "</A>" + std::string(kParagraph));
  }
  page.Line("</BODY></HTML>");
  // Closed here rather than left to the destructor, so that a failed write stops with P13 before
  // OpenDocument is given the page.
  if (const int error = page.writer.Close(); error != 0) {
    messages.FatalMessage("P13", "", context.files.FullName(pageName),
                          support::FailureReason(page.writer.SystemError(), error));
  }
}

}  // namespace

// Takes one character and gives false when the scan can stop. The title states are 0 outside a
// tag, 1 in a tag, 3 in title text, 2 in a tag within the title and 4 just after its end.
// "<TITLE>A<B>C</TITLE>" runs 1, 3, 2, 3, 2, 4 and collects "AC".
bool IndexScanner::Scan(char c) {
  if (c == '<') {
    inTag_ = true;
    tag_.clear();
    if (titleState_ == 0) titleState_ = 1;
    if (titleState_ == 3) titleState_ = 2;
    return true;
  }
  if (c == '>') {
    inTag_ = false;
    // A tag counts as a word boundary: in "<B>Dos" the D may begin a word although no blank stands
    // before it.
    wordStart_ = true;
    if (titleState_ == 1 && TagName(tag_.str()) == kTitleTag) {
      // Cleared so that a second TITLE element replaces the first one's text instead of adding to
      // it.
      title_.clear();
      titleState_ = 3;
    } else if (titleState_ == 2 && TagName(tag_.str()) == kTitleEndTag) {
      titleState_ = 4;
      title_ = support::TrimLeft(support::TrimRight(title_));
      // Without selection words the title is all that is wanted from the document.
      if (words_.empty()) return false;
    } else if (titleState_ == 2) {
      titleState_ = 3;
    } else {
      titleState_ = 0;
    }
    return true;
  }
  if (inTag_) {
    // Stored in upper case, so "<title>" and "<Title>" match the constants too.
    tag_.push_back(Upper(c));
    return true;
  }
  if (titleState_ == 3) {
    // The first character beyond kTitleLength adds the dots; the title is then three longer than
    // the limit, so neither branch runs again. Control characters, line ends among them, are
    // dropped.
    if (title_.size() < kTitleLength) {
      if (static_cast<unsigned char>(c) >= ' ') title_.push_back(c);
    } else if (title_.size() == kTitleLength) {
      title_ += kEllipsis;
    }
  }
  if (!words_.empty()) MatchWord(c);
  return !matched_;
}

// Looks for the selection words as a run of neighbouring words. candidates_ counts from 1 and
// words_ from 0, and k_ is the candidate being collected. With RED and FOX, "red fox," collects
// RED, agrees at the blank and moves to k_ 2, collects FOX and sets matched_ at the comma. Needs
// at least one word, which Scan checks.
void IndexScanner::MatchWord(char c) {
  const bool letter = IsWordCharacter(c);
  const char upper = Upper(c);
  // The first letter alone opens a candidate; the whole word is compared when a character that is
  // neither letter nor digit ends it. "Roof" is thus collected for RED and then dropped.
  if (wordStart_ && candidates_[1].empty() && letter && upper == words_[0][0]) {
    k_ = 1;
    candidates_[1] = std::string(1, upper);
    wordStart_ = false;
  } else if (k_ >= 1 && letter) {
    candidates_[k_].push_back(upper);
    wordStart_ = false;
  } else if (k_ >= 1 && !candidates_[k_].empty()) {
    bool agree = true;
    for (std::size_t i = 1; i <= k_; ++i) agree = agree && candidates_[i].str() == words_[i - 1];
    if (!agree) {
      candidates_[1].clear();
      k_ = 0;
    } else if (k_ < words_.size()) {
      candidates_[++k_].clear();
      wordStart_ = true;
    } else {
      matched_ = true;
    }
  } else {
    // Also reached by further blanks between two words, when the next candidate is still empty;
    // the words already collected are kept.
    wordStart_ = !letter;
  }
}

// A document without a title, or with an empty one, is listed and sorted under kNoTitle.
std::string IndexScanner::Title() const { return title_.empty() ? std::string(kNoTitle) : title_; }

std::vector<std::string> SelectionWords(std::string_view answer) {
  std::vector<std::string> words;
  std::string word;
  // Runs one step past the end, so that the last word is stored by the same code: "red, fox-2"
  // gives RED, FOX and 2. Words beyond kMaxSelectionWords are dropped.
  for (std::size_t i = 0; i <= answer.size(); ++i) {
    if (i < answer.size() && IsWordCharacter(answer[i])) {
      word.push_back(Upper(answer[i]));
      continue;
    }
    if (!word.empty() && words.size() < kMaxSelectionWords) {
      words.push_back(support::Cut(word, kSelectionWordLength));
    }
    word.clear();
  }
  return words;
}

std::string DetailLine(const IndexEntry& entry, const support::Utilities& utilities) {
  const support::FileModified& m = entry.modified;
  auto number = [](int value, int width, bool blanks) {
    return support::FormatNumber(value, width, blanks);
  };
  // The hour's width of 3 supplies the blank after the date. With "-" and ":" as separators, 7
  // March 1995 at 9:05 gives "1995-03-07  9:05".
  std::string line = number(m.year, 4, true) + utilities.dateSeparator + number(m.month, 2, false) +
                     utilities.dateSeparator + number(m.day, 2, false) + number(m.hour, 3, true) +
                     utilities.timeSeparator + number(m.minute, 2, false) + "  " +
                     number(static_cast<std::int32_t>(entry.size), 10, true) + "  " +
                     entry.fileName.str() + "<BR>";
  // Browsers fold runs of blanks, so each becomes an entity to keep the columns. Cut may leave the
  // line shorter than the next search position; find then gives npos and the loop ends.
  for (std::size_t blank = line.find(' '); blank != std::string::npos;
       blank = line.find(' ', blank)) {
    line.replace(blank, 1, kBlankEntity);
    line = support::Cut(line);
    blank += kBlankEntity.size();
  }
  return line;
}

std::string MaskDirectory(std::string_view mask) {
  std::size_t end = 0;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    if (mask[i] == '\\' || mask[i] == '/' || (i == 1 && mask[i] == ':')) end = i + 1;
  }
  return support::ReplaceChar(mask.substr(0, end), '/', '\\');
}

DocumentRecord* BuildIndexPage(IndexPageContext& context, IndexPageOptions options) {
  std::vector<std::string> words;
  if (options.selectIndexWords) {
    const std::string answer = context.askSelectionWords ? context.askSelectionWords() : "";
    if (answer.empty()) {
      options.selectIndexWords = false;
    } else {
      // An answer without a letter or digit, such as "--", gives no words, and the documents are
      // scanned as without a selection.
      words = SelectionWords(answer);
    }
  }
  if (options.wildcardMask.empty()) options.wildcardMask = kDefaultIndexMask;
  const std::string mask = options.wildcardMask.str();
  const std::string maskDirectory = MaskDirectory(mask);

  support::FileServices& files = context.files;
  std::vector<IndexEntry> entries;
  for (files.FindFirst(mask, kIndexSearchMask); files.Found().found; files.FindNext()) {
    const support::FoundFile& file = files.Found();
    // Index pages of the program's own are passed over, so that a saved page does not list itself
    // or an earlier one.
    if (support::WildcardMatch(kIndexPageNames, file.longName)) continue;
    IndexEntry entry{file.size, file.modified, file.longName, {}};
    bool listed = false;
    ScanDocument(context, words, maskDirectory + file.longName.str(), entry, listed);
    if (!listed) continue;
    // The entry goes before the first one whose title it precedes, which keeps the list in order
    // as it grows; no sort follows.
    auto at = entries.begin();
    while (at != entries.end() && !support::ComesBefore(entry.title, at->title, true)) ++at;
    entries.insert(at, entry);
  }
  // Nothing to list gives null before WritePage runs, so a temporary page made earlier stays in
  // place.
  if (entries.empty()) return nullptr;

  std::string pageName = options.saveIndexPage ? std::string(kSavedIndexPage)
                                               : context.settings.temporaryDirectory.str() +
                                                     std::string(kIndexPageFile);
  std::string linkDirectory = LinkDirectory(context.startDirectory, maskDirectory);
  if (linkDirectory.empty() || linkDirectory.back() != '\\') linkDirectory.push_back('\\');
  WritePage(context, pageName, !options.saveIndexPage, entries, mask, linkDirectory);
  return OpenDocument(context.documents, context.documentServices, pageName, "");
}

}  // namespace collections
