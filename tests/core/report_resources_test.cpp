// The evidence scheme: which URLs it serves, the rewrite of report links, and the
// requests in flight against the loopback service.
#include "core/report/report_resources.h"
#include "fake_service/fake_service.h"
#include "support/run_loop.h"

#include <gtest/gtest.h>

using vesk::DesktopAPI;
using vesk::ReportResources;
using vesk::SchemeFailure;
using vesk::SchemeFailureKind;
using vesk::SchemeTask;
using vesk::testing::FakeService;
using vesk::testing::Reply;
using vesk::testing::runUntil;

namespace {

const std::optional<std::string> run = "run_abc";

// Keeps every call the handler makes on it.
class RecordingTask : public SchemeTask {
 public:
  explicit RecordingTask(std::string url) : url_(std::move(url)) {}
  std::string url() const override { return url_; }
  void respond(const std::string& mimeType, std::shared_ptr<const std::string> bytes) override {
    ++calls;
    type = mimeType;
    bufferAddress = bytes.get();
    body = *bytes;
    // As the web view does once it has read the body, unless the test holds it.
    if (keepBody) buffer = std::move(bytes);
  }
  void fail(const SchemeFailure& failure) override {
    ++calls;
    failed = failure;
    if (onFail) onFail();
  }
  bool answered() const { return calls > 0; }

  int calls = 0;
  std::optional<std::string> type;
  std::string body;
  const std::string* bufferAddress = nullptr;
  std::shared_ptr<const std::string> buffer;
  bool keepBody = false;
  std::optional<SchemeFailure> failed;
  std::function<void()> onFail;

 private:
  std::string url_;
};

std::string bigEndian32(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16 & 0xff), static_cast<char>(value >> 8 & 0xff),
          static_cast<char>(value & 0xff)};
}

// A PNG header declaring its sides, followed by `tail`: the handler reads no further.
std::string png(const std::string& tail, std::uint32_t width = 2, std::uint32_t height = 2) {
  return std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + bigEndian32(width) + bigEndian32(height) + tail;
}

Reply image(std::string body, std::string type = "image/png") {
  Reply reply = Reply::json(std::move(body));
  reply.contentType = std::move(type);
  return reply;
}

Reply stalled(Reply reply) {
  reply.stall = true;
  return reply;
}

class ReportResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(resources->configure(api(), run)); }

  DesktopAPI api(const std::string& token = "token-1") const { return DesktopAPI{service.origin(), token}; }
  static std::string url(const std::string& kind, int index) {
    return "vesk-resource://report/" + kind + "/" + std::to_string(index);
  }
  void route(const std::string& kind, int index, Reply reply) {
    service.reply("GET", "/api/desktop/runs/run_abc/" + kind + "/" + std::to_string(index), std::move(reply));
  }
  std::shared_ptr<RecordingTask> start(const std::string& address) {
    auto task = std::make_shared<RecordingTask>(address);
    resources->start(task);
    return task;
  }
  // Starts a request of its own and waits for its answer, so everything queued before
  // it on the loop has run.
  void settle() {
    route("url-shot", 7, image(png("later")));
    const auto later = start(url("url-shot", 7));
    ASSERT_TRUE(runUntil([&] { return later->answered(); }));
  }

  FakeService service;
  std::shared_ptr<ReportResources> resources = std::make_shared<ReportResources>();
};

}  // namespace

