#include "core/library/project_draft.h"
#include "core/text/text_rules.h"

#include <gtest/gtest.h>

#include <string>

using nlohmann::json;
using namespace vesk;

namespace {

constexpr const char* nameOrBrief = "Give the project a name up to 120 characters and a brief up to 5,000 characters.";
constexpr const char* anchorType = "Anchor must be PNG, JPG, WEBP, GIF, or PDF.";
constexpr const char* oneURL = "This audit covers up to 1 URLs.";
constexpr const char* completeURL = "Use a complete http or https URL, without embedded credentials.";

ProjectDraft named(std::string name) {
  ProjectDraft draft;
  draft.name = std::move(name);
  return draft;
}

json create(const ProjectDraft& draft) { return draft.payload(ProjectDraft::Purpose::create, std::nullopt); }
json edit(const ProjectDraft& draft, const LibraryProject& original) {
  return draft.payload(ProjectDraft::Purpose::edit, original);
}

// The sentence the payload fails with, or "" when it passes.
template <class Build>
std::string failureOf(Build build) {
  try {
    build();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

LibraryProject saved() {
  LibraryProject project("p1", "Doral", "Calmer sign-up", "dashboard", "redesign");
  project.contextUrl = "https://doral.example";
  project.contextAttachment = LibraryAnchor("hero.png", "image/png", 1200, "https://files.example/hero.png");
  return project;
}

}  // namespace

TEST(ProjectPayload, NameAndBriefLimitsCountUTF16UnitsTheBriefUntrimmed) {
  EXPECT_EQ(utf16Length("a\U0001F600"), 3) << "outside the Basic Multilingual Plane a character takes two units";
  EXPECT_EQ(trimmedWhiteSpace("\u00a0 \n Doral \u2028\t"), "Doral");

  EXPECT_EQ(failureOf([] { create(named(std::string(120, 'a'))); }), "");
  EXPECT_EQ(failureOf([] { create(named(std::string(121, 'a'))); }), nameOrBrief);
  EXPECT_EQ(failureOf([] { create(named("  " + std::string(120, 'a') + "\n ")); }), "") << "counted after trimming";
  EXPECT_EQ(failureOf([] { create(named(std::string(118, 'a') + "\U0001F600")); }), "");
  EXPECT_EQ(failureOf([] { create(named(std::string(119, 'a') + "\U0001F600")); }), nameOrBrief);
  EXPECT_EQ(failureOf([] { create(named(" \n\t\u3000")); }), nameOrBrief);

  auto draft = named("Doral");
  draft.brief = std::string(5000, 'b');
  EXPECT_EQ(failureOf([&] { create(draft); }), "");
  draft.brief = std::string(5001, 'b');
  EXPECT_EQ(failureOf([&] { create(draft); }), nameOrBrief);
  draft.brief = std::string(4990, 'b') + std::string(11, ' ');
  EXPECT_EQ(failureOf([&] { create(draft); }), nameOrBrief) << "trailing spaces count before trimming";
  draft.brief = std::string(4999, 'b') + "\U0001F600";
  EXPECT_EQ(failureOf([&] { create(draft); }), nameOrBrief);
}

TEST(ProjectPayload, CreatingSendsEveryFieldTheDraftSets) {
  auto draft = named("  Doral  ");
  draft.brief = " Calmer sign-up \n";
  draft.contextURL = " https://doral.example ";
  draft.removeAnchor = true;
  EXPECT_EQ(create(draft), (json{{"name", "Doral"},
                                 {"brief", "Calmer sign-up"},
                                 {"kind", "landing"},
                                 {"intent", "redesign"},
                                 {"contextUrl", "https://doral.example"}}))
      << "no removal markers when creating";

  auto untyped = named("Doral");
  untyped.kind = "";
  untyped.intent = "";
  EXPECT_EQ(create(untyped), (json{{"name", "Doral"}, {"brief", ""}, {"intent", ""}}));
}

TEST(ProjectPayload, AnEditSendsOnlyWhatChanged) {
  const LibraryProject original = saved();
  ProjectDraft draft(original);
  EXPECT_EQ(edit(draft, original), json::object());

  draft.name = " Doral \n";
  draft.brief = "Calmer sign-up  ";
  draft.contextURL = "  https://doral.example ";
  EXPECT_EQ(edit(draft, original), json::object()) << "trimmed values equal to the saved ones are no change";

  draft.name = "Do\u0301ral";
  EXPECT_EQ(edit(draft, original), (json{{"name", "Do\u0301ral"}}));
  draft.name = "Doral";
  ProjectDraft precomposed(LibraryProject("p1", "Caf\u00e9"));
  precomposed.name = "Cafe\u0301";
  EXPECT_EQ(edit(precomposed, LibraryProject("p1", "Caf\u00e9")), json::object()) << "canonically equal names";

  draft.intent = "new";
  EXPECT_EQ(edit(draft, original), json::object()) << "the intent is never sent on an edit";

  draft.kind = "";
  EXPECT_EQ(edit(draft, original), (json{{"kind", nullptr}}));
  draft.kind = "landing";
  EXPECT_EQ(edit(draft, original), (json{{"kind", "landing"}}));

  ProjectDraft untyped(LibraryProject("p2", "Atlas"));
  EXPECT_EQ(edit(untyped, LibraryProject("p2", "Atlas")), json::object()) << "no kind before, none now";
  untyped.kind = "landing";
  EXPECT_EQ(edit(untyped, LibraryProject("p2", "Atlas")), (json{{"kind", "landing"}}));
}

TEST(ProjectPayload, ReferenceURLIsValidatedOnlyWhenItChanged) {
  LibraryProject original = saved();
  ProjectDraft draft(original);
  draft.contextURL = "";
  EXPECT_EQ(edit(draft, original), (json{{"removeContextUrl", true}}));
  auto created = named("Doral");
  EXPECT_FALSE(create(created).contains("removeContextUrl"));

  draft.contextURL = "https://a.example https://b.example";
  EXPECT_EQ(failureOf([&] { edit(draft, original); }), oneURL);
  draft.contextURL = "ftp://a.example";
  EXPECT_EQ(failureOf([&] { edit(draft, original); }), completeURL);
  draft.contextURL = "https://user:secret@a.example";
  EXPECT_EQ(failureOf([&] { edit(draft, original); }), completeURL);

  // A saved URL the rules would refuse today is not checked again while it stays.
  original.contextUrl = "not a url";
  ProjectDraft unchanged(original);
  unchanged.name = "Doral 2";
  EXPECT_EQ(edit(unchanged, original), (json{{"name", "Doral 2"}}));
}

TEST(ProjectPayload, AnchorChangesAndTheOrderOfChecks) {
  const LibraryProject original = saved();
  ProjectDraft draft(original);
  draft.removeAnchor = true;
  EXPECT_EQ(edit(draft, original), (json{{"removeAnchor", true}}));

  draft.replacement = AuditAttachment("brief.pdf", "application/pdf", "JVBERg==");
  EXPECT_EQ(edit(draft, original),
            (json{{"contextAttachment",
                   {{"filename", "brief.pdf"}, {"mediaType", "application/pdf"}, {"data", "JVBERg=="}}}}))
      << "a replacement beside a removal sends only the replacement";

  draft.replacement->mediaType = "image/x-anything";
  EXPECT_TRUE(edit(draft, original).contains("contextAttachment")) << "any image type passes this check";

  draft.removeAnchor = false;
  draft.replacement->mediaType = "text/plain";
  EXPECT_EQ(failureOf([&] { edit(draft, original); }), anchorType) << "checked even when nothing else changed";
  EXPECT_EQ(failureOf([&] {
              auto created = named("Doral");
              created.replacement = AuditAttachment("notes.txt", "text/plain", "aGk=");
              create(created);
            }),
            anchorType);

  draft.contextURL = "https://a.example https://b.example";
  EXPECT_EQ(failureOf([&] { edit(draft, original); }), oneURL) << "the URL error comes before the anchor error";
  draft.name = "";
  EXPECT_EQ(failureOf([&] { edit(draft, original); }), nameOrBrief) << "and the name before both";
}
