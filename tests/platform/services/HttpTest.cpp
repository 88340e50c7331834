/*
 * Runs HttpGet against a small server in the same process and checks what reaches the callback:
 * status, body, error text and the thread it is called on. A request is started on the main
 * thread, and its reply is handed over only while frames are stepped with an active MainThreadPump
 * in the world. The fixture therefore sets up a driver, a pump and the server routes for each
 * test. Routes that must stay unanswered wait on a gate, which lets a test decide when the reply
 * may come.
 */
#include "platform/services/Http.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/Driver.h"
#include "platform/LocalHttpServer.h"
#include "platform/TempSaveDir.h"
#include "platform/services/Log.h"
#include "platform/time/MainThreadQueue.h"

using namespace std::chrono_literals;

namespace {

class HttpTest : public testing::Test {
 protected:
  void SetUp() override {
    driver_ = std::make_unique<nw::Driver>(nw::DriverOptions{.saveDir = dir_.str()});
    managers_ = world().CreateObject("Managers");
    // Without this component no reply is delivered, however many frames are stepped. The object is
    // kept in managers_ so that a test can switch the pump off and on.
    managers_->AddComponent<nw::MainThreadPump>();
    auto& s = server_.server();
    s.Get("/ok", [](const auto&, auto& res) { res.set_content("hello", "text/plain"); });
    s.Get("/fail", [](const auto&, auto& res) {
      res.status = 500;
      res.set_content("broken", "text/plain");
    });
    // The number in the path sets the body length, so /bytes/1001 answers with 1001 times 'x', one
    // byte over a cap of 1000.
    s.Get("/bytes/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(std::string(std::stoul(req.matches[1].str()), 'x'), "text/plain");
    });
    // Streams 4000 bytes without announcing a length.
    s.Get("/stream", [](const auto&, httplib::Response& res) {
      // The eight chunks of 500 bytes pass a cap of 1000 with the third one. With no length
      // announced, the cap can only be noticed while the body arrives.
      res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
        const std::string chunk(500, 'y');
        for (int i = 0; i < 8; ++i)
          if (!sink.write(chunk.data(), chunk.size())) return false;
        sink.done();
        return true;
      });
    });
    s.Get("/held", [this](const auto&, auto& res) {
      server_.gate.Wait();
      res.set_content("late", "text/plain");
    });
    s.Get("/to-ok", [](const auto&, auto& res) { res.set_redirect("/ok"); });
    s.Get("/to-file", [](const auto&, auto& res) { res.set_redirect("file:///etc/hostname"); });
    s.Get("/loop", [](const auto&, auto& res) { res.set_redirect("/loop"); });
  }
  void TearDown() override { driver_.reset(); }

  nw::World& world() { return driver_->world(); }

  // Starts a request and steps frames until its reply is delivered.
  std::optional<nw::HttpResult> Fetch(const std::string& url, nw::HttpOptions options) {
    auto reply = std::make_shared<std::optional<nw::HttpResult>>();
    bool onMain = false;
    const auto mainThread = std::this_thread::get_id();
    nw::HttpGet(url, options, [reply, &onMain, mainThread](const nw::HttpResult& r) {
      onMain = std::this_thread::get_id() == mainThread;
      *reply = r;
    });
    // The callback must wait for a later frame even when the request fails at once, as a refused
    // address does.
    EXPECT_FALSE(reply->has_value()) << "delivered inside HttpGet";
    nwtest::StepUntil(world(), [&] { return reply->has_value(); });
    if (reply->has_value()) {
      EXPECT_TRUE(onMain) << "delivered off the main thread";
    }
    // Empty when the stepping ended without a reply, so callers check it before reading.
    return *reply;
  }

  nwtest::TempSaveDir dir_;
  nwtest::LocalHttpServer server_;
  std::unique_ptr<nw::Driver> driver_;
  nw::GameObject* managers_ = nullptr;
};

struct Case {
  const char* name;
  std::string path;  // on the local server, or a full address when it has a scheme
  nw::HttpOptions options;
  bool ok;
  // Stays 0 when no response came at all. A failed case can still carry 200, as when the body
  // outgrows the cap, or 302 when a redirect is not followed.
  long status;
  std::string body;       // expected body when ok
  // An empty text is found in every string, so such a case checks only ok and status.
  std::string errorPart;  // expected part of the error text when not ok
};

