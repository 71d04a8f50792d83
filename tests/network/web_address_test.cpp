// SPDX-License-Identifier: MIT
// Which addresses the game sends to, the same in every home; and the test
// double's server, which the game's online tests answer from.
#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "platform/platform.h"

namespace {

TEST(WebAddressTest, OnlyHttpsOrThisMachine) {
  struct Case {
    const char* address;
    bool allowed;
  };
  const Case cases[] = {
      {"https://tarvanel.example/api/results", true},
      {"https://tarvanel.example:8443/g/12", true},
      {"https://[2001:db8::1]/api", true},
      {"http://127.0.0.1:8080/api/results", true},
      {"http://localhost/api", true},
      {"http://[::1]:9000/", true},
      {"http://tarvanel.example/api", false},  // plain HTTP leaves the machine
      {"http://127.0.0.1.example/api", false},
      {"http://localhost@tarvanel.example/", false},
      {"https://user:secret@tarvanel.example/", false},
      {"ftp://tarvanel.example/", false},
      {"HTTPS://tarvanel.example/", false},
      {"https://", false},
      {"https://:8080/", false},
      {"https://tarvanel.example:0/", false},
      {"https://tarvanel.example:65536/", false},
      {"https://tarvanel.example:80a/", false},
      {"https://[::1/", false},
      {"https://tarvanel.example/a b", false},
      {"https://tarvanel.example/\n", false},
      {"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::AllowedWebAddress(c.address), c.allowed) << c.address;
  EXPECT_FALSE(platform::AllowedWebAddress("https://tarvanel.example/" + std::string(2000, 'a')));
}

TEST(FakeServerTest, AnswersFromItsTableAfterItsPolls) {
  fake::Reset();
  fake::Get().serverAnswers["GET http://127.0.0.1:8080/api/ranking/2027-01-03"] = {
      platform::RequestState::Answered, 200, "[]"};
  fake::Get().pollsBeforeAnswer = 2;
  const platform::Request known =
      platform::StartRequest("GET", "http://127.0.0.1:8080/api/ranking/2027-01-03", "");
  const platform::Request unknown =
      platform::StartRequest("POST", "http://127.0.0.1:8080/api/nothing", "{}");
  EXPECT_EQ(platform::PollRequest(known).state, platform::RequestState::Waiting);
  EXPECT_EQ(platform::PollRequest(known).state, platform::RequestState::Waiting);
  const platform::Answer answer = platform::PollRequest(known);
  EXPECT_EQ(answer.state, platform::RequestState::Answered);
  EXPECT_EQ(answer.body, "[]");
  EXPECT_EQ(platform::PollRequest(known).state, platform::RequestState::Failed);
  platform::PollRequest(unknown);
  platform::PollRequest(unknown);
  EXPECT_EQ(platform::PollRequest(unknown).state, platform::RequestState::Failed);
  ASSERT_EQ(fake::Get().requests.size(), 2u);
  EXPECT_EQ(fake::Get().requests[1].body, "{}");
  EXPECT_EQ(platform::StartRequest("GET", "http://tarvanel.example/", ""), 0);
}

}  // namespace
