/*
 * Runs a real BridgeServer on a loopback port and talks to it in raw HTTP text, checking what it
 * serves, what it refuses, how messages are answered and what it logs. A test starts the server
 * through the fixture, which takes the secret out of the page address and builds request paths
 * from it. A posted message travels from the server to MainThreadQueue, and its handler runs when
 * the test drains that queue. A test that wants a handled message therefore sends from a second
 * thread and drains meanwhile. The queue and the log are shared by the process, so the fixture
 * resets them around each test.
 */
#include <gtest/gtest.h>

#include <future>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Log.hpp"
#include "platform/engine/MainThreadQueue.hpp"
#include "platform/services/webview/BridgeClient.hpp"
#include "platform/services/webview/BridgeServer.hpp"

namespace {

using engine::MainThreadQueue;
using engine::webview::BridgeServer;
using engine::webview::ServerLimits;
using testsupport::Exchange;
using testsupport::PageRequest;
using testsupport::RawAnswer;

class BridgeServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    // A message left over from an earlier test would otherwise run here, or be counted by the
    // tests that look at Pending().
    MainThreadQueue::Main().Clear();
    // The line arrives as a string_view, which does not own its text, so log_ stores a copy.
    tap_ = engine::Log::AddTap([this](engine::LogType, std::string_view line) { log_.emplace_back(line); });
  }
  void TearDown() override {
    MainThreadQueue::Main().Clear();
    // The tap's lambda captures this, so it has to be gone before the fixture object is destroyed.
    engine::Log::RemoveTap(tap_);
    engine::Log::SetEcho(true);
  }

  std::unique_ptr<BridgeServer> Started(ServerLimits limits = {}) {
    auto server = std::make_unique<BridgeServer>(limits);
    // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which does not compile
    // in a function that returns the server.
    EXPECT_TRUE(server->Start());
    // secret_ follows the latest start. With two servers in one test, Path() fits the second one
    // only.
    secret_ = SecretOf(*server);
    return server;
  }

  // The secret of a well-formed address; empty otherwise.
  static std::string SecretOf(const BridgeServer& server) {
    // The whole address has to match: the literal loopback address, a port, exactly 32 lowercase
    // hex digits and the closing slash. The capture group is the secret.
    static const std::regex pattern("http://127\\.0\\.0\\.1:[0-9]+/([0-9a-f]{32})/");
    // The match refers to positions inside the string it searched, so the address needs a local
    // that outlives the use of match[1].
    const std::string address = server.PageAddress();
    std::smatch match;
    return std::regex_match(address, match, pattern) ? match[1].str() : std::string();
  }

  // Path() is the page itself, "/secret/", and Path("message") is "/secret/message". The slash
  // after the secret is part of the address, and leaving it out is refused.
  std::string Path(const std::string& rest = {}) const { return "/" + secret_ + "/" + rest; }

  // Sends from another thread while this one plays the main thread, as the engine's frames would.
  RawAnswer ExchangeWhileDraining(int port, const std::string& request) {
    // The async policy matters. A deferred task would not begin until get(), and wait_for would
    // keep returning deferred, so the loop below would never end.
    auto answer = std::async(std::launch::async, [&] { return Exchange(port, request); });
    while (answer.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready) MainThreadQueue::Main().Drain();
    return answer.get();
  }

  // Empty when the address of the last started server was malformed; TheSecretNeverReachesTheLog
  // depends on it being filled.
  std::string secret_;
  std::vector<std::string> log_;
  engine::Log::ListenerId tap_ = 0;
};

TEST_F(BridgeServerTest, AddressIsLoopbackWithAFreshSecretEachRun) {
  auto first = Started();
  // Both servers are alive at the same time, so the ports compared below belong to two open
  // listeners and have to differ.
  auto second = Started();
  const std::string firstSecret = SecretOf(*first);
  ASSERT_FALSE(firstSecret.empty()) << first->PageAddress();
  ASSERT_FALSE(SecretOf(*second).empty()) << second->PageAddress();
  EXPECT_NE(firstSecret, SecretOf(*second));
  EXPECT_NE(first->port(), second->port());
  // Bound to 127.0.0.1 alone: the rest of the loopback range (and so every other interface) finds no one.
  EXPECT_TRUE(Exchange(first->port(), PageRequest(first->port(), "GET", "/")).connected);
  EXPECT_FALSE(Exchange(first->port(), PageRequest(first->port(), "GET", "/"), "127.0.0.2").connected);
}

