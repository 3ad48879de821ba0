/*
 * Serves a small file over HTTPS with a self-signed certificate and checks when the client accepts
 * it. The test is skipped, with the server's reason, if the server cannot start.
 */
#include <gtest/gtest.h>

#include "platform/services/http/Http.hpp"
#include "platform/services/http/HttpTestSupport.hpp"
#include "support/HttpsServer.hpp"
#include "support/RunBinary.hpp"

using namespace engine;

namespace {

class HttpsTest : public testsupport::HttpFixture {};

TEST_F(HttpsTest, ASelfSignedServerIsRefusedUntilItsCaIsTrusted) {
  const std::string folder = testsupport::MakeTempDir("https");
  testsupport::WriteFile(folder, "remoteconfig.json", R"({"Home_ad_dirt_qv": true})");
  testsupport::HttpsServer server(folder);
  if (!server.ok()) GTEST_SKIP() << server.why();

  HttpOptions options;
  options.timeoutSeconds = 3;
  const HttpResult refused = testsupport::Fetch(server.Url("/remoteconfig.json"), options);
  EXPECT_EQ(refused.status, HttpStatus::CertificateRefused) << refused.error;
  EXPECT_TRUE(refused.body.empty());

  // Nothing but the CA file changes between the two fetches, so the new result comes from trust in
  // that certificate alone.
  options.caFile = server.caFile();
  const HttpResult trusted = testsupport::Fetch(server.Url("/remoteconfig.json"), options);
  EXPECT_EQ(trusted.status, HttpStatus::Ok) << trusted.error;
  EXPECT_EQ(trusted.body, R"({"Home_ad_dirt_qv": true})");

  // The certificate names 127.0.0.1 only: the same server under another name is refused even with the CA.
  const std::string port = server.Url("").substr(std::string("https://127.0.0.1:").size());
  // The port is what remains of the server's address after the fixed prefix, so Url("") must end
  // right after the port number.
  const HttpResult misnamed = testsupport::Fetch("https://localhost:" + port + "/remoteconfig.json", options);
  EXPECT_EQ(misnamed.status, HttpStatus::CertificateRefused) << misnamed.error;
}

}  // namespace
