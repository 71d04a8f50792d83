// SPDX-License-Identifier: MIT
// The home's requests to a web server, against answer_server.py on this machine
// (with_answer_server names its address in TARVANEL_TEST_SERVER).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/platform.h"

namespace {

std::string Server() {
  const char* address = std::getenv("TARVANEL_TEST_SERVER");
  return address != nullptr ? address : "";
}

// Polls the request, as the game does once a frame, until it has ended.
platform::Answer AnswerOf(platform::Request request) {
  platform::Answer answer;
  do {
    answer = platform::PollRequest(request);
  } while (answer.state == platform::RequestState::Waiting);
  return answer;
}

class NetworkTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(Server().empty()) << "run by with_answer_server"; }
};

TEST_F(NetworkTest, AnswersComeBackWithTheirStatusAndBody) {
  struct Case {
    const char* method;
    const char* path;
    const char* body;
    int status;
    const char* answer;
  };
  const Case cases[] = {
      {"GET", "/hello", "", 200, R"({"hello": "world"})"},
      {"POST", "/echo", R"({"name": "Ada"})", 200,
       R"({"body": "{\"name\": \"Ada\"}", "type": "application/json"})"},
      {"GET", "/missing", "", 404, R"({"error": "not here"})"},
      {"GET", "/moved", "", 302, ""},  // no redirect is followed
  };
  for (const Case& c : cases) {
    const platform::Request request = platform::StartRequest(c.method, Server() + c.path, c.body);
    ASSERT_NE(request, 0) << c.path;
    const platform::Answer answer = AnswerOf(request);
    EXPECT_EQ(answer.state, platform::RequestState::Answered) << c.path;
    EXPECT_EQ(answer.status, c.status) << c.path;
    EXPECT_EQ(answer.body, c.answer) << c.path;
  }
}

TEST_F(NetworkTest, SeveralRequestsAtOnceEachGetTheirOwnAnswer) {
  platform::Request requests[4];
  for (int index = 0; index < 4; ++index) {
    const std::string body = "{\"n\": " + std::to_string(index) + "}";
    requests[index] = platform::StartRequest("POST", Server() + "/echo", body);
    ASSERT_NE(requests[index], 0);
  }
  for (int index = 3; index >= 0; --index) {
    const platform::Answer answer = AnswerOf(requests[index]);
    EXPECT_NE(answer.body.find("{\\\"n\\\": " + std::to_string(index) + "}"), std::string::npos)
        << answer.body;
  }
}

TEST_F(NetworkTest, RequestsThatCannotEndWellFail) {
  // An answer longer than the game keeps, and a port where nothing listens.
  EXPECT_EQ(AnswerOf(platform::StartRequest("GET", Server() + "/huge", "")).state,
            platform::RequestState::Failed);
  EXPECT_EQ(AnswerOf(platform::StartRequest("GET", "http://127.0.0.1:1/hello", "")).state,
            platform::RequestState::Failed);
  // A request polled after its end, or cancelled, is no longer there.
  const platform::Request request = platform::StartRequest("GET", Server() + "/hello", "");
  AnswerOf(request);
  EXPECT_EQ(platform::PollRequest(request).state, platform::RequestState::Failed);
  const platform::Request cancelled = platform::StartRequest("GET", Server() + "/hello", "");
  platform::CancelRequest(cancelled);
  EXPECT_EQ(platform::PollRequest(cancelled).state, platform::RequestState::Failed);
}

TEST_F(NetworkTest, NothingIsSentWhereTheGameMayNotSend) {
  EXPECT_EQ(platform::StartRequest("GET", "http://example.org/hello", ""), 0);
  EXPECT_EQ(platform::StartRequest("DELETE", Server() + "/hello", ""), 0);
  EXPECT_EQ(platform::StartRequest("POST", Server() + "/echo",
                                   std::string(platform::RequestBodyLimit + 1, 'x')),
            0);
}

}  // namespace
