#include "shell/link_checker.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "collections/document_list.h"
#include "formatter/document_charset.h"
#include "formatter/document_reader.h"
#include "formatter/file_document_input.h"
#include "formatter/formatted_text.h"
#include "shell/program.h"
#include "support/text_utils.h"
#include "viewer/page_loader.h"

namespace shell {
namespace {

// Passes the document through and notes where its lines end, so that a byte offset can be
// told as a line number.
class LineCountingInput : public formatter::DocumentInput {
 public:
  explicit LineCountingInput(formatter::DocumentInput& inner) : inner_(inner) {}
  bool Open(std::string_view fileName) override {
    lineEnds_.clear();
    bytesRead_ = 0;
    return inner_.Open(fileName);
  }
  std::size_t Read(std::span<char> buffer) override {
    const std::size_t got = inner_.Read(buffer);
    const char* const start = buffer.data();
    for (const char* at = start;
         (at = static_cast<const char*>(std::memchr(at, '\n', got - (at - start)))) != nullptr;
         ++at) {
      lineEnds_.push_back(bytesRead_ + static_cast<std::uint64_t>(at - start));
    }
    bytesRead_ += got;
    return got;
  }
  void Close() override { inner_.Close(); }
  /// The 1-based line of the byte at the offset.
  int LineOf(std::uint64_t offset) const {
    return 1 + static_cast<int>(std::lower_bound(lineEnds_.begin(), lineEnds_.end(), offset) -
                                lineEnds_.begin());
  }

 private:
  formatter::DocumentInput& inner_;
  std::vector<std::uint64_t> lineEnds_;  ///< offsets of the line feeds read so far
  std::uint64_t bytesRead_ = 0;
};

struct CheckedLink {
  std::string target;  ///< as the viewer's link line holds it: upper case, unquoted
  int line = 0;        ///< of the source document
};

/// What the formatter made of one document: its links in the order met, and its anchors.
struct DocumentFacts {
  std::vector<CheckedLink> links;
  std::unordered_set<std::string> anchors;
};

// The formatted text goes nowhere: its lines are laid out in a room that starts over when it
// is full.
class DiscardedText : public formatter::FormattedTextSink {
 public:
  DiscardedText() : room_(kRoomBytes) { SetWindow(room_.data(), room_.data() + room_.size()); }
  void WriteLine(std::string_view) override {}

 protected:
  char* MoreLineRoom(std::size_t bytes, std::size_t kept) override {
    const std::size_t offset = static_cast<std::size_t>(windowAt() - room_.data());
    const std::size_t size = bytes + formatter::kLineEnd.size();
    if (room_.size() < size) room_.resize(size);
    if (kept > 0) std::memmove(room_.data(), room_.data() + offset, kept);
    SetWindow(room_.data(), room_.data() + room_.size());
    return room_.data();
  }

 private:
  static constexpr std::size_t kRoomBytes = 65536;
  std::vector<char> room_;
};

// The links and anchors as the formatter meets them.
class CheckerHost : public formatter::FormatterHost {
 public:
  CheckerHost(const LineCountingInput& input, DocumentFacts& facts)
      : input_(input), facts_(facts) {}
  void ReportProgress(std::string_view) override {}
  void ClearConsoleLine() override {}
  void ShowPageProgress(int) override {}
  void LinkMet(std::string_view target, std::uint64_t sourceOffset) override {
    facts_.links.push_back({std::string(target), input_.LineOf(sourceOffset)});
  }
  void AnchorMet(std::string_view name) override { facts_.anchors.emplace(name); }

 private:
  const LineCountingInput& input_;
  DocumentFacts& facts_;
};

/// A document as the checker knows it: where it lies and what the viewer calls it.
struct CheckedDocument {
  std::string directory;
  std::string fileName;
  std::string linkName;
  bool adobeConversion = false;
  std::string hostPath;  ///< tells two names of one file apart from two files
};

/// A report line: the document's host name (UTF-8), then the text (code page 437).
struct Finding {
  std::string name;
  std::string text;
};

enum class TargetState : std::uint8_t { Document, Missing, Directory };

struct Resolution {
  TargetState state = TargetState::Missing;
  CheckedDocument document;
  std::optional<std::size_t> checkedIndex;                   ///< when it is a checked one
  const std::unordered_set<std::string>* anchors = nullptr;  ///< once asked for
};

// A hash that takes a view, so that a target is looked up without a copy.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const {
    return std::hash<std::string_view>{}(name);
  }
};

/// The targets met from one directory, by their name before "#".
using ResolvedTargets = std::unordered_map<std::string, Resolution, NameHash, std::equal_to<>>;

