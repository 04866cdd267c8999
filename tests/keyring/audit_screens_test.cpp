// The models of the discovery, review and progress screens and of the live progress
// panel over a real workspace and the fake service: their texts and enabled states,
// the continue request their buttons send, the lenses the watcher reads, the clocks and
// the tick that ends with the panel.
#include "core/shell/discovery_presentation.h"
#include "core/shell/live_progress_presentation.h"
#include "core/shell/progress_presentation.h"
#include "core/shell/review_presentation.h"
#include "support/scoped_language.h"
#include "support/workspace_harness.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <ctime>

using namespace std::chrono_literals;
using namespace vesk;
using namespace vesk::testing;

namespace {

void nextTurn() {
  for (int i = 0; i < 100 && g_main_context_pending(nullptr); ++i) g_main_context_iteration(nullptr, FALSE);
}

std::string runsPath(const std::string& rest = "") { return desktop("runs/r1" + rest); }

// A signed-in workspace whose run "r1" waits in discovery with two questions.
std::shared_ptr<Workspace> inDiscovery(WorkspaceHarness& h, const std::string& mode, bool fixture = false,
                                       std::int64_t balance = 3) {
  auto workspace = h.signedIn(fixture, accountJson(balance));
  workspace->current = savedRun("r1", "discovery", mode, fixture);
  workspace->questions = {DiscoveryQuestion("Who uses it?", {"X", "Y", "Z", "Y"}), DiscoveryQuestion("Goal?", {"G"})};
  workspace->screen = Screen::discovery;
  return workspace;
}

nlohmann::json expectedAnswers() {
  return nlohmann::json::parse(
      R"({"answers":[{"question":"Who uses it?","answer":["X","Y"]},{"question":"Goal?","answer":["G"]}]})");
}

// A clock the test moves by hand, on a whole second so start times written to the
// second are exact.
struct ManualClock {
  std::chrono::system_clock::time_point now =
      std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
};

}  // namespace

TEST(DiscoveryPresentation, StatesPillsAndTheLimitOfTwo) {
  WorkspaceHarness h;
  auto workspace = Workspace::create(h.environment(), Workspace::SavedSession::ignore);
  DiscoveryPresentation model(workspace);
  using Phase = DiscoveryPresentation::Phase;
  EXPECT_EQ(model.state().phase, Phase::unavailable);
  EXPECT_EQ(model.state().waitingText, "Questions are not available yet. Check the saved audit before starting again.");
  EXPECT_FALSE(model.state().runEnabled);
  workspace->busy = true;
  nextTurn();
  EXPECT_EQ(model.state().phase, Phase::waiting);
  EXPECT_EQ(model.state().waitingText, "Thinking about what to ask\u2026");
  EXPECT_TRUE(model.state().busy);
  workspace->busy = false;

  workspace->current = savedRun("r1", "discovery", "quick");
  workspace->questions = {DiscoveryQuestion("Who uses it?", {"X", "Y", "Z", "Y"}), DiscoveryQuestion("Goal?", {"G"})};
  nextTurn();
  ASSERT_EQ(model.state().phase, Phase::answering);
  EXPECT_TRUE(model.state().waitingText.empty());
  const auto& first = model.state().groups.at(0);
  ASSERT_EQ(first.pills.size(), 3u) << "a repeated option shows once";
  EXPECT_EQ(first.pills[2].option, "Z");
  EXPECT_EQ(model.state().runTitle, "Run quick read");
  EXPECT_EQ(model.state().runRole, VeskButtonRole::accent);
  EXPECT_EQ(model.state().backTitle, "Return to workspace");

  model.choose(0, "X");
  model.choose(0, "Y");
  nextTurn();
  auto pills = model.state().groups[0].pills;
  EXPECT_TRUE(pills[0].selected && pills[1].selected);
  EXPECT_TRUE(pills[2].dimmed && pills[2].disabled);
  EXPECT_TRUE(model.state().groups[0].showsNote);
  EXPECT_FALSE(model.state().groups[1].showsNote) << "another question is not affected";
  EXPECT_FALSE(model.state().groups[1].pills[0].disabled);
  EXPECT_FALSE(model.state().runEnabled) << "the second question is unanswered";
  model.choose(0, "Z");
  nextTurn();
  EXPECT_EQ(workspace->selectedAnswers(0), (std::vector<std::string>{"X", "Y"})) << "a third is refused";
  model.choose(0, "X");
  nextTurn();
  pills = model.state().groups[0].pills;
  EXPECT_FALSE(pills[0].selected);
  EXPECT_FALSE(pills[2].dimmed || pills[2].disabled) << "un-choosing one enables the rest again";
  EXPECT_FALSE(model.state().groups[0].showsNote);
  model.choose(9, "X");  // outside the questions: nothing
  model.choose(1, "G");
  nextTurn();
  EXPECT_TRUE(model.state().runEnabled);
  workspace->busy = true;
  nextTurn();
  EXPECT_FALSE(model.state().runEnabled);
  for (const auto& pill : model.state().groups[0].pills) EXPECT_TRUE(pill.disabled) << "busy disables every pill";
}

