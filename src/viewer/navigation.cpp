#include "viewer/navigation.h"

#include "support/text_utils.h"
#include "viewer/dialogs.h"
#include "viewer/page_loader.h"
#include "viewer/screen.h"
#include "viewer/selection.h"
#include "viewer/view.h"

namespace viewer {

namespace {

constexpr std::string_view kHttp = "HTTP://";
constexpr std::string_view kHttps = "HTTPS://";

/// The page a level was on, to come back to after a walk through the document's pages.
struct PagePlace {
  bool valid = false;
  store::StoreHandle handle;
  LinkIndex selected = kNoLink;
  config::Layout layout;
};

PagePlace Remember(const collections::DocumentRecord& document) {
  if (!HasCurrentPage(document)) return {};
  return {true, document.currentPageHandle, CurrentPage(document).selected, document.layout};
}

// The record is fetched again rather than kept, because reading further pages may have
// chained it on or taken its unplaced links; only the selection is put back, since a nested
// level on the same page selects its anchor there. A nested level that laid the document out
// again leaves the place to the level's own search for its text.
void Restore(ViewerContext& context, collections::DocumentRecord& document,
             const PagePlace& place) {
  if (place.valid && place.layout == document.layout) {
    MakePageCurrent(context, document, place.handle, place.selected);
  }
}

/// The first placed record of the kind and target on the current page, or none.
LinkIndex FindOnPage(ViewerContext& context, const PageRecord& page, LinkKind kind,
                     std::string_view target) {
  const LinkTable& links = context.globals.links;
  for (LinkIndex i = page.links; i != kNoLink; i = links.At(i).nextLink) {
    const LinkRecord& record = links.At(i);
    if (record.linkKind == kind && record.markerColumn > 0 &&
        context.store.FetchString(record.targetText) == target) {
      return i;
    }
  }
  return kNoLink;
}

std::string DirectoryOf(ViewerContext& context, const collections::DocumentRecord& document) {
  return context.store.FetchString(document.directory);
}

collections::DocumentRecord* Open(ViewerContext& context, const collections::DocumentRecord& base,
                                  std::string_view target) {
  return collections::OpenDocument(context.documents, context.documentServices, target,
                                   DirectoryOf(context, base));
}

void FollowAnchor(ViewerContext& context, ViewerState& state, std::string_view target) {
  if (!ShowAnchor(context, state, target)) ShowMessage(context, "S90");
}

// Another document; an anchor after "#" is looked for by the level that shows it.
void FollowDocument(ViewerContext& context, ViewerState& state, const std::string& target,
                    bool withAnchor) {
  CloseCache(state);
  collections::DocumentRecord* found = Open(context, *state.viewedDocument, target);
  if (found == nullptr) {
    ShowMessage(context, "S94", target);
    return;
  }
  if (withAnchor) context.globals.pendingAnchor = target.substr(target.rfind('#') + 1);
  View(context, found);
}

// A web address: a local copy of the page, when there is one, joins the document list only.
void FollowWebLink(ViewerContext& context, ViewerState& state, const std::string& target) {
  CloseCache(state);
  std::string path;
  // A target kept as written (LINK_CASE=KEEP) may spell its scheme in any case.
  std::string web = target;
  if (context.settings.linkCase == config::LinkCase::Keep) {
    const std::size_t schemeEnd = web.find("://");
    if (schemeEnd != std::string::npos) {
      web.replace(0, schemeEnd, support::UpperCase(web.substr(0, schemeEnd)));
    }
  }
  if (!WebLinkPath(web, path)) {
    ShowMessage(context, "S93", "");
    return;
  }
  if (Open(context, *state.viewedDocument, path) == nullptr) ShowMessage(context, "S94", path);
}

void ShowNeighbour(ViewerContext& context, ViewerState& state,
                   collections::DocumentRecord* neighbour) {
  if (neighbour == nullptr) {
    Refuse(context);
    return;
  }
  CloseCache(state);
  // A document not yet formatted is read by its name alone, so its directory must be current.
  context.files.ChangeDirectory(DirectoryOf(context, *neighbour));
  View(context, neighbour);
}

}  // namespace

bool ShowAnchor(ViewerContext& context, ViewerState& state, std::string_view target) {
  collections::DocumentRecord& document = *state.viewedDocument;
  const PagePlace place = Remember(document);
  // Anchor names are upper case in the cache file; a target kept as written (LINK_CASE)
  // finds them all the same.
  const std::string name = support::UpperCase(target);
  for (int n = 1; LoadPage(context, state, n); ++n) {
    const LinkIndex anchor = FindOnPage(context, CurrentPage(document), LinkKind::Anchor, name);
    if (anchor != kNoLink) {
      CloseCache(state);
      View(context, &document, document.currentPageHandle, anchor);
      Restore(context, document, place);
      return true;
    }
  }
  Restore(context, document, place);
  return false;
}

bool WebLinkPath(std::string_view target, std::string& path) {
  if (target.starts_with(kHttp)) {
    target.remove_prefix(kHttp.size());
  } else if (target.starts_with(kHttps)) {
    target.remove_prefix(kHttps.size());
  } else {
    return false;
  }
  if (const std::size_t slash = target.find('/'); slash != std::string_view::npos) {
    target.remove_prefix(slash + 1);
  }
  path = std::string(target);
  return true;
}

void FollowLink(ViewerContext& context, ViewerState& state) {
  state.cursorMode = false;
  ViewerGlobals& globals = context.globals;
  std::string target;
  LinkType type = LinkType::SameDocumentAnchor;
  if (!globals.pendingAnchor.empty()) {
    target = globals.pendingAnchor.str();
    globals.pendingAnchor.clear();
  } else {
    const LinkRecord* selected = SelectedLink(context, *state.viewedDocument);
    if (selected == nullptr) {
      Refuse(context);
      return;
    }
    target = context.store.FetchString(selected->targetText);
    type = selected->linkType;
  }
  switch (type) {
    case LinkType::SameDocumentAnchor:
      FollowAnchor(context, state, target);
      break;
    case LinkType::OtherDocument:
      FollowDocument(context, state, target, false);
      break;
    case LinkType::OtherDocumentAnchor:
      FollowDocument(context, state, target, true);
      break;
    case LinkType::OtherFile:
      ShowMessage(context, "S91");
      break;
    case LinkType::Ftp:
      ShowMessage(context, "S92");
      break;
    case LinkType::Http:
    case LinkType::Https:
      FollowWebLink(context, state, target);
      break;
    case LinkType::Mail:
    case LinkType::Script:
    case LinkType::Anchor:
      break;
  }
}

void JumpToSameTarget(ViewerContext& context, ViewerState& state) {
  state.cursorMode = false;
  collections::DocumentRecord& document = *state.viewedDocument;
  const LinkRecord* selected = SelectedLink(context, document);
  if (selected == nullptr) {
    Refuse(context);
    return;
  }
  const std::string target = context.store.FetchString(selected->targetText);
  const PagePlace place = Remember(document);
  for (int n = 1; LoadPage(context, state, n); ++n) {
    if (n == state.pageNo) continue;
    PageRecord page = CurrentPage(document);
    const LinkIndex link = FindOnPage(context, page, LinkKind::Link, target);
    if (link != kNoLink) {
      page.selected = link;
      PutCurrentPage(document, page);
      state.pageNo = n;
      state.selectMode = SelectMode::Keep;
      return;
    }
  }
  Restore(context, document, place);
  ShowMessage(context, "S98");
  Refuse(context);
}

void OpenByName(ViewerContext& context, ViewerState& state) {
  const std::string directory = DirectoryOf(context, *state.viewedDocument);
  DialogContext dialogs = context.Dialogs();
  const std::string answer = Prompt(dialogs, "S82", directory.empty() ? "" : directory + "\\");
  if (answer.empty()) return;
  CloseCache(state);
  collections::DocumentRecord* found = Open(context, *state.viewedDocument, answer);
  if (found == nullptr) {
    ShowMessage(context, "S94", answer);
    return;
  }
  View(context, found);
}

void PreviousDocument(ViewerContext& context, ViewerState& state) {
  collections::DocumentRecord& document = *state.viewedDocument;
  ShowNeighbour(
      context, state,
      context.documents.Head() == &document ? nullptr : context.documents.Previous(document));
}

void NextDocument(ViewerContext& context, ViewerState& state) {
  ShowNeighbour(context, state, state.viewedDocument->next);
}

}  // namespace viewer