class LinkChecker {
 public:
  explicit LinkChecker(Program& program)
      : program_(program), files_(program.files), report_(program.console) {}

  int Run() {
    // As in the batch conversion: the table of contents is the program's own (its links are
    // not the documents'), and colours and screens change no link and no anchor.
    program_.settings.generateToc = false;
    program_.settings.useColors = false;
    program_.settings.tocEntryOnNewScreen = false;
    report_.OpenOnStandardOutput();
    for (collections::DocumentRecord* record = program_.documents.Head(); record != nullptr;
         record = record->next) {
      CheckedDocument document{Fetch(record->directory), Fetch(record->fileName),
                               Fetch(record->linkName), record->adobeConversion, ""};
      document.hostPath = HostPathOf(document.directory, document.fileName);
      if (checkedIndex_.contains(document.hostPath)) continue;
      checkedIndex_.emplace(document.hostPath, checked_.size());
      checked_.push_back(std::move(document));
    }
    facts_.resize(checked_.size());
    for (std::size_t i = 0; i < checked_.size(); ++i) Format(checked_[i], facts_[i]);

    linked_.assign(checked_.size(), false);
    std::vector<std::vector<Finding>> findings(checked_.size());
    for (std::size_t i = 0; i < checked_.size(); ++i) CheckDocument(i, findings[i]);

    const bool several = checked_.size() > 1;
    for (std::size_t i = 0; i < checked_.size(); ++i) {
      for (const Finding& finding : findings[i]) report_.WriteLine(finding.name, finding.text);
      if (several && !linked_[i]) {
        report_.WriteLine(ShownName(checked_[i]), ": " + program_.GetMessage("CK5"));
      }
    }
    report_.WriteLine(program_.GetMessage("CK6", std::to_string(checked_.size()),
                                          std::to_string(linkCount_),
                                          std::to_string(brokenCount_)));
    files_.ChangeDirectory(program_.shell.startDirectory);
    return brokenCount_ == 0 ? 0 : kBrokenLinksExitCode;
  }

 private:
  std::string Fetch(store::StoreHandle handle) { return program_.store.FetchString(handle); }

  std::string HostPathOf(const std::string& directory, const std::string& fileName) {
    // The list names a file without a code-page-437 form by its 8.3 form.
    return files_.HostPath(directory + "\\" + fileName, true);
  }

  // The formatter's run over the document, with the viewer's configuration, into nothing but
  // the notes of its links and anchors. The viewer's marking of them is left out: the same
  // procedures meet the same links and anchors, and the marking would cost as much again as
  // the rest of the run on a page full of links.
  void Format(const CheckedDocument& document, DocumentFacts& facts) {
    collections::ChangeToDirectory(files_, document.directory);
    formatter::FileDocumentInput fileInput(files_);
    formatter::DecodingDocumentInput decodedInput(fileInput, program_.settings, program_.tables,
                                                  program_.store);
    // Counted as the formatter reads it: decoding keeps every line end.
    LineCountingInput input(decodedInput);
    CheckerHost host(input, facts);
    DiscardedText sink;
    formatter::FormatterContext context{program_.settings,
                                        program_.tables,
                                        program_.messages,
                                        program_.store,
                                        program_,
                                        program_.utilities,
                                        input,
                                        sink,
                                        host,
                                        program_.formatterCarry,
                                        {.viewerMode = false, .noteLinks = true}};
    bool conversion = document.adobeConversion;
    formatter::FormatDocument(context, document.fileName, 0, conversion);
  }

  // Where a target leads from the directory, as the viewer would open it. `resolved` holds
  // what the links of that directory met so far.
  Resolution& Resolve(ResolvedTargets& resolved, const std::string& directory,
                      std::string_view target) {
    const std::string_view name = target.substr(0, target.find('#'));
    if (const auto known = resolved.find(name); known != resolved.end()) return known->second;
    Resolution resolution;
    // A directory reference falls back on the current directory, which the viewer's is.
    collections::ChangeToDirectory(files_, directory);
    if (const std::optional<collections::ResolvedName> found =
            collections::ResolveDocumentName(files_, target, directory)) {
      const std::string path = found->directory + "\\" + found->fileName;
      files_.FindFirst(path, kAnyEntry);
      const bool isDirectory =
          files_.Found().found && (files_.Found().attributes & support::attribute::kDirectory) != 0;
      resolution.state = isDirectory ? TargetState::Directory : TargetState::Document;
      resolution.document = {found->directory, found->fileName, std::string(target),
                             program_.settings.adobeConversion == config::AdobeMode::On,
                             HostPathOf(found->directory, found->fileName)};
      if (const auto checked = checkedIndex_.find(resolution.document.hostPath);
          checked != checkedIndex_.end()) {
        resolution.checkedIndex = checked->second;
      }
    }
    return resolved.emplace(std::string(name), std::move(resolution)).first->second;
  }