TEST(ReportResourceRules, AcceptsOnlyCanonicalEvidenceURLsOfTheRun) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"vesk-resource://report/attachments/0", "runs/run_abc/attachments/0"},
      {"vesk-resource://report/attachments/6", "runs/run_abc/attachments/6"},
      {"vesk-resource://report/attachments/7", std::nullopt},
      {"vesk-resource://report/url-shot/7", "runs/run_abc/url-shot/7"},
      {"vesk-resource://report/url-shot/8", std::nullopt},
      {"vesk-resource://report/url-shot/06", std::nullopt},
      {"vesk-resource://report/url-shot/+1", std::nullopt},
      {"vesk-resource://report/url-shot/-0", std::nullopt},
      {"vesk-resource://report/url-shot/-1", std::nullopt},
      {"vesk-resource://report/url-shot/1.0", std::nullopt},
      {"vesk-resource://report/url-shot/", std::nullopt},
      {"vesk-resource://report/url-shot/1/", std::nullopt},
      {"vesk-resource://report//url-shot/1", std::nullopt},
      {"vesk-resource://report/url-shot/%31", std::nullopt},
      {"vesk-resource://%72eport/url-shot/1", std::nullopt},
      {"vesk-resource://report/url-%73hot/1", std::nullopt},
      {"vesk-resource://report/url-shot/1?x=1", std::nullopt},
      {"vesk-resource://report/url-shot/1?", std::nullopt},
      {"vesk-resource://report/url-shot/1#vesk-box=1,2", std::nullopt},
      {"vesk-resource://report:8080/url-shot/1", std::nullopt},
      {"vesk-resource://user@report/url-shot/1", std::nullopt},
      {"vesk-resource://user:secret@report/url-shot/1", std::nullopt},
      {"vesk-resource://other/url-shot/1", std::nullopt},
      {"vesk-resource://REPORT/url-shot/1", std::nullopt},
      {"vesk-resource:///url-shot/1", std::nullopt},
      {"VESK-RESOURCE://report/url-shot/1", std::nullopt},
      {"https://report/url-shot/1", std::nullopt},
      {"vesk-resource://report/screens/1", std::nullopt},
      {"vesk-resource://report/url-shot/99999999999999999999999", std::nullopt},
      {std::string("vesk-resource://report/url-shot/1\0/x", 36), std::nullopt},
      {"vesk-resource://report/url-shot/1 ", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [address, expected] : cases)
    EXPECT_EQ(ReportResources::resourcePath(address, run), expected) << address;
  EXPECT_FALSE(ReportResources::resourcePath("vesk-resource://report/url-shot/1", std::nullopt));
}

TEST(ReportResourceRules, RunIDsAreShortWordsWithNothingAfterThem) {
  const std::string longest(160, 'a');
  EXPECT_TRUE(ReportResources::validRunID(longest));
  EXPECT_TRUE(ReportResources::validRunID("run_A-9"));
  for (const std::string& bad : {longest + "a", std::string("run.abc"), std::string("run abc"), std::string("abc\n"),
                                 std::string(""), std::string("run\u00e9")}) {
    EXPECT_FALSE(ReportResources::validRunID(bad)) << bad;
    EXPECT_FALSE(ReportResources::resourcePath("vesk-resource://report/url-shot/1", bad)) << bad;
    const std::string markdown = "![a](/api/url-shot/" + bad + "/1)";
    EXPECT_EQ(ReportResources::rewrite(markdown, bad), markdown) << bad;
  }
}

TEST(ReportResourceRules, RewritesTheRunsEvidenceLinksOnly) {
  const auto rewrite = [](const std::string& markdown) { return ReportResources::rewrite(markdown, run); };
  EXPECT_EQ(
      rewrite("See ![a](/api/url-shot/run_abc/2#vesk-box=10,20,300,200) and <x> ![b](/api/attachments/run_abc/0)."),
      "See ![a](vesk-resource://report/url-shot/2#vesk-box=10,20,300,200) and <x> "
      "![b](vesk-resource://report/attachments/0).");
  EXPECT_EQ(rewrite("<img src=</api/attachments/run_abc/6>\n(/api/url-shot/run_abc/7 \"t\")"),
            "<img src=<vesk-resource://report/attachments/6>\n(vesk-resource://report/url-shot/7 \"t\")");
  EXPECT_EQ(rewrite("(/api/url-shot/run_abc/1\u00a0x)"), "(vesk-resource://report/url-shot/1\u00a0x)")
      << "any Unicode white space closes a link";
  const std::vector<std::string> unchanged = {
      "(/api/attachments/run_abc/9)",
      "(/api/attachments/run_abc/7)",
      "(/api/url-shot/run_abc/8)",
      "(/api/url-shot/run_abc/01)",
      "(/api/url-shot/run_xyz/1)",
      "(/api/url-shot/run_abc/1a)",
      "(/api/url-shot/run_abc/1",
      "[/api/url-shot/run_abc/1]",
      "(/api/url-shot/run_abcd/1)",
      "(/api/url-shot/run_abc/1#x)",
      "(/api/url-shot/run_abc/1#vesk-box=)",
      "(/api/URL-SHOT/run_abc/1)",
      "(/api/screens/run_abc/1)",
      "(api/url-shot/run_abc/1)",
      "(/api/url-shot/run_abc/)",
  };
  for (const auto& markdown : unchanged) EXPECT_EQ(rewrite(markdown), markdown) << markdown;
  EXPECT_EQ(ReportResources::rewrite("(/api/url-shot/run_abc/1)", std::nullopt), "(/api/url-shot/run_abc/1)");

  // A long report: every link, and nothing else, changes.
  std::string report;
  std::string expected;
  for (int i = 0; i < 20'000; ++i) {
    report += "((<(/api/url-shot/run_abc/" + std::to_string(i % 9) + ") text ";
    expected += "((<(" + (i % 9 < 8 ? "vesk-resource://report/url-shot/" : std::string("/api/url-shot/run_abc/")) +
                std::to_string(i % 9) + ") text ";
  }
  EXPECT_EQ(rewrite(report), expected);
}

