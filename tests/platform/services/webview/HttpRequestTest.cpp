/*
 * Feeds complete, partial and malformed request text to ParseRequest and checks the state it
 * reports. The parser works on the bytes received so far and answers Complete with the request,
 * NeedMore, or Bad with the HTTP status to send back. No socket is involved, so each case is a
 * plain string.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/services/webview/HttpRequest.hpp"

namespace {

using engine::webview::ParseRequest;
using engine::webview::ParseResult;
using State = ParseResult::State;

TEST(WebViewHttpRequest, ReadsMethodTargetHeadersAndBody) {
  // Content-Length 5 ends the body after "hello", and the surplus bytes stay out of it. The blanks
  // around the 5 are trimmed, and the header is found in lower case although it was sent in
  // capitals.
  const ParseResult parsed =
      ParseRequest("POST /abc/message?x=1 HTTP/1.1\r\nHost: 127.0.0.1:9\r\nCONTENT-length:  5 \r\n\r\nhelloEXTRA");
  ASSERT_EQ(parsed.state, State::Complete);
  EXPECT_EQ(parsed.request.method, "POST");
  EXPECT_EQ(parsed.request.path, "/abc/message");
  EXPECT_EQ(parsed.request.query, "x=1");
  EXPECT_EQ(parsed.request.Header("content-length"), "5");
  EXPECT_EQ(parsed.request.Header("host"), "127.0.0.1:9");
  EXPECT_FALSE(parsed.request.Header("origin"));
  EXPECT_EQ(parsed.request.body, "hello");
}

TEST(WebViewHttpRequest, WaitsForTheWholeHeadAndBody) {
  // Nothing at all, a head without its closing blank line, and two of four promised body bytes:
  // none is an error yet.
  for (const char* partial : {"", "GET / HTTP/1.1\r\nHost: a", "POST / HTTP/1.1\r\nContent-Length: 4\r\n\r\nab"}) {
    SCOPED_TRACE(partial);
    EXPECT_EQ(ParseRequest(partial).state, State::NeedMore);
  }
}

TEST(WebViewHttpRequest, RefusesWhatABrowserNeverSends) {
  const std::string big(9000, 'a');
  // Repeated Host, Origin and Content-Length are refused even when both values agree. Length 65537
  // is one past the limit, and the twenty-digit length does not fit 64 bits, so it must give 413
  // and not wrap round to a small number. The last row is Bad and not NeedMore, since waiting for
  // the end would let an endless head grow.
  const struct {
    const char* why;
    std::string request;
    int status;
  } cases[] = {
      {"no target", "GET HTTP/1.1\r\n\r\n", 400},
      {"one word", "GARBAGE\r\n\r\n", 400},
      {"absolute-form target", "GET http://127.0.0.1/ HTTP/1.1\r\n\r\n", 400},
      {"asterisk target", "OPTIONS * HTTP/1.1\r\n\r\n", 400},
      {"space in the method", "G T / HTTP/1.1\r\n\r\n", 400},
      {"control byte in the target", "GET /a\x01 HTTP/1.1\r\n\r\n", 400},
      {"other version", "GET / HTTP/2.0\r\n\r\n", 505},
      {"no version", "GET / FTP\r\n\r\n", 400},
      {"folded header", "GET / HTTP/1.1\r\nHost: a\r\n b\r\n\r\n", 400},
      {"header without colon", "GET / HTTP/1.1\r\nHost\r\n\r\n", 400},
      {"space before the colon", "GET / HTTP/1.1\r\nHost : a\r\n\r\n", 400},
      {"control byte in a value", "GET / HTTP/1.1\r\nX: a\x01\r\n\r\n", 400},
      {"two hosts", "GET / HTTP/1.1\r\nHost: a\r\nhost: b\r\n\r\n", 400},
      {"two lengths", "POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 1\r\n\r\nab", 400},
      {"two origins", "GET / HTTP/1.1\r\nOrigin: a\r\nOrigin: a\r\n\r\n", 400},
      {"signed length", "POST / HTTP/1.1\r\nContent-Length: +1\r\n\r\na", 400},
      {"empty length", "POST / HTTP/1.1\r\nContent-Length:\r\n\r\n", 400},
      {"chunked body", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 501},
      {"body over 64 KiB", "POST / HTTP/1.1\r\nContent-Length: 65537\r\n\r\n", 413},
      {"huge length", "POST / HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n", 413},
      {"head over 8 KiB", "GET / HTTP/1.1\r\nX: " + big + "\r\n\r\n", 431},
      {"unfinished head over 8 KiB", "GET / HTTP/1.1\r\nX: " + big, 431},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const ParseResult parsed = ParseRequest(c.request);
    EXPECT_EQ(parsed.state, State::Bad);
    EXPECT_EQ(parsed.status, c.status);
  }
}

TEST(WebViewHttpRequest, TakesABodyOfExactlyTheLimitAndCountsHeaders) {
  // Exactly 65536 bytes are still taken; one more is the 413 case above.
  const std::string body(64 * 1024, 'x');
  const ParseResult full =
      ParseRequest("POST / HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
  ASSERT_EQ(full.state, State::Complete);
  EXPECT_EQ(full.request.body.size(), body.size());

  std::string many = "GET / HTTP/1.1\r\n";
  // These 65 short headers come to about 500 bytes, far below 8 KiB, so the 431 is for their
  // number and not their size.
  for (int i = 0; i < 65; ++i) many += "X" + std::to_string(i) + ": v\r\n";
  EXPECT_EQ(ParseRequest(many + "\r\n").status, 431);
}

}  // namespace