TEST(DiscoveryPresentation, QuickReadSendsTheAnswersAndTheFullAuditOpensAClearedReview) {
  WorkspaceHarness h;
  auto workspace = inDiscovery(h, "quick");
  h.service.reply("POST", runsPath("/continue"), Reply::json("{}"));
  h.service.reply("GET", runsPath(), Reply::json(runJson("r1", "running").dump()));
  DiscoveryPresentation model(workspace);
  model.run();
  EXPECT_EQ(*workspace->screen, Screen::discovery) << "unanswered: the disabled button does nothing";
  for (const auto* option : {"X", "Y"}) model.choose(0, option);
  model.choose(1, "G");
  model.run();
  EXPECT_EQ(*workspace->screen, Screen::progress);
  ASSERT_TRUE(runUntil([&] { return !h.service.requestsTo("POST", runsPath("/continue")).empty(); }));
  EXPECT_EQ(nlohmann::json::parse(h.service.requestsTo("POST", runsPath("/continue"))[0].body), expectedAnswers());
  workspace->pauseWatching();

  WorkspaceHarness h2;
  auto full = inDiscovery(h2, "full");
  DiscoveryPresentation fullModel(full);
  EXPECT_EQ(fullModel.state().runTitle, "Audit & start");
  EXPECT_EQ(fullModel.state().runRole, VeskButtonRole::primary);
  fullModel.choose(0, "X");
  fullModel.choose(1, "G");
  full->confirmed = true;
  fullModel.run();
  EXPECT_EQ(*full->screen, Screen::review);
  EXPECT_FALSE(*full->confirmed) << "the review always opens unconfirmed";
  runFor(50ms);
  EXPECT_TRUE(h2.service.requestsTo("POST", runsPath("/continue")).empty()) << "Audit & start starts nothing";
}

TEST(DiscoveryPresentation, BackLeadsToTheSourcesInThePreviewAndToANewAuditLive) {
  WorkspaceHarness h;
  auto preview = inDiscovery(h, "quick", true);
  preview->urls = std::string("https://example.com");
  DiscoveryPresentation model(preview);
  EXPECT_EQ(model.state().backTitle, "Back to sources");
  model.back();
  EXPECT_EQ(*preview->screen, Screen::input);
  EXPECT_EQ(*preview->urls, "https://example.com") << "the composer keeps its sources";

  WorkspaceHarness h2;
  auto live = inDiscovery(h2, "quick");
  live->urls = std::string("https://example.com");
  DiscoveryPresentation liveModel(live);
  liveModel.back();
  EXPECT_EQ(*live->screen, Screen::input);
  EXPECT_TRUE(live->urls->empty()) << "a new audit";
  EXPECT_FALSE(live->current->has_value());
}