TEST_F(HttpTest, RepliesAndFailures) {
  const nw::HttpOptions def;
  const nw::HttpOptions small{.maxBodyBytes = 1000};
  const nw::HttpOptions quick{.totalTimeoutMs = 300};
  const Case cases[] = {
      {"good reply", "/ok", def, true, 200, "hello", ""},
      {"server error", "/fail", def, false, 500, "", "500"},
      {"body exactly at the cap", "/bytes/1000", small, true, 200, std::string(1000, 'x'), ""},
      {"declared body over the cap", "/bytes/1001", small, false, 200, "", "larger than 1000"},
      {"streamed body over the cap", "/stream", small, false, 200, "", "larger than 1000"},
      {"cap of 0 means the default cap",
       "/bytes/5000",
       {.maxBodyBytes = 0},
       true,
       200,
       std::string(5000, 'x'),
       ""},
      {"slow server past the timeout", "/held", quick, false, 0, "", "timed out"},
      {"redirect on the same server", "/to-ok", def, true, 200, "hello", ""},
      {"redirect to a file", "/to-file", def, false, 302, "", "file"},
      {"endless redirects", "/loop", def, false, 302, "", "edirect"},
      {"file address", "file:///etc/hostname", def, false, 0, "", "file"},
      {"ftp address", "ftp://127.0.0.1/", def, false, 0, "", "ftp"},
      {"not an address", "", def, false, 0, "", ""},
      {"nothing listening", "http://127.0.0.1:1/", def, false, 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A path with a colon is already a full address, and an empty one must stay empty to test a
    // missing address. The others, such as "/ok", get the local server's address in front.
    const std::string url =
        c.path.empty() || c.path.find(':') != std::string::npos ? c.path : server_.Url(c.path);
    const auto reply = Fetch(url, c.options);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->ok(), c.ok) << reply->error;
    EXPECT_EQ(reply->status, c.status);
    if (c.ok) {
      EXPECT_EQ(reply->body, c.body);
    } else {
      EXPECT_NE(reply->error.find(c.errorPart), std::string::npos) << reply->error;
    }
    EXPECT_LE(reply->body.size(), 64u * 1024u);
  }
  // The timed-out case left its /held handler waiting at the gate, and this lets it finish.
  server_.gate.Open();
}

// The frame loop keeps running while the server holds its reply back.
TEST_F(HttpTest, FramesAdvanceWhileTheReplyIsPending) {
  bool delivered = false;
  std::string body;
  nw::HttpGet(server_.Url("/held"), {}, [&](const nw::HttpResult& r) {
    delivered = true;
    body = r.body;
  });
  const long before = world().time().frameCount;
  // Stops after 30 frames at the latest, so a result of exactly 30 shows that the closed gate held
  // the reply back throughout.
  const long stepped = nwtest::StepUntil(
      world(), [&] { return delivered; }, 10s, 30);
  EXPECT_EQ(stepped, 30);
  EXPECT_EQ(world().time().frameCount - before, 30);
  EXPECT_FALSE(delivered);

  server_.gate.Open();
  nwtest::StepUntil(world(), [&] { return delivered; });
  EXPECT_TRUE(delivered);
  EXPECT_EQ(body, "late");
}

TEST_F(HttpTest, OptionsComeFromTheSettings) {
  nw::Config& config = driver_->app().config();
  // Three different numbers, so that options read from each other's keys would show.
  config.Set("HttpConnectTimeoutMs", "1234");
  config.Set("HttpTotalTimeoutMs", "5678");
  config.Set("HttpMaxBodyBytes", "999");
  const nw::HttpOptions o = nw::HttpOptions::FromConfig(config);
  EXPECT_EQ(o.connectTimeoutMs, 1234);
  EXPECT_EQ(o.totalTimeoutMs, 5678);
  EXPECT_EQ(o.maxBodyBytes, 999);
  EXPECT_EQ(nw::HttpOptions::FromConfig(nw::Config{}).totalTimeoutMs,
            nw::HttpOptions{}.totalTimeoutMs);
}

TEST_F(HttpTest, RequestWithoutAPumpIsReported) {
  managers_->SetActive(false);
  nw::LogCapture log;
  bool delivered = false;
  nw::HttpGet(server_.Url("/ok"), {}, [&](const nw::HttpResult&) { delivered = true; });
  // Checked before any frame is stepped, so the report has to be logged by the time HttpGet
  // returns.
  EXPECT_TRUE(log.Contains("no active MainThreadPump"));
  // The reply is kept until a pump runs again.
  managers_->SetActive(true);
  nwtest::StepUntil(world(), [&] { return delivered; });
  EXPECT_TRUE(delivered);
}

// Quitting while a request is on the wire ends the process normally.
TEST(HttpExitTest, ExitWhileARequestRuns) {
  // This style starts the test binary afresh for the child instead of only forking, which matters
  // because other threads may be running here.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        nwtest::LocalHttpServer server;
        server.server().Get("/held", [&](const auto&, auto& res) {
          // Nothing opens this gate and the timeout is 60 seconds, so the request is still
          // unfinished when exit is called after 200 ms.
          server.gate.Wait();
          res.set_content("late", "text/plain");
        });
        nw::HttpGet(server.Url("/held"), {.totalTimeoutMs = 60000}, [](const nw::HttpResult&) {});
        std::this_thread::sleep_for(200ms);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