TEST(ReportResourceRules, NormalisesTheServedTypeAndChecksItsSize) {
  EXPECT_EQ(ReportResources::normalisedMimeType("IMAGE/PNG; q=1"), "image/png");
  EXPECT_EQ(ReportResources::normalisedMimeType(";image/gif"), "image/gif");
  EXPECT_EQ(ReportResources::normalisedMimeType(";"), "");
  EXPECT_EQ(ReportResources::normalisedMimeType(" image/png"), " image/png") << "nothing is trimmed";
  EXPECT_TRUE(ReportResources::servable("image/webp", 1));
  EXPECT_TRUE(ReportResources::servable("image/jpeg", ReportResources::largestImage));
  EXPECT_FALSE(ReportResources::servable("image/jpeg", ReportResources::largestImage + 1));
  EXPECT_FALSE(ReportResources::servable("image/png", 0));
  EXPECT_FALSE(ReportResources::servable("image/svg+xml", 10));
  EXPECT_FALSE(ReportResources::servable(" image/png", 10));
}

TEST_F(ReportResourcesTest, ServesTheImageWithTheTokenAndItsBareType) {
  route("url-shot", 2, image(png("body"), "IMAGE/PNG; q=1"));
  const auto task = start(url("url-shot", 2));
  EXPECT_EQ(resources->pendingCount(), 1u);
  ASSERT_TRUE(runUntil([&] { return task->answered(); }));
  EXPECT_EQ(task->calls, 1);
  EXPECT_EQ(task->type, "image/png");
  EXPECT_EQ(task->body, png("body"));
  EXPECT_EQ(resources->pendingCount(), 0u);
  EXPECT_EQ(service.requests().at(0).header("Authorization"), "Bearer token-1");
}

TEST_F(ReportResourcesTest, RefusesWhatThePageMayNotShow) {
  route("attachments", 0, image(""));
  route("attachments", 1, image("<svg/>", "image/svg+xml"));
  route("attachments", 2, image(png(std::string(ReportResources::largestImage - png("").size(), 'x'))));
  route("attachments", 3, image(png(std::string(ReportResources::largestImage + 1 - png("").size(), 'x'))));
  route("attachments", 4, Reply::error(404, "Missing."));
  std::vector<std::shared_ptr<RecordingTask>> tasks;
  for (int index = 0; index < 5; ++index) tasks.push_back(start(url("attachments", index)));
  ASSERT_TRUE(runUntil([&] { return resources->pendingCount() == 0; }));
  EXPECT_EQ(tasks[0]->failed->kind, SchemeFailureKind::cannotDecodeContentData);
  // The client refuses other types itself; its sentence comes through.
  EXPECT_EQ(tasks[1]->failed->kind, SchemeFailureKind::download);
  EXPECT_EQ(tasks[1]->failed->message, "Saved evidence could not be loaded. Reconnect or open the report in Vesk Web.");
  EXPECT_EQ(tasks[2]->body.size(), ReportResources::largestImage);
  EXPECT_EQ(tasks[3]->failed->kind, SchemeFailureKind::cannotDecodeContentData);
  EXPECT_EQ(tasks[4]->failed->kind, SchemeFailureKind::download);
  for (const auto& task : tasks) EXPECT_EQ(task->calls, 1);
}

TEST_F(ReportResourcesTest, RefusesAtOnceWithoutConnectionRunOrValidURL) {
  for (const std::string& address : {std::string(""), url("attachments", 7), std::string("https://x/y")}) {
    const auto task = start(address);
    ASSERT_TRUE(task->failed) << address;
    EXPECT_EQ(task->failed->kind, SchemeFailureKind::unsupportedURL);
  }
  ASSERT_TRUE(resources->configure(std::nullopt, run));  // a local sample
  const auto sample = start(url("url-shot", 1));
  ASSERT_TRUE(sample->failed);
  EXPECT_EQ(sample->failed->kind, SchemeFailureKind::unsupportedURL);
  ASSERT_TRUE(resources->configure(api(), std::nullopt));
  EXPECT_EQ(start(url("url-shot", 1))->failed->kind, SchemeFailureKind::unsupportedURL);
  EXPECT_EQ(resources->pendingCount(), 0u);
  EXPECT_TRUE(service.requests().empty());
}