TEST(ReviewPresentation, TheRunButtonNeedsTheTickAndLiveABalance) {
  WorkspaceHarness h;
  auto workspace = inDiscovery(h, "full", false, 0);
  workspace->screen = Screen::review;
  workspace->projectName = std::string("Doral");
  workspace->urls = std::string("https://a.example  https://b.example\n\n https://c.example \n");
  ReviewPresentation model(workspace);
  EXPECT_EQ(model.state().sourcesLine, "3 URLs \u00B7 0 files");
  // The run carries the brief's addresses too, the field's first, each once.
  workspace->urls = std::string("");
  workspace->brief = std::string("Check https://shop.example/pricing against shop.example.org today.");
  nextTurn();
  EXPECT_EQ(model.state().sourcesLine, "2 URLs \u00B7 0 files");
  workspace->urls = std::string("https://shop.example/pricing https://a.example");
  nextTurn();
  EXPECT_EQ(model.state().sourcesLine, "3 URLs \u00B7 0 files");
  workspace->brief = std::string("Also http://user:secret@private.example/");  // refused: the field's count stands
  nextTurn();
  EXPECT_EQ(model.state().sourcesLine, "2 URLs \u00B7 0 files");
  EXPECT_EQ(model.state().runTitle, "Run full audit");
  EXPECT_EQ(model.state().confirmationLabel, "Use 1 run from this account\u2019s existing allowance.");
  EXPECT_FALSE(model.state().runEnabled);
  model.setConfirmed(true);
  nextTurn();
  EXPECT_TRUE(model.state().confirmed);
  EXPECT_FALSE(model.state().runEnabled) << "no full audit left";
  workspace->account = std::nullopt;
  nextTurn();
  EXPECT_FALSE(model.state().runEnabled) << "no account record";

  WorkspaceHarness h2;
  auto preview = inDiscovery(h2, "full", true, 0);
  ReviewPresentation previewModel(preview);
  EXPECT_EQ(previewModel.state().runTitle, "Run sample audit");
  EXPECT_EQ(previewModel.state().confirmationLabel, "I understand this is a fictional sample report.");
  EXPECT_FALSE(previewModel.state().runEnabled);
  previewModel.setConfirmed(true);
  nextTurn();
  EXPECT_TRUE(previewModel.state().runEnabled) << "the preview ignores the balance";
  previewModel.back();
  EXPECT_EQ(*preview->screen, Screen::discovery);
  EXPECT_TRUE(*preview->confirmed) << "the confirmation stays";
}

TEST(ReviewPresentation, RunFullAuditSendsTheContinueRequestWithTheAnswers) {
  WorkspaceHarness h;
  auto workspace = inDiscovery(h, "full", false, 1);
  h.service.reply("POST", runsPath("/continue"), Reply::json("{}"));
  h.service.reply("GET", runsPath(), Reply::json(runJson("r1", "running", "full").dump()));
  h.service.reply("GET", runsPath("/lenses"), Reply::json(R"({"phase":"seating","total":0,"done":0,"lenses":[]})"));
  for (const auto* option : {"X", "Y"}) workspace->select(option, "Who uses it?", 0);
  workspace->select("G", "Goal?", 1);
  workspace->screen = Screen::review;
  ReviewPresentation model(workspace);
  model.run();
  EXPECT_EQ(*workspace->screen, Screen::review) << "unticked: nothing";
  model.setConfirmed(true);
  model.run();
  EXPECT_EQ(*workspace->screen, Screen::progress);
  ASSERT_TRUE(runUntil([&] { return !h.service.requestsTo("POST", runsPath("/continue")).empty(); }));
  EXPECT_EQ(nlohmann::json::parse(h.service.requestsTo("POST", runsPath("/continue"))[0].body), expectedAnswers());
  workspace->pauseWatching();
}

