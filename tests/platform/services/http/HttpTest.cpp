/*
 * Runs the HTTP client against a temporary folder and a loopback server, covering file and web
 * addresses, redirects, size and time limits, cancelling, shutdown and pictures. Requests run on
 * worker threads and their answers wait in the main-thread queue until the test drains it, which
 * Fetch, FetchImage and DrainUntil do. The limits in the shared options are small, so a test can
 * cross them quickly; a test that needs others changes a copy. Workers must stop before the server
 * goes away, and the teardown keeps that order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/engine/Engine.hpp"
#include "platform/engine/MainThreadQueue.hpp"
#include "platform/services/http/Http.hpp"
#include "platform/services/http/HttpTestSupport.hpp"
#include "support/LoopbackServer.hpp"
#include "support/RunBinary.hpp"

using namespace engine;
using testsupport::HttpAnswer;
namespace fs = std::filesystem;

namespace {

// A remote folder on disk with a secret beside it, and a loopback server with one path per kind of answer.
class HttpTest : public testsupport::HttpFixture {
 protected:
  void SetUp() override {
    HttpFixture::SetUp();
    dir_ = testsupport::MakeTempDir("http");
    root_ = dir_ + "/remote";
    fs::create_directories(root_ + "/ads2018");
    fs::create_directories(root_ + "/with space");
    testsupport::WriteFile(root_, "ads2018/allcomman.xml", "<GameData/>");
    testsupport::WriteFile(root_, "with space/a b.txt", "spaced");
    // 300 bytes against the cap of 200 set below, like the server's big answers.
    testsupport::WriteFile(root_, "big.txt", std::string(300, 'x'));
    // One level above the served folder, so it can be reached only by leaving that folder.
    testsupport::WriteFile(dir_, "secret.txt", "secret");
    // The link's own path lies inside the folder and its target outside, so comparing path text is
    // not enough to notice it.
    fs::create_symlink(dir_ + "/secret.txt", root_ + "/link.txt");
    // The handler uses server_ itself, which is fine because it runs when a request comes in,
    // after the pointer has been set.
    server_ = std::make_unique<testsupport::LoopbackServer>([this](const std::string& path) {
      if (path == "/ok") return HttpAnswer::Text("hello");
      if (path == "/missing") return HttpAnswer::NotFound();
      if (path == "/broken") return HttpAnswer::Text("oops", 500);
      // The first hop names a full address and the second a bare path with another status code, so
      // one request covers both forms of redirect.
      if (path == "/hop1") return HttpAnswer::Redirect(server_->Url("/hop2"));
      if (path == "/hop2") return HttpAnswer::Redirect("/ok", 301);
      if (path == "/loop") return HttpAnswer::Redirect("/loop");
      // Points at a file that may be read when asked for directly, so a refusal can come only from
      // the redirect.
      if (path == "/tofile") return HttpAnswer::Redirect("file://" + root_ + "/ads2018/allcomman.xml");
      if (path == "/big") return HttpAnswer::Text(std::string(300, 'x'));
      if (path == "/exact") return HttpAnswer::Text(std::string(200, 'x'));
      // Announces no length, so the client has to count the bytes as they come in to notice the
      // cap.
      if (path == "/bigstream") return HttpAnswer{200, std::string(300, 'x'), {}, HttpAnswer::Shape::NoLength};
      if (path == "/cut") return HttpAnswer{200, "<GameData>", {}, HttpAnswer::Shape::CutShort};
      if (path == "/hang") return HttpAnswer{200, {}, {}, HttpAnswer::Shape::Hang};
      // 50 bytes stay well under the cap and keep arriving, so the time limit is what has to end
      // it.
      if (path == "/slow") return HttpAnswer{200, std::string(50, 'x'), {}, HttpAnswer::Shape::Trickle};
      return HttpAnswer::NotFound();
    });
    options_.fileRoot = root_;
    // Lies between the answers: /exact with 200 bytes just fits, /big with 300 does not.
    options_.maxBytes = 200;
    options_.timeoutSeconds = 1;
    options_.connectTimeoutSeconds = 1;
    // /hop1 needs two redirects to reach /ok and stays within this bound, while /loop goes on
    // until it passes it.
    options_.maxRedirects = 3;
  }
  // The base teardown shuts the workers down first, so no request is still talking to the server
  // when it is destroyed.
  void TearDown() override {
    HttpFixture::TearDown();
    server_.reset();
  }

  // The path must start with a slash and already be escaped; nothing is encoded here.
  std::string File(const std::string& path) const { return "file://" + root_ + path; }

  std::string dir_, root_;
  std::unique_ptr<testsupport::LoopbackServer> server_;
  HttpOptions options_;
};

TEST_F(HttpTest, EachKindOfAddressGetsItsAnswer) {
  struct Case {
    const char* what;
    std::string url;
    HttpStatus status;
    std::string body;
  };
  // Escapes are decoded before the folder check: "/ads2018/%2e%2e/%2E%2E/secret.txt" becomes
  // "/ads2018/../../secret.txt", which climbs out of ads2018 and then out of the remote folder to
  // the secret beside it. Port 99999 is above the highest port, 65535, so it is a bad address and
  // not a failed connection.
  const Case cases[] = {
      {"a file inside the folder", File("/ads2018/allcomman.xml"), HttpStatus::Ok, "<GameData/>"},
      {"a file named with escapes", File("/with%20space/a%20b.txt"), HttpStatus::Ok, "spaced"},
      {"a file of localhost", "file://localhost" + root_ + "/ads2018/allcomman.xml", HttpStatus::Ok, "<GameData/>"},
      {"a file outside through ..", File("/../secret.txt"), HttpStatus::OutsideFolder, ""},
      {"a file outside through escaped dots", File("/ads2018/%2e%2e/%2E%2E/secret.txt"), HttpStatus::OutsideFolder, ""},
      {"a link inside that leads outside", File("/link.txt"), HttpStatus::OutsideFolder, ""},
      {"a file of another folder", "file:///etc/hostname", HttpStatus::OutsideFolder, ""},
      {"a file of another host", "file://example.com" + root_ + "/big.txt", HttpStatus::BadUrl, ""},
      {"a missing file", File("/ads2018/none.xml"), HttpStatus::NotFound, ""},
      {"a folder", File("/ads2018/"), HttpStatus::NotFound, ""},
      {"http", server_->Url("/ok"), HttpStatus::Ok, "hello"},
      {"http 404", server_->Url("/missing"), HttpStatus::NotFound, ""},
      {"http 500", server_->Url("/broken"), HttpStatus::HttpError, ""},
      {"redirects within the bound", server_->Url("/hop1"), HttpStatus::Ok, "hello"},
      {"a redirect loop", server_->Url("/loop"), HttpStatus::TooManyRedirects, ""},
      {"a redirect to a file", server_->Url("/tofile"), HttpStatus::ProtocolNotAllowed, ""},
      {"ftp", "ftp://127.0.0.1/x", HttpStatus::ProtocolNotAllowed, ""},
      {"gopher", "gopher://127.0.0.1/x", HttpStatus::ProtocolNotAllowed, ""},
      {"no URL", "not a url", HttpStatus::BadUrl, ""},
      {"nothing", "", HttpStatus::BadUrl, ""},
      {"http without a host", "http://", HttpStatus::BadUrl, ""},
      {"http with a bad port", "http://127.0.0.1:99999/ok", HttpStatus::BadUrl, ""},
      {"a closed port", "http://127.0.0.1:1/ok", HttpStatus::ConnectionFailed, ""},
  };
  for (const Case& c : cases) {
    const HttpResult r = testsupport::Fetch(c.url, options_);
    EXPECT_EQ(r.status, c.status) << c.what << ": " << HttpStatusName(r.status) << " " << r.error;
    // A failed request hands out no body, even if the server sent one: /broken answers "oops" and
    // the result must be empty.
    EXPECT_EQ(r.body, c.body) << c.what;
    // The address that was asked for, not the one the redirects ended at: a fetch of /hop1 still
    // reports /hop1.
    EXPECT_EQ(r.url, c.url) << c.what;
    EXPECT_EQ(r.ok(), r.error.empty()) << c.what << ": errors are reported as errors";
  }
}

// Without a folder, file addresses are refused as a protocol, not as lying outside. The file asked
// for exists, so the missing folder is the sole reason.
TEST_F(HttpTest, FileUrlsNeedAFolderToStayIn) {
  HttpOptions noRoot = options_;
  noRoot.fileRoot.clear();
  EXPECT_EQ(testsupport::Fetch(File("/ads2018/allcomman.xml"), noRoot).status, HttpStatus::ProtocolNotAllowed);
}

TEST_F(HttpTest, BodiesOverTheCapAreRefusedWhileTheyArrive) {
  struct Case {
    const char* what;
    std::string url;
    HttpStatus status;
  };
  // The cap is inclusive: 200 bytes pass and 300 are refused, whether the length is announced,
  // left out or that of a file.
  const Case cases[] = {
      {"announced length over the cap", server_->Url("/big"), HttpStatus::TooLarge},
      {"no length, more than the cap", server_->Url("/bigstream"), HttpStatus::TooLarge},
      {"exactly the cap", server_->Url("/exact"), HttpStatus::Ok},
      {"a file over the cap", File("/big.txt"), HttpStatus::TooLarge},
  };
  for (const Case& c : cases) {
    const HttpResult r = testsupport::Fetch(c.url, options_);
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.error;
    // Checked for refused answers too, so an oversized body is not handed over along with its
    // error.
    EXPECT_LE(r.body.size(), options_.maxBytes) << c.what;
  }
}

TEST_F(HttpTest, BrokenAndStalledAnswersEndAsErrors) {
  struct Case {
    const char* what;
    std::string path;
    HttpStatus status;
  };
  // The first answer delivers part of a document before it breaks off. That part must be dropped,
  // or a caller could take it for the whole.
  const Case cases[] = {
      {"cut short", "/cut", HttpStatus::Truncated},
      {"hanging", "/hang", HttpStatus::Timeout},
      {"trickling", "/slow", HttpStatus::Timeout},
  };
  for (const Case& c : cases) {
    const HttpResult r = testsupport::Fetch(server_->Url(c.path), options_);
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.error;
    EXPECT_TRUE(r.body.empty()) << c.what;
    EXPECT_FALSE(r.error.empty()) << c.what;
  }
}

TEST_F(HttpTest, AnswersArriveOnlyThroughTheMainThreadQueue) {
  // A plain int is enough, because the callbacks run on this thread while the queue is drained and
  // not on a worker.
  int calls = 0;
  Http::Get(server_->Url("/ok"), options_, [&calls](HttpResult r) {
    EXPECT_TRUE(r.ok());
    ++calls;
  });
  // This address is refused without any connection, which makes it the likeliest to answer too
  // early.
  Http::Get("ftp://127.0.0.1/x", options_, [&calls](HttpResult) { ++calls; });
  EXPECT_EQ(calls, 0) << "not even a refused address answers inside Get";
  EXPECT_TRUE(testsupport::DrainUntil([&calls] { return calls == 2; }));

  calls = 0;
  Http::Get(server_->Url("/ok"), options_, [&calls](HttpResult) { ++calls; });
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Waits without draining. Active falls to zero once the worker has finished, and the answer then
  // sits in the queue, which the next checks look at.
  while (Http::Active() > 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(calls, 0) << "finished on the worker, but not run until the main thread drains";
  EXPECT_GT(MainThreadQueue::Main().Pending(), 0u);
  MainThreadQueue::Main().Drain();
  EXPECT_EQ(calls, 1);
}

TEST_F(HttpTest, CancelledAndShutDownRequestsNeverAnswer) {
  int calls = 0;
  const HttpRequestId hanging = Http::Get(server_->Url("/hang"), options_, [&calls](HttpResult) { ++calls; });
  const HttpRequestId done = Http::Get(server_->Url("/ok"), options_, [&calls](HttpResult) { ++calls; });
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Waits until the server has seen /ok, so the cancel below meets a request that is under way or
  // already done and not one still waiting for a worker.
  while (server_->Requests("/ok") == 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  Http::Cancel(hanging);
  Http::Cancel(done);  // finished or not, its answer is not wanted any more
  // This drains the queue as well, so an answer that slipped past the cancel would be counted.
  EXPECT_TRUE(testsupport::DrainUntil([] { return Http::Active() == 0; }));
  MainThreadQueue::Main().Drain();
  EXPECT_EQ(calls, 0);

  for (int i = 0; i < 6; ++i) Http::Get(server_->Url("/hang"), options_, [&calls](HttpResult) { ++calls; });
  EXPECT_LE(Http::Workers(), Http::kWorkers) << "requests beyond the pool wait for a worker";
  // Called while requests are hanging, so it has to break them off. Both counts must be zero as
  // soon as it returns.
  Http::Shutdown();
  EXPECT_EQ(Http::Workers(), 0u);
  EXPECT_EQ(Http::Active(), 0u);
  MainThreadQueue::Main().Drain();
  EXPECT_EQ(calls, 0);

  EXPECT_TRUE(testsupport::Fetch(server_->Url("/ok"), options_).ok()) << "a Get after the shutdown starts again";
}

TEST_F(HttpTest, TheEngineStopsTheWorkersWhenItShutsDown) {
  int calls = 0;
  {
    // The engine lives in this inner block alone, so its destruction at the closing brace is what
    // has to stop the workers.
    Engine engine;
    Http::Get(server_->Url("/hang"), options_, [&calls](HttpResult) { ++calls; });
    // Makes sure there is a worker to stop; otherwise the zero after the block would prove
    // nothing.
    EXPECT_GE(Http::Workers(), 1u);
  }
  EXPECT_EQ(Http::Workers(), 0u);
  MainThreadQueue::Main().Drain();
  EXPECT_EQ(calls, 0);
}

TEST_F(HttpTest, ImagesArePngOrJpegOfABoundedSize) {
  const std::string png = testsupport::ReadFile(DIRTLINE_SOURCE_ASSETS "/remote/icons/trail_kings.png");
  ASSERT_GT(png.size(), 100u);
  std::string huge = png;  // the header claims 5000 x 5000
  // A PNG holds its width and height as two four-byte numbers from offset 16. The length 8 is
  // given because the text begins with a zero byte, which would otherwise end it at once.
  huge.replace(16, 8, std::string("\x00\x00\x13\x88\x00\x00\x13\x88", 8));
  // The first 40 bytes keep the signature and the size header, 33 bytes together, so the picture
  // looks right at first and fails in the data after them.
  std::string damaged = png.substr(0, 40) + std::string(60, '\x55');
  const std::string jpegHeader = "\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xC0\x00\x11\x08\x10\x00\x10\x00";
  testsupport::WriteFile(root_, "icon.png", png);
  testsupport::WriteFile(root_, "huge.png", huge);
  testsupport::WriteFile(root_, "damaged.png", damaged);
  testsupport::WriteFile(root_, "huge.jpg", jpegHeader);
  testsupport::WriteFile(root_, "icon.gif", "GIF89a\x01\x00\x01\x00");
  testsupport::WriteFile(root_, "icon.txt", "<html>not a picture</html>");
  HttpOptions options = options_;
  // The shared cap of 200 bytes is too small for real pictures. A side of 512 lets the 96-pixel
  // icon through and stops one of 5000.
  options.maxBytes = 1 << 20;
  options.maxImageSide = 512;

  const HttpImageResult good = testsupport::FetchImage(File("/icon.png"), options);
  ASSERT_TRUE(good.http.ok()) << good.http.error;
  ASSERT_TRUE(good.texture);
  EXPECT_EQ(good.texture->width(), 96);
  EXPECT_EQ(good.texture->height(), 96);
  // Pixels are packed with red in the highest byte and alpha in the lowest, so the mask 0xFF picks
  // out the opacity.
  EXPECT_EQ(good.texture->GetPixel(0, 0) & 0xFFu, 0u) << "the rounded corner is clear";
  EXPECT_EQ(good.texture->GetPixel(48, 48) & 0xFFu, 0xFFu) << "the middle is opaque";

  // 12 x 8: the left half orange-red, the right half blue.
  testsupport::WriteFile(root_, "halves.jpg", testsupport::ReadFile(DIRTLINE_TEST_DATA "/images/two_halves.jpg"));
  const HttpImageResult jpeg = testsupport::FetchImage(File("/halves.jpg"), options);
  ASSERT_TRUE(jpeg.texture) << jpeg.http.error;
  EXPECT_EQ(jpeg.texture->width(), 12);
  EXPECT_EQ(jpeg.texture->height(), 8);
  const auto red = [](std::uint32_t rgba) { return static_cast<int>(rgba >> 24); };
  const auto blue = [](std::uint32_t rgba) { return static_cast<int>((rgba >> 8) & 0xFFu); };
  // Columns 1 and 10 lie well inside the two halves of the 12. JPEG does not keep colours exactly,
  // so the test asks for a clear margin of 100 and not for exact values.
  EXPECT_GT(red(jpeg.texture->GetPixel(1, 4)), blue(jpeg.texture->GetPixel(1, 4)) + 100);
  EXPECT_GT(blue(jpeg.texture->GetPixel(10, 4)), red(jpeg.texture->GetPixel(10, 4)) + 100);

  struct Case {
    const char* what;
    const char* file;
    HttpStatus status;
  };
  // These files can be read, so what fails is the decoding. The missing one keeps its download
  // error and is not reported as a bad picture.
  const Case cases[] = {
      {"a PNG larger than the side cap", "/huge.png", HttpStatus::NotAnImage},
      {"a damaged PNG", "/damaged.png", HttpStatus::NotAnImage},
      {"a JPEG larger than the side cap", "/huge.jpg", HttpStatus::NotAnImage},
      {"a GIF", "/icon.gif", HttpStatus::NotAnImage},
      {"text", "/icon.txt", HttpStatus::NotAnImage},
      {"a missing picture", "/none.png", HttpStatus::NotFound},
  };
  for (const Case& c : cases) {
    const HttpImageResult r = testsupport::FetchImage(File(c.file), options);
    EXPECT_EQ(r.http.status, c.status) << c.what << ": " << r.http.error;
    EXPECT_FALSE(r.texture) << c.what;
  }
}

}  // namespace
