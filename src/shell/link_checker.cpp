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
  std::string target;  ///< as the link line holds it: upper case, unquoted
  int line = 0;        ///< of the source document
};

/// What the formatter made of one document: its links in the order met, and its anchors.
struct DocumentFacts {
  std::vector<CheckedLink> links;
  std::unordered_set<std::string> anchors;
};

// The anchors of the formatted text, by the names the viewer would give them.
class AnchorSink : public formatter::FormattedTextSink {
 public:
  AnchorSink(std::unordered_set<std::string>& anchors, char separator)
      : anchors_(anchors), separator_(separator) {}
  void WriteLine(std::string_view line) override {
    if (!formatter::LooksLikeAnchorLine(line)) return;
    std::string_view name = line.substr(formatter::kAnchorPrefix.size());
    name.remove_suffix(formatter::kMarkerEnd.size());
    while (!name.empty() && support::IsDigit(name.back())) name.remove_suffix(1);
    if (!name.empty() && name.back() == separator_) name.remove_suffix(1);
    anchors_.emplace(name);
  }

 private:
  std::unordered_set<std::string>& anchors_;
  char separator_;
};

class CheckerHost : public formatter::FormatterHost {
 public:
  CheckerHost(const LineCountingInput& input, std::vector<CheckedLink>& links)
      : input_(input), links_(links) {}
  void ReportProgress(std::string_view) override {}
  void ClearConsoleLine() override {}
  void ShowPageProgress(int) override {}
  void LinkMet(std::string_view target, int, std::uint64_t sourceOffset) override {
    links_.push_back({std::string(target), input_.LineOf(sourceOffset)});
  }

 private:
  const LineCountingInput& input_;
  std::vector<CheckedLink>& links_;
};

/// A document as the checker knows it: where it lies and what the viewer calls it.
struct CheckedDocument {
  std::string directory;
  std::string fileName;
  std::string linkName;
  bool adobeConversion = false;
  std::string hostPath;  ///< tells two names of one file apart from two files
};

enum class TargetState : std::uint8_t { Document, Missing, Directory };

struct Resolution {
  TargetState state = TargetState::Missing;
  CheckedDocument document;
};

class LinkChecker {
 public:
  explicit LinkChecker(Program& program) : program_(program), files_(program.files) {}

  int Run() {
    // The table of contents is the program's own: its links are not the documents'.
    program_.settings.generateToc = false;
    program_.consoleStream.OpenOnStandardOutput();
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
    std::vector<std::vector<std::string>> findings(checked_.size());
    for (std::size_t i = 0; i < checked_.size(); ++i) CheckDocument(i, findings[i]);

    const bool several = checked_.size() > 1;
    for (std::size_t i = 0; i < checked_.size(); ++i) {
      for (const std::string& finding : findings[i]) Print(finding);
      if (several && !linked_[i]) {
        Print(ShownName(checked_[i]) + ": " + program_.GetMessage("CK5"));
      }
    }
    Print(program_.GetMessage("CK6", std::to_string(checked_.size()), std::to_string(linkCount_),
                              std::to_string(brokenCount_)));
    files_.ChangeDirectory(program_.shell.startDirectory);
    return brokenCount_ == 0 ? 0 : kBrokenLinksExitCode;
  }

 private:
  std::string Fetch(store::StoreHandle handle) { return program_.store.FetchString(handle); }

  std::string HostPathOf(const std::string& directory, const std::string& fileName) {
    return files_.HostPath(directory + "\\" + fileName);
  }

  void Print(std::string_view line) { program_.consoleStream.WriteLine(line); }