TEST_F(BridgeServerTest, ServesTheDocumentWithItsBridge) {
  auto server = Started();
  const int port = server->port();
  EXPECT_EQ(Exchange(port, PageRequest(port, "GET", Path())).status, 404) << "no document loaded yet";

  // The mixed case and the attribute are deliberate: the head tag has to be found whatever its
  // case, and the script goes behind the whole tag, not into it.
  server->SetDocument("<!DOCTYPE html><HTML><Head lang=\"en\"><title>t</title></Head><body>hi</body></HTML>");
  // The query takes no part in choosing what is served, so the page comes back with ?autopress=1
  // just as without it.
  const RawAnswer page = Exchange(port, PageRequest(port, "GET", Path() + "?autopress=1"));
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.body,
            "<!DOCTYPE html><HTML><Head lang=\"en\"><script src=\"bridge.js\" async></script><title>t</title></Head>"
            "<body>hi</body></HTML>");
  EXPECT_NE(page.head.find("Content-Type: text/html; charset=utf-8"), std::string::npos);
  EXPECT_NE(page.head.find("Content-Security-Policy: default-src 'self'"), std::string::npos);
  EXPECT_NE(page.head.find("Cache-Control: no-store"), std::string::npos);
  EXPECT_NE(page.head.find("Referrer-Policy: no-referrer"), std::string::npos);

  // A second SetDocument replaces the first. With no head tag to follow, the script is put in
  // front of the text.
  server->SetDocument("<p>bare</p>");
  EXPECT_EQ(Exchange(port, PageRequest(port, "GET", Path())).body,
            "<script src=\"bridge.js\" async></script><p>bare</p>");

  const RawAnswer bridge = Exchange(port, PageRequest(port, "GET", Path("bridge.js")));
  EXPECT_EQ(bridge.status, 200);
  EXPECT_EQ(bridge.body, BridgeServer::BridgeScript());
  EXPECT_NE(bridge.head.find("Content-Type: text/javascript"), std::string::npos);
}

TEST_F(BridgeServerTest, RefusesRequestsThatAreNotThePagesOwn) {
  auto server = Started();
  // The word "page" in the document is the marker that the loop below looks for in the refusals.
  server->SetDocument("<p>page</p>");
  const int port = server->port();
  const std::string authority = "127.0.0.1:" + std::to_string(port);
  // Changing just the first digit keeps the secret well formed, 32 hex digits long, so the refusal
  // is about its value and not its shape.
  std::string otherSecret = secret_;
  otherSecret[0] = otherSecret[0] == 'a' ? 'b' : 'a';
  // Writes the headers exactly as given, so a row can leave out Host or give a wrong one, which
  // PageRequest would fill in correctly.
  const auto get = [&](const std::string& path, const std::string& headers) {
    return "GET " + path + " HTTP/1.1\r\n" + headers + "\r\n";
  };
  // A message with the endpoint's host and origin and the given headers.
  const auto post = [&](const std::string& headers, const std::string& body) {
    return "POST " + Path("message") + " HTTP/1.1\r\nHost: " + authority + "\r\nOrigin: http://" + authority + "\r\n" +
           headers + "\r\n" + body;
  };
  // A wrong secret, Host, Origin or Sec-Fetch-Site gives 403, even where the path names nothing,
  // as with the favicon. The more telling codes (404, 405, 413, 415, 501) go to requests that
  // carry the right secret and host. The prefix row sends 31 of the 32 digits, the PUT row
  // overwrites the first three letters of a GET, and the large body is one byte over 64 KiB.
  const struct {
    const char* why;
    std::string request;
    int status;
  } cases[] = {
      {"no secret", PageRequest(port, "GET", "/"), 403},
      {"the favicon", PageRequest(port, "GET", "/favicon.ico"), 403},
      {"another secret", PageRequest(port, "GET", "/" + otherSecret + "/"), 403},
      {"a prefix of the secret", PageRequest(port, "GET", "/" + secret_.substr(0, 31) + "/"), 403},
      {"the secret without its slash", PageRequest(port, "GET", "/" + secret_), 403},
      {"no host", get(Path(), ""), 403},
      {"a rebound host name", get(Path(), "Host: attacker.example:" + std::to_string(port) + "\r\n"), 403},
      {"localhost", get(Path(), "Host: localhost:" + std::to_string(port) + "\r\n"), 403},
      {"another port", get(Path(), "Host: 127.0.0.1:1\r\n"), 403},
      {"another origin", get(Path(), "Host: " + authority + "\r\nOrigin: http://attacker.example\r\n"), 403},
      {"a null origin", get(Path(), "Host: " + authority + "\r\nOrigin: null\r\n"), 403},
      {"a cross-site fetch", get(Path(), "Host: " + authority + "\r\nSec-Fetch-Site: cross-site\r\n"), 403},
      {"a same-site fetch", get(Path(), "Host: " + authority + "\r\nSec-Fetch-Site: same-site\r\n"), 403},
      {"a message without origin",
       "POST " + Path("message") + " HTTP/1.1\r\nHost: " + authority +
           "\r\nContent-Type: text/plain\r\nContent-Length: 8\r\n\r\nGetWidth",
       403},
      {"a message with two types", PageRequest(port, "POST", Path("message"), "a=b", "Content-Type: x\r\n"), 400},
      {"a message of another type",
       post("Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 3\r\n", "a=b"), 415},
      {"a message without a type", post("Content-Length: 3\r\n", "a=b"), 415},
      {"reading the message path", PageRequest(port, "GET", Path("message")), 405},
      {"posting to the page", PageRequest(port, "POST", Path(), "x"), 405},
      {"another method", get(Path(), "Host: " + authority + "\r\n").replace(0, 3, "PUT"), 405},
      {"an unknown file", PageRequest(port, "GET", Path("secret.txt")), 404},
      {"a path past the files", PageRequest(port, "GET", Path("bridge.js/x")), 404},
      {"a chunked message", post("Content-Type: text/plain\r\nTransfer-Encoding: chunked\r\n", "0\r\n\r\n"), 501},
      {"a body too large", PageRequest(port, "POST", Path("message"), std::string(64 * 1024 + 1, 'x')), 413},
      {"a TLS hello", "\x16\x03\x01\x02\x01\xfc\x03\x03\r\n\r\n", 400},
  };
  std::size_t refused = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const RawAnswer answer = Exchange(port, c.request);
    EXPECT_EQ(answer.status, c.status) << answer.head;
    // A refusal must give away neither the document's text nor the secret.
    EXPECT_EQ(answer.body.find("page"), std::string::npos);
    EXPECT_EQ(answer.body.find(secret_), std::string::npos);
    ++refused;
  }
  // The server counts one refusal per row, including requests that could not be parsed as HTTP at
  // all.
  EXPECT_EQ(server->refusedRequests(), refused);
  EXPECT_EQ(MainThreadQueue::Main().Pending(), 0u) << "no refused message reaches the game";
}