TEST(ProgressPresentation, PreviewAndLiveButtonsParagraphsAndRetry) {
  WorkspaceHarness h;
  auto preview = inDiscovery(h, "quick", true);
  preview->select("X", "Who uses it?", 0);
  preview->select("G", "Goal?", 1);
  preview->runQuickRead();
  ASSERT_TRUE(*preview->busy);
  ProgressPresentation model(preview);
  auto state = model.state();
  EXPECT_EQ(state.eyebrow, std::optional<std::string>("SAMPLE QUICK READ"));
  {
    const ScopedLanguage turkish("tr", "tr_TR.UTF-8");
    EXPECT_EQ(ProgressPresentation(preview).state().eyebrow, std::optional<std::string>("SAMPLE QUICK READ"))
        << "the same capitals in every language";
  }
  EXPECT_EQ(state.paragraph,
            "A simulated quick read of the fictional Doral product. No pages are being fetched, no model is running, "
            "and no credits are spent.");
  ASSERT_EQ(state.stages.size(), 2u);
  EXPECT_TRUE(state.stages[0].spinner);
  EXPECT_EQ(state.stageNote, "A brief audit");
  EXPECT_EQ(state.leaveTitle, "Cancel sample");
  EXPECT_EQ(state.connectionToggleTitle, std::optional<std::string>("Simulate connection loss"));
  EXPECT_FALSE(state.showsCheckStatus);
  model.toggleConnection();
  nextTurn();
  EXPECT_EQ(model.state().connectionToggleTitle, std::optional<std::string>("Reconnect sample"));
  EXPECT_FALSE(model.state().stages[0].spinner);
  model.toggleConnection();
  nextTurn();
  EXPECT_TRUE(model.state().stages[0].spinner);
  model.leave();
  EXPECT_EQ(*preview->screen, Screen::input);
  EXPECT_EQ(preview->reports->front().status, "cancelled");
  nextTurn();
  EXPECT_FALSE(model.state().connectionToggleTitle) << "no longer busy";

  WorkspaceHarness h2;
  auto live = inDiscovery(h2, "full");
  live->current = savedRun("r1", "running", "full");
  live->screen = Screen::progress;
  ProgressPresentation liveModel(live);
  EXPECT_FALSE(liveModel.state().eyebrow);
  EXPECT_TRUE(liveModel.state().stages.empty());
  EXPECT_EQ(liveModel.state().leaveTitle, "Return to workspace");
  EXPECT_TRUE(liveModel.state().showsCheckStatus);
  EXPECT_FALSE(liveModel.state().showsRetry);
  EXPECT_EQ(liveModel.state().paragraph,
            "The audit runs on Vesk\u2019s servers. Closing this window or losing your connection does not cancel it "
            "or request another audit.");
  liveModel.toggleConnection();
  EXPECT_FALSE(*live->connectionLost) << "a live run's connection is the watcher's";
  live->quickRetryable = true;
  nextTurn();
  EXPECT_FALSE(liveModel.state().showsRetry) << "retryable but unanswered";
  live->select("X", "Who uses it?", 0);
  live->select("G", "Goal?", 1);
  nextTurn();
  EXPECT_TRUE(liveModel.state().showsRetry);
  EXPECT_TRUE(liveModel.state().retryEnabled);
  live->busy = true;
  nextTurn();
  EXPECT_FALSE(liveModel.state().retryEnabled);

  h2.service.reply("GET", runsPath(), Reply::json(runJson("r1", "running", "full").dump()));
  liveModel.checkStatus();
  ASSERT_TRUE(runUntil([&] { return !h2.service.requestsTo("GET", runsPath()).empty(); }));
  live->busy = false;
  liveModel.leave();
  EXPECT_EQ(*live->screen, Screen::input);
}