TEST_F(ReportResourcesTest, SameConfigurationLeavesDownloadsAloneAndANewTokenEndsThem) {
  route("url-shot", 1, stalled(image(png("png"))));
  const auto first = start(url("url-shot", 1));
  ASSERT_TRUE(runUntil([&] { return service.stalledCount() == 1; }));
  EXPECT_FALSE(resources->configure(api(), run));
  service.releaseStalled();
  ASSERT_TRUE(runUntil([&] { return first->answered(); }));
  EXPECT_EQ(first->body, png("png"));

  route("url-shot", 2, stalled(image(png("png"))));
  const auto second = start(url("url-shot", 2));
  ASSERT_TRUE(runUntil([&] { return service.stalledCount() == 1; }));
  std::size_t pendingAtFailure = 99;
  second->onFail = [&] { pendingAtFailure = resources->pendingCount(); };
  EXPECT_TRUE(resources->configure(api("token-2"), run));
  ASSERT_TRUE(second->failed);
  EXPECT_EQ(second->failed->kind, SchemeFailureKind::cancelled);
  EXPECT_EQ(pendingAtFailure, 0u);
  ASSERT_TRUE(runUntil([&] { return service.abandonedCount() == 1; }));
  resources->stop(second.get());  // the web view may still stop it: nothing more is sent
  settle();
  EXPECT_EQ(second->calls, 1);
  EXPECT_EQ(service.requests().back().header("Authorization"), "Bearer token-2");

  EXPECT_TRUE(resources->configure(api("token-2"), "run_other"));
  EXPECT_TRUE(resources->configure(std::nullopt, "run_other"));
  EXPECT_FALSE(resources->configure(std::nullopt, "run_other"));
}

TEST_F(ReportResourcesTest, AStoppedOrRestartedRequestGetsNothingOfTheOldDownload) {
  route("url-shot", 1, stalled(image(png("png"))));
  const auto stopped = start(url("url-shot", 1));
  ASSERT_TRUE(runUntil([&] { return service.stalledCount() == 1; }));
  resources->stop(stopped.get());
  EXPECT_EQ(resources->pendingCount(), 0u);
  ASSERT_TRUE(runUntil([&] { return service.abandonedCount() == 1; }));
  service.releaseStalled();

  // The same task started twice waits on its one download and is answered once.
  service.replies("GET", "/api/desktop/runs/run_abc/url-shot/2", {stalled(image(png("first"))), image(png("second"))});
  auto restarted = std::make_shared<RecordingTask>(url("url-shot", 2));
  resources->start(restarted);
  ASSERT_TRUE(runUntil([&] { return service.stalledCount() == 1; }));
  resources->start(restarted);
  service.releaseStalled();
  ASSERT_TRUE(runUntil([&] { return restarted->answered(); }));
  settle();
  EXPECT_EQ(stopped->calls, 0);
  EXPECT_EQ(restarted->calls, 1);
  EXPECT_EQ(restarted->body, png("first"));
  EXPECT_EQ(resources->pendingCount(), 0u);

  resources->invalidate();  // nothing pending: nothing to tell
  EXPECT_EQ(restarted->calls, 1);
}

TEST_F(ReportResourcesTest, ADestroyedHandlerDeliversNothing) {
  route("url-shot", 1, stalled(image(png("png"))));
  const auto task = start(url("url-shot", 1));
  ASSERT_TRUE(runUntil([&] { return service.stalledCount() == 1; }));
  resources.reset();
  service.releaseStalled();
  resources = std::make_shared<ReportResources>();
  ASSERT_TRUE(resources->configure(api(), run));
  settle();
  EXPECT_EQ(task->calls, 0);
}