  // The formatter's run of the viewer, into nothing but the checker's notes.
  void Format(const CheckedDocument& document, DocumentFacts& facts) {
    collections::ChangeToDirectory(files_, document.directory);
    formatter::FileDocumentInput fileInput(files_);
    LineCountingInput input(fileInput);
    CheckerHost host(input, facts.links);
    AnchorSink sink(facts.anchors, program_.utilities.dateSeparator);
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
                                        {.viewerMode = true, .tableDiagnostics = false}};
    bool conversion = document.adobeConversion;
    formatter::FormatDocument(context, document.fileName, 0, conversion);
  }

  // Where a target leads from the directory, as the viewer would open it.
  const Resolution& Resolve(const std::string& directory, std::string_view target) {
    std::string key = directory;
    key += '\n';
    key += target.substr(0, target.find('#'));
    if (const auto known = resolutions_.find(key); known != resolutions_.end()) {
      return known->second;
    }
    Resolution resolution;
    // A directory reference falls back on the current directory, which the viewer's is.
    collections::ChangeToDirectory(files_, directory);
    if (const std::optional<collections::ResolvedName> name =
            collections::ResolveDocumentName(files_, target, directory)) {
      const std::string path = name->directory + "\\" + name->fileName;
      files_.FindFirst(path, kAnyEntry);
      const bool isDirectory =
          files_.Found().found && (files_.Found().attributes & support::attribute::kDirectory) != 0;
      resolution.state = isDirectory ? TargetState::Directory : TargetState::Document;
      resolution.document = {name->directory, name->fileName, std::string(target),
                             program_.settings.adobeConversion == config::AdobeMode::On,
                             HostPathOf(name->directory, name->fileName)};
    }
    return resolutions_.emplace(std::move(key), std::move(resolution)).first->second;
  }

  // The anchors of a document reached by a link: a checked one's, or those of a further one,
  // formatted once for them.
  const std::unordered_set<std::string>& AnchorsOf(const CheckedDocument& document) {
    if (const auto checked = checkedIndex_.find(document.hostPath);
        checked != checkedIndex_.end()) {
      return facts_[checked->second].anchors;
    }
    auto [further, made] = furtherFacts_.try_emplace(document.hostPath);
    if (made) Format(document, further->second);
    return further->second.anchors;
  }

  void CheckDocument(std::size_t index, std::vector<std::string>& findings) {
    const CheckedDocument& document = checked_[index];
    for (const CheckedLink& link : facts_[index].links) {
      ++linkCount_;
      std::string target = link.target;
      const std::string_view reason = BrokenReason(index, target);
      if (reason.empty()) continue;
      ++brokenCount_;
      findings.push_back(ShownName(document) + ":" + std::to_string(link.line) + ": " +
                         program_.GetMessage("CK1", "", link.target, program_.GetMessage(reason)));
    }
  }

  // The message of what is wrong with the link, or nothing.
  std::string_view BrokenReason(std::size_t index, std::string& target) {
    const CheckedDocument& document = checked_[index];
    const viewer::LinkType type = viewer::ClassifyLink(target, document.linkName);
    switch (type) {
      case viewer::LinkType::SameDocumentAnchor:
        return facts_[index].anchors.contains(target) ? "" : kNoAnchor;
      case viewer::LinkType::OtherDocument:
      case viewer::LinkType::OtherDocumentAnchor:
      case viewer::LinkType::OtherFile: {
        const Resolution& resolution = Resolve(document.directory, target);
        if (resolution.state == TargetState::Missing) return kNoDocument;
        if (resolution.state == TargetState::Directory) return kDirectory;
        const CheckedDocument& reached = resolution.document;
        if (const auto checked = checkedIndex_.find(reached.hostPath);
            checked != checkedIndex_.end() && checked->second != index) {
          linked_[checked->second] = true;
        }
        if (type != viewer::LinkType::OtherDocumentAnchor) return "";
        // An empty name after "#" asks the viewer for no anchor.
        const std::string anchor = target.substr(target.rfind('#') + 1);
        if (anchor.empty() || AnchorsOf(reached).contains(anchor)) return "";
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

  // The document's path as the user would type it: relative to the start directory when it
  // lies below it.
  std::string ShownName(const CheckedDocument& document) {
    if (startHostPath_.empty()) startHostPath_ = files_.HostPath(program_.shell.startDirectory);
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
  std::vector<CheckedDocument> checked_;
  std::unordered_map<std::string, std::size_t> checkedIndex_;    ///< by host path
  std::vector<DocumentFacts> facts_;                             ///< of checked_, in its order
  std::unordered_map<std::string, DocumentFacts> furtherFacts_;  ///< by host path
  std::unordered_map<std::string, Resolution> resolutions_;      ///< by directory and target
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