TEST(LiveProgressPresentation, LensesFromTheServiceAndTheEmptyList) {
  vesk::async::ScopedTimeScale fast(0.04);
  WorkspaceHarness h;
  auto workspace = inDiscovery(h, "full");
  for (const auto* option : {"X", "Y"}) workspace->select(option, "Who uses it?", 0);
  workspace->select("G", "Goal?", 1);
  h.service.reply("POST", runsPath("/continue"), Reply::json("{}"));
  h.service.reply("GET", runsPath(), Reply::json(runJson("r1", "running", "full").dump()));
  h.service.replies("GET", runsPath("/lenses"),
                    {Reply::json(R"({"phase":"reading","total":3,"done":1,"lenses":[
                        {"id":"a","name":"Visual","status":"complete"},
                        {"id":"b","name":"Copy","status":"running"},
                        {"id":"c","name":"Flow","status":"failed"}]})"),
                     Reply::json(R"({"phase":"reading","total":0,"done":0,"lenses":[]})")});
  workspace->confirmed = true;
  workspace->start();
  LiveProgressPresentation model(workspace);
  EXPECT_FALSE(model.state().quickRead);
  EXPECT_EQ(model.state().fullAudit.headline, "Understanding your goals") << "no snapshot yet";
  ASSERT_TRUE(runUntil([&] { return model.state().fullAudit.lenses.size() == 3; }));
  const auto& lenses = model.state().fullAudit.lenses;
  EXPECT_EQ(lenses[0].dot, LensPill::Dot::complete);
  EXPECT_EQ(lenses[1].dot, LensPill::Dot::pending);
  EXPECT_EQ(lenses[2].text, "Flow (skipped)");
  EXPECT_EQ(lenses[2].dot, LensPill::Dot::skipped);
  EXPECT_EQ(model.state().fullAudit.headline, "Auditing your pages and screens");
  ASSERT_TRUE(runUntil([&] { return model.state().fullAudit.lenses.empty(); }));
  EXPECT_EQ(model.state().fullAudit.headline, "Reading your page");
  workspace->pauseWatching();
}

TEST(LiveProgressPresentation, ClocksCreepRunChangesAndTheTick) {
  WorkspaceHarness h;
  auto workspace = Workspace::create(h.environment(), Workspace::SavedSession::ignore);
  workspace->current = savedRun("r1", "running", "full");
  ManualClock clock;
  std::vector<int> draws;
  auto model = std::make_unique<LiveProgressPresentation>(
      workspace,
      [&](int, int) {
        draws.push_back(3);
        return 3;
      },
      [&] { return clock.now; });
  EXPECT_TRUE(model->ticking()) << "a full audit ticks";
  EXPECT_EQ(model->state().fullAudit.percent, 0);
  EXPECT_EQ(model->state().fullAudit.percentReading, "0 percent estimated progress");
  EXPECT_EQ(model->state().fullAudit.subtitle, "About 8\u201314 min remaining");

  // Without a start from the service the clock counts from the opening: five minutes on
  // the estimate is 45, and the number climbs by one step.
  clock.now += std::chrono::minutes(5);
  model->tick();
  EXPECT_EQ(model->state().fullAudit.percent, 3);
  model->tick();
  EXPECT_EQ(model->state().fullAudit.percent, 3) << "the same estimate moves nothing";

  // A snapshot that says when the audit started: a run under way five minutes shows 45
  // at once, after a run change set the number back to 0.
  workspace->current = savedRun("r2", "running", "full");
  AuditProgressSnapshot snapshot;
  snapshot.phase = "reading";
  snapshot.total = 8;
  const auto started = std::chrono::system_clock::to_time_t(clock.now - std::chrono::minutes(5));
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&started));
  snapshot.auditStartedAt = std::string(text);
  workspace->liveProgress = snapshot;
  nextTurn();
  EXPECT_EQ(model->state().fullAudit.percent, 45);
  EXPECT_EQ(model->state().fullAudit.percentReading, "45 percent estimated progress");

  // Writing: the phase clock restarts with the change, so three minutes remain at least.
  snapshot.phase = "writing";
  workspace->liveProgress = snapshot;
  nextTurn();
  EXPECT_EQ(model->state().fullAudit.headline, "Checking evidence and assembling your report");
  clock.now += std::chrono::minutes(6);  // 11 minutes in, 6 into writing
  model->tick();
  EXPECT_EQ(model->state().fullAudit.subtitle, "About a minute remaining");

  workspace->connectionLost = true;
  nextTurn();
  EXPECT_EQ(model->state().fullAudit.headline, "Checking your saved audit status");
  EXPECT_TRUE(model->state().fullAudit.spinner);
  workspace->connectionLost = false;
  snapshot.phase = "done";
  workspace->liveProgress = snapshot;
  nextTurn();
  EXPECT_EQ(model->state().fullAudit.percent, 100);
  EXPECT_FALSE(model->state().fullAudit.spinner);
  EXPECT_EQ(model->state().fullAudit.subtitle, "Opening your saved report\u2026");

  auto failed = savedRun("r2", "failed", "full");
  workspace->current = failed;
  nextTurn();
  EXPECT_EQ(model->state().fullAudit.headline, "This audit could not finish.");
  EXPECT_EQ(model->state().fullAudit.subtitle, "Your audit stopped before completion.");
  EXPECT_FALSE(model->state().fullAudit.spinner);

  // A quick read shows its notice and stops the tick; the model's end removes it too.
  workspace->current = savedRun("r3", "running", "quick");
  nextTurn();
  ASSERT_TRUE(model->state().quickRead);
  EXPECT_EQ(model->state().quickRead->title, "Composing your audit\u2026");
  EXPECT_EQ(model->state().quickRead->caption, "A brief audit \u00B7 No run counted");
  EXPECT_FALSE(model->ticking());
  workspace->current = savedRun("r3", "failed", "quick");
  nextTurn();
  EXPECT_EQ(model->state().quickRead->title, "This quick read could not finish.");
  EXPECT_FALSE(model->state().quickRead->spinner);
  workspace->current = savedRun("r4", "running", "full");
  nextTurn();
  EXPECT_TRUE(model->ticking());
  model.reset();
  workspace->liveProgress = std::nullopt;
  runFor(30ms);  // nothing may reach the gone model
}