TEST_F(ReportResourcesTest, EachAddressIsDownloadedOnceAndItsImageSharedByEveryRequest) {
  route("url-shot", 1, stalled(image(png("shot"))));
  std::vector<std::shared_ptr<RecordingTask>> tasks;
  for (int i = 0; i < 30; ++i) tasks.push_back(start(url("url-shot", 1)));
  ASSERT_TRUE(runUntil([&] { return service.stalledCount() == 1; }));
  service.releaseStalled();
  ASSERT_TRUE(runUntil([&] { return resources->pendingCount() == 0; }));
  for (const auto& task : tasks) {
    EXPECT_EQ(task->calls, 1);
    EXPECT_EQ(task->bufferAddress, tasks.front()->bufferAddress) << "one buffer, never copied";
  }
  EXPECT_EQ(tasks.front()->body, png("shot"));
  // Later requests of the run are answered from the kept image at once.
  const auto later = start(url("url-shot", 1));
  EXPECT_EQ(later->body, png("shot"));
  EXPECT_EQ(service.requestsTo("GET", "/api/desktop/runs/run_abc/url-shot/1").size(), 1u);
  EXPECT_EQ(resources->downloadsStarted(), 1u);

  // A new token fetches it again, once.
  ASSERT_TRUE(resources->configure(api("token-2"), run));
  route("url-shot", 1, image(png("shot")));
  for (int i = 0; i < 5; ++i) tasks.push_back(start(url("url-shot", 1)));
  ASSERT_TRUE(runUntil([&] { return resources->pendingCount() == 0; }));
  const auto sent = service.requestsTo("GET", "/api/desktop/runs/run_abc/url-shot/1");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent.back().header("Authorization"), "Bearer token-2");
  EXPECT_EQ(tasks.back()->body, png("shot"));
}

TEST_F(ReportResourcesTest, AFewDownloadsRunAtOnceAndOneNobodyWaitsForIsCancelled) {
  for (int index = 0; index < 7; ++index) route("attachments", index, stalled(image(png("a" + std::to_string(index)))));
  std::vector<std::shared_ptr<RecordingTask>> tasks;
  for (int index = 0; index < 7; ++index) tasks.push_back(start(url("attachments", index)));
  ASSERT_TRUE(runUntil([&] { return service.stalledCount() == ReportResources::mostDownloads; }));
  // Both requests for the queued fifth go: it is never asked for. The first running one
  // loses its only request: its download is cancelled and the next takes its turn.
  const auto twin = start(url("attachments", 4));
  resources->stop(tasks[4].get());
  resources->stop(twin.get());
  resources->stop(tasks[0].get());
  ASSERT_TRUE(runUntil([&] { return service.abandonedCount() == 1; }));
  // The abandoned one is still held by the service.
  ASSERT_TRUE(runUntil([&] { return service.stalledCount() == ReportResources::mostDownloads + 1; }));
  EXPECT_EQ(service.requests().size(), ReportResources::mostDownloads + 1);
  // The last two start as others end.
  ASSERT_TRUE(runUntil([&] {
    service.releaseStalled();
    return resources->pendingCount() == 0;
  }));
  for (const int index : {1, 2, 3, 5, 6}) EXPECT_EQ(tasks[index]->body, png("a" + std::to_string(index)));
  for (const auto* task : {tasks[0].get(), tasks[4].get(), twin.get()}) EXPECT_EQ(task->calls, 0);
  EXPECT_TRUE(service.requestsTo("GET", "/api/desktop/runs/run_abc/attachments/4").empty());
  EXPECT_EQ(resources->downloadsStarted(), 6u);
}