TEST_F(BridgeServerTest, AMessagesAnswerCarriesWhatTheGamePostedWhileHandlingIt) {
  auto server = Started();
  const int port = server->port();
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<std::string> seen;
  // The handler runs inside Drain() on this thread, so it can touch seen without a lock. Whatever
  // it posts before returning belongs to the answer of the message being handled.
  server->SetMessageHandler([&](const std::string& message) {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    seen.push_back(message);
    server->PostMessage("echo " + message);
    // Quotes and the newline have to be escaped in JSON. The lone byte ff is not valid UTF-8 and
    // comes out as U+FFFD, the bytes ef bf bd.
    server->PostMessage("\"quoted\"\n\xff");
  });

  const RawAnswer answer = ExchangeWhileDraining(port, PageRequest(port, "POST", Path("message"), "Hello there"));
  EXPECT_EQ(answer.status, 200);
  EXPECT_NE(answer.head.find("Content-Type: application/json"), std::string::npos);
  EXPECT_EQ(answer.body, "[\"echo Hello there\",\"\\\"quoted\\\"\\n\xef\xbf\xbd\"]");
  EXPECT_EQ(seen, std::vector<std::string>{"Hello there"});

  // What the game posts between messages goes out with the next answer, oldest first.
  server->PostMessage("later");
  // Without a handler nobody sees the next message, but its answer still collects "later" from the
  // queue.
  server->SetMessageHandler(nullptr);
  EXPECT_EQ(ExchangeWhileDraining(port, PageRequest(port, "POST", Path("message"), "x")).body, "[\"later\"]");
  // The previous answer emptied the queue, so this one is an empty list. An empty body is an
  // acceptable message and is not counted as refused.
  EXPECT_EQ(ExchangeWhileDraining(port, PageRequest(port, "POST", Path("message"), "")).body, "[]");
  EXPECT_EQ(server->refusedRequests(), 0u);
}