TEST(LiveProgressPresentation, TheTimerTicksOnItsOwn) {
  vesk::async::ScopedTimeScale fast(0.01);  // 2.5 s becomes 25 ms
  WorkspaceHarness h;
  auto workspace = Workspace::create(h.environment(), Workspace::SavedSession::ignore);
  workspace->current = savedRun("r1", "running", "full");
  ManualClock clock;
  LiveProgressPresentation model(
      workspace, [](int, int) { return 2; }, [&] { return clock.now; });
  int changes = 0;
  model.signalChanged().connect([&] { ++changes; });
  clock.now += std::chrono::minutes(3);
  ASSERT_TRUE(runUntil([&] { return changes > 0; }, 2s));
  EXPECT_EQ(model.state().fullAudit.percent, 2);
}

TEST(LiveProgressPresentation, StartsInTheFutureOrFarPastReadAsNoTimeOrTheLongestRun) {
  WorkspaceHarness h;
  auto workspace = Workspace::create(h.environment(), Workspace::SavedSession::ignore);
  workspace->current = savedRun("r1", "running", "full");
  ManualClock clock;
  LiveProgressPresentation model(
      workspace, [](int, int) { return 2; }, [&] { return clock.now; });
  const auto soon = std::chrono::system_clock::to_time_t(clock.now + std::chrono::seconds(5));
  char inFiveSeconds[32];
  std::strftime(inFiveSeconds, sizeof inFiveSeconds, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&soon));

  AuditProgressSnapshot snapshot;
  snapshot.phase = "reading";
  snapshot.total = 8;
  int run = 1;
  for (const std::string& start : {std::string("9999-12-31T23:59:59Z"), std::string(inFiveSeconds)}) {
    workspace->current = savedRun("r" + std::to_string(++run), "running", "full");
    snapshot.auditStartedAt = start;
    workspace->liveProgress = snapshot;
    nextTurn();
    EXPECT_EQ(model.state().fullAudit.percent, 0) << start;
    EXPECT_EQ(model.state().fullAudit.subtitle, "About 8\u201314 min remaining") << start;
  }

  workspace->current = savedRun("r9", "running", "full");
  snapshot.auditStartedAt = "1600-01-01T00:00:00Z";
  workspace->liveProgress = snapshot;
  nextTurn();
  EXPECT_EQ(model.state().fullAudit.percent, 98);
  EXPECT_EQ(model.state().fullAudit.subtitle, "Taking longer than estimated. Your audit is still in progress.");
}