TEST_F(ReportResourcesTest, AnImageWhoseHeaderAsksForTooManyPixelsCannotBeDecoded) {
  route("url-shot", 0, image(png("", 17'000, 17'000)));
  route("url-shot", 1, image(png("", 16'385, 100)));
  route("url-shot", 2, image("\x89PNG but no header"));
  route("url-shot", 3, image(png("", 4'000, 3'000)));
  route("url-shot", 4, Reply::error(503, "Busy."));
  std::vector<std::shared_ptr<RecordingTask>> tasks;
  for (int index = 0; index < 5; ++index) tasks.push_back(start(url("url-shot", index)));
  ASSERT_TRUE(runUntil([&] { return resources->pendingCount() == 0; }));
  for (const int index : {0, 1, 2}) {
    ASSERT_TRUE(tasks[index]->failed) << index;
    EXPECT_EQ(tasks[index]->failed->kind, SchemeFailureKind::cannotDecodeContentData) << index;
  }
  EXPECT_EQ(tasks[3]->body, png("", 4'000, 3'000));
  // A failed download is not kept: the next request tries again.
  ASSERT_TRUE(tasks[4]->failed);
  EXPECT_EQ(tasks[4]->failed->kind, SchemeFailureKind::download);
  route("url-shot", 4, image(png("again")));
  const auto again = start(url("url-shot", 4));
  ASSERT_TRUE(runUntil([&] { return again->answered(); }));
  EXPECT_EQ(again->body, png("again"));
}

TEST_F(ReportResourcesTest, AFewBodiesAreOutAtOnceAndTheNextGoesWhenOneComesBack) {
  route("url-shot", 3, image(png("shot")));
  std::vector<std::shared_ptr<RecordingTask>> tasks;
  for (int i = 0; i < 10; ++i) {
    auto task = std::make_shared<RecordingTask>(url("url-shot", 3));
    task->keepBody = true;
    resources->start(task);
    tasks.push_back(std::move(task));
  }
  const auto answered = [&] {
    return std::count_if(tasks.begin(), tasks.end(), [](const auto& task) { return task->answered(); });
  };
  ASSERT_TRUE(runUntil([&] { return answered() == static_cast<long>(ReportResources::mostBodies); }));
  EXPECT_EQ(resources->bodiesOut(), ReportResources::mostBodies);
  EXPECT_EQ(resources->pendingCount(), 10u - ReportResources::mostBodies);

  // The web view lets go of one body: the next request is answered.
  tasks[0]->buffer.reset();
  ASSERT_TRUE(runUntil([&] { return answered() == static_cast<long>(ReportResources::mostBodies) + 1; }));
  // A request given up while it waits for a body is never answered.
  resources->stop(tasks[9].get());
  for (auto& task : tasks) task->buffer.reset();
  ASSERT_TRUE(runUntil([&] {
    for (auto& task : tasks) task->buffer.reset();
    return answered() == 9 && resources->bodiesOut() == 0;
  }));
  EXPECT_EQ(tasks[9]->calls, 0);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(tasks[i]->body, png("shot")) << i;
  EXPECT_EQ(service.requests().size(), 1u);

  // Waiting for a body, a request ends like any other when the run changes.
  std::vector<std::shared_ptr<RecordingTask>> more;
  for (int i = 0; i < 6; ++i) {
    auto task = std::make_shared<RecordingTask>(url("url-shot", 3));
    task->keepBody = true;
    resources->start(task);
    more.push_back(std::move(task));
  }
  EXPECT_EQ(resources->pendingCount(), 6u - ReportResources::mostBodies);
  ASSERT_TRUE(resources->configure(api(), "run_other"));
  for (const auto& task : more) EXPECT_EQ(task->calls, 1);
  for (std::size_t i = ReportResources::mostBodies; i < more.size(); ++i) {
    ASSERT_TRUE(more[i]->failed);
    EXPECT_EQ(more[i]->failed->kind, SchemeFailureKind::cancelled);
  }
  EXPECT_EQ(resources->pendingCount(), 0u);
}

TEST_F(ReportResourcesTest, ThousandsWaitingForABodyAreEachAnsweredOnceWhenTheBodiesComeBackAtOnce) {
  // Only a hostile page asks this often; each answer must still not take a level of stack.
  constexpr std::size_t count = 100'000;
  route("url-shot", 3, image(png("shot")));
  std::vector<std::shared_ptr<RecordingTask>> tasks;
  tasks.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    auto task = std::make_shared<RecordingTask>(url("url-shot", 3));
    task->keepBody = i < ReportResources::mostBodies;
    resources->start(task);
    tasks.push_back(std::move(task));
  }
  ASSERT_TRUE(runUntil([&] { return resources->bodiesOut() == ReportResources::mostBodies; }));
  EXPECT_EQ(resources->pendingCount(), count - ReportResources::mostBodies);

  // The web view lets go of the four bodies together, and of every later one as soon as
  // it is handed over.
  for (std::size_t i = 0; i < ReportResources::mostBodies; ++i) tasks[i]->buffer.reset();
  ASSERT_TRUE(runUntil([&] { return resources->pendingCount() == 0 && resources->bodiesOut() == 0; }));
  EXPECT_EQ(std::count_if(tasks.begin(), tasks.end(), [](const auto& task) { return task->calls != 1; }), 0)
      << "every request answered exactly once";
  EXPECT_EQ(std::count_if(tasks.begin(), tasks.end(), [](const auto& task) { return task->body != png("shot"); }), 0);
  EXPECT_EQ(service.requests().size(), 1u);
}