TEST_F(BridgeServerTest, AnAnswerGoesOutEmptyWhenTheGameDoesNotHandleItInTime) {
  ServerLimits limits;
  limits.answerTimeout = std::chrono::milliseconds(100);
  auto server = Started(limits);
  int handled = 0;
  server->SetMessageHandler([&](const std::string&) { ++handled; });
  // Sent from this thread, so nothing drains the queue while the exchange waits, and the 100 ms
  // limit runs out.
  const RawAnswer answer = Exchange(server->port(), PageRequest(server->port(), "POST", Path("message"), "late"));
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, "[]");
  // The timeout ends the wait for an answer but leaves the message in the queue, where one drain
  // finds it.
  EXPECT_EQ(MainThreadQueue::Main().Drain(), 1u);
  EXPECT_EQ(handled, 1) << "the game still sees the message";
}

TEST_F(BridgeServerTest, SlowAndSurplusConnectionsAreCutOff) {
  ServerLimits limits;
  limits.requestTimeout = std::chrono::milliseconds(100);
  limits.maxConnections = 2;
  auto server = Started(limits);
  const int port = server->port();
  // The blank line that ends the head never comes, so the server gives up after 100 ms and says so
  // with 408.
  EXPECT_EQ(Exchange(port, "GET / HTTP/1.1\r\nHost: 127.0.0.1").status, 408);

  limits.requestTimeout = std::chrono::seconds(10);
  // The ten-second limit keeps the unfinished requests below from timing out during the test. The
  // limit of two connections is still set from above.
  server = Started(limits);
  const int busyPort = server->port();
  std::vector<std::future<RawAnswer>> idle;
  for (int i = 0; i < 2; ++i)
    idle.push_back(std::async(std::launch::async, [busyPort] { return Exchange(busyPort, "GET / HT"); }));
  // Gives both unfinished requests time to take up the two places. If the third came first, it
  // would be answered.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const RawAnswer third = Exchange(busyPort, PageRequest(busyPort, "GET", Path()));
  EXPECT_TRUE(third.connected);
  EXPECT_EQ(third.status, 0) << "closed without an answer while two connections are open";
  server.reset();  // the idle ones end with the server
  // Status 0 and not 408 shows that the shutdown ended these connections, not the request timeout.
  for (auto& f : idle) EXPECT_EQ(f.get().status, 0);
}

TEST_F(BridgeServerTest, AMessageThatArrivesAfterTheServerIsGoneReachesNoOne) {
  auto server = Started();
  int handled = 0;
  server->SetMessageHandler([&](const std::string&) { ++handled; });
  const int port = server->port();
  auto answer =
      std::async(std::launch::async, [&] { return Exchange(port, PageRequest(port, "POST", Path("message"), "bye")); });
  while (MainThreadQueue::Main().Pending() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The message is queued but not yet run at this point, because the loop above only watches the
  // queue and does not drain it.
  server.reset();
  EXPECT_EQ(answer.get().status, 0);
  // The queued entry outlives the server and still runs, so it counts as one, but it must not
  // reach the handler.
  EXPECT_EQ(MainThreadQueue::Main().Drain(), 1u);
  EXPECT_EQ(handled, 0);
}

TEST_F(BridgeServerTest, MessagesNobodyCollectsAreBoundedOldestFirst) {
  ServerLimits limits;
  limits.maxQueuedMessages = 3;
  auto server = Started(limits);
  // With room for three, posting "4" pushes out "1" and posting "5" pushes out "2", which leaves
  // "3", "4" and "5" and logs two warnings.
  for (const char* m : {"1", "2", "3", "4", "5"}) server->PostMessage(m);
  EXPECT_EQ(ExchangeWhileDraining(server->port(), PageRequest(server->port(), "POST", Path("message"), "x")).body,
            "[\"3\",\"4\",\"5\"]");
  const auto warned = std::count_if(log_.begin(), log_.end(), [](const std::string& line) {
    return line.find("oldest was dropped") != std::string::npos;
  });
  EXPECT_EQ(warned, 2);
}

TEST_F(BridgeServerTest, TheSecretNeverReachesTheLog) {
  auto server = Started();
  server->SetDocument("<p>x</p>");
  const int port = server->port();
  // The secret goes in three ways: in a path that is served, in a path that is refused for its
  // missing slash, and as the text of a message.
  Exchange(port, PageRequest(port, "GET", Path()));
  Exchange(port, PageRequest(port, "GET", "/" + secret_));
  ExchangeWhileDraining(port, PageRequest(port, "POST", Path("message"), secret_));
  // Stopping the server before the check brings the lines logged at shutdown into it as well.
  server.reset();
  // An empty string is found in every line, so without a secret the loop would fail for the wrong
  // reason.
  ASSERT_FALSE(secret_.empty());
  for (const std::string& line : log_) EXPECT_EQ(line.find(secret_), std::string::npos) << line;
}

}  // namespace