  // The anchors of a document reached by a link: a checked one's, or those of a further one,
  // formatted once for them.
  const std::unordered_set<std::string>& AnchorsOf(Resolution& resolution) {
    if (resolution.anchors == nullptr) {
      if (resolution.checkedIndex) {
        resolution.anchors = &facts_[*resolution.checkedIndex].anchors;
      } else {
        auto [further, made] = furtherFacts_.try_emplace(resolution.document.hostPath);
        if (made) Format(resolution.document, further->second);
        resolution.anchors = &further->second.anchors;
      }
    }
    return *resolution.anchors;
  }

  void CheckDocument(std::size_t index, std::vector<Finding>& findings) {
    const CheckedDocument& document = checked_[index];
    ResolvedTargets& resolved = resolutions_[document.directory];
    for (const CheckedLink& link : facts_[index].links) {
      ++linkCount_;
      std::string target = link.target;
      const std::string_view reason = BrokenReason(index, resolved, target);
      if (reason.empty()) continue;
      ++brokenCount_;
      findings.push_back(
          {ShownName(document),
           ":" + std::to_string(link.line) + ": " +
               program_.GetMessage("CK1", "", link.target, program_.GetMessage(reason))});
    }
  }

  // The message of what is wrong with the link, or nothing.
  std::string_view BrokenReason(std::size_t index, ResolvedTargets& resolved, std::string& target) {
    const CheckedDocument& document = checked_[index];
    const viewer::LinkType type = viewer::ClassifyLink(target, document.linkName);
    switch (type) {
      case viewer::LinkType::SameDocumentAnchor:
        return facts_[index].anchors.contains(target) ? "" : kNoAnchor;
      case viewer::LinkType::OtherDocument:
      case viewer::LinkType::OtherDocumentAnchor:
      case viewer::LinkType::OtherFile: {
        Resolution& resolution = Resolve(resolved, document.directory, target);
        if (resolution.state == TargetState::Missing) return kNoDocument;
        if (resolution.state == TargetState::Directory) return kDirectory;
        if (resolution.checkedIndex && *resolution.checkedIndex != index) {
          linked_[*resolution.checkedIndex] = true;
        }
        if (type != viewer::LinkType::OtherDocumentAnchor) return "";
        // An empty name after "#" asks the viewer for no anchor.
        const std::string anchor = target.substr(target.rfind('#') + 1);
        if (anchor.empty() || AnchorsOf(resolution).contains(anchor)) return "";
        return kNoAnchor;
      }
      case viewer::LinkType::Anchor:
      case viewer::LinkType::Ftp:
      case viewer::LinkType::Http:
      case viewer::LinkType::Https:
      case viewer::LinkType::Mail:
      case viewer::LinkType::Script:
        return "";
    }
    return "";
  }

  // The document's host path as the user would type it: relative to the start directory
  // when it lies below it.
  std::string ShownName(const CheckedDocument& document) {
    if (startHostPath_.empty()) {
      startHostPath_ = files_.HostPath(program_.shell.startDirectory, true);
    }
    std::string start = startHostPath_;
    if (!start.ends_with('/')) start += '/';
    if (document.hostPath.starts_with(start)) return document.hostPath.substr(start.size());
    return document.hostPath;
  }

  static constexpr std::string_view kNoDocument = "CK2";
  static constexpr std::string_view kDirectory = "CK3";
  static constexpr std::string_view kNoAnchor = "CK4";
  static constexpr std::uint8_t kAnyEntry =
      support::attribute::kReadOnly | support::attribute::kHidden | support::attribute::kSystem |
      support::attribute::kDirectory;

  Program& program_;
  support::FileServices& files_;
  /// Standard output whatever XB says: the screen keeps the banner and a fatal stop's text.
  support::ConsoleStream report_;
  std::vector<CheckedDocument> checked_;
  std::unordered_map<std::string, std::size_t> checkedIndex_;     ///< by host path
  std::vector<DocumentFacts> facts_;                              ///< of checked_, in its order
  std::unordered_map<std::string, DocumentFacts> furtherFacts_;   ///< by host path
  std::unordered_map<std::string, ResolvedTargets> resolutions_;  ///< by directory
  std::vector<bool> linked_;
  std::string startHostPath_;
  std::size_t linkCount_ = 0;
  std::size_t brokenCount_ = 0;
};

}  // namespace

int CheckLinks(Program& program) {
  LinkChecker checker(program);
  return checker.Run();
}

}  // namespace shell
