// SPDX-License-Identifier: MIT
// The game's side of the day's ranking, against the test double's server: what
// is sent and when, what the answers do, what the player's folder keeps, and
// answers that are not what they should be.
#include "online/online.h"

#include <gtest/gtest.h>

#include "persistence/persistence.h"
#include "persistence/player_files.h"
#include "platform/fake/fake_platform.h"
#include "play/play.h"
#include "rules/daily.h"
#include "state/game_state.h"
#include "tests/temp_folder.h"

namespace {

constexpr const char* Server = "http://127.0.0.1:8080";
const std::string Results = std::string("POST ") + Server + "/api/results";
const std::string Standing7 = std::string("GET ") + Server + "/api/results/7";

class OnlineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::Reset();
    game = GameState{};
    onlineClient = OnlineClient{};
    WritePlayerFiles(true);
    game.online = {true, Server, "Ada"};
    day = DayOfDate("2027-01-03");
  }
  // The frames of `seconds` at 60 a second, from `tick` on.
  void Run(double seconds) {
    for (int frame = 0; frame < seconds * 60; ++frame) OnlineStep(tick += 16);
  }
  static platform::Answer Json(int status, const char* body) {
    return {platform::RequestState::Answered, status, body};
  }

  TempFolder folder;
  uint32_t tick = 1000;
  int32_t day = 0;
};

TEST_F(OnlineTest, NothingLeavesTheMachineWhileOnlineIsOff) {
  game.online.on = false;
  SubmitDailyResult(day, "1.link");
  AskForRanking(day);
  Run(120);
  EXPECT_TRUE(fake::Get().requests.empty());
  EXPECT_FALSE(TempFolder::Read(SubmissionFile).empty()) << "the result waits in the folder";
  EXPECT_TRUE(TempFolder::Read(PlayerKeyFile).empty()) << "no key before a first submission";
}

TEST_F(OnlineTest, TheDaysResultIsSentStoredAndPlaced) {
  fake::Get().serverAnswers[Results] = Json(202, R"({"id": 7})");
  fake::Get().serverAnswers[Standing7] = Json(200, R"({"state": "pending"})");
  SubmitDailyResult(day, "1.link");
  Run(1);
  ASSERT_GE(fake::Get().requests.size(), 1u);
  const auto& sent = fake::Get().requests[0];
  EXPECT_EQ(sent.method + " " + sent.address, Results);
  const std::string key = TempFolder::Read(PlayerKeyFile);
  ASSERT_EQ(key.size(), 65u) << "64 hexadecimal digits and a line feed";
  EXPECT_EQ(sent.body, R"({"key":")" + key.substr(0, 64) + R"(","link":"1.link","name":"Ada"})");
  EXPECT_EQ(onlineClient.submission.standing, Standing::Pending);

  fake::Get().serverAnswers[Standing7] =
      Json(200, R"({"state": "verified", "place": 12, "of": 340})");
  Run(3);
  EXPECT_EQ(onlineClient.submission.standing, Standing::Verified);
  EXPECT_EQ(onlineClient.submission.place, 12);
  EXPECT_EQ(onlineClient.submission.of, 340);
  EXPECT_EQ(ShortLink(onlineClient.submission), std::string(Server) + "/g/7");

  // A later run reads what the folder kept, and sends nothing more of it.
  const size_t requests = fake::Get().requests.size();
  onlineClient = OnlineClient{};
  Run(120);
  EXPECT_EQ(onlineClient.submission.place, 12);
  EXPECT_EQ(fake::Get().requests.size(), requests);
  // The same key for the next day's game.
  SubmitDailyResult(day + 1, "1.next");
  Run(1);
  EXPECT_EQ(TempFolder::Read(PlayerKeyFile), key);
}

TEST_F(OnlineTest, AResultWaitsForAServerThatIsDownAndGoesWithinAMinute) {
  fake::Get().serverUp = false;
  SubmitDailyResult(day, "1.link");
  Run(59);
  EXPECT_EQ(fake::Get().requests.size(), 1u) << "one try, then none for a minute";
  EXPECT_EQ(onlineClient.submission.standing, Standing::Waiting);

  // The game ends and starts again: the result still waits, and goes at once.
  onlineClient = OnlineClient{};
  fake::Get().serverUp = true;
  fake::Get().serverAnswers[Results] = Json(202, R"({"id": "7"})");
  OnlineStep(tick += 16);
  ASSERT_EQ(fake::Get().requests.size(), 2u);
  EXPECT_EQ(fake::Get().requests[1].method + " " + fake::Get().requests[1].address, Results);
  OnlineStep(tick += 16);
  EXPECT_EQ(onlineClient.submission.standing, Standing::Pending);
  EXPECT_EQ(onlineClient.submission.id, "7");
}

TEST_F(OnlineTest, ANewResultGoesAtOnceAfterAWhileWithNothingToSend) {
  fake::Get().serverAnswers[Results] = Json(202, R"({"id": 7})");
  Run(10);  // the menus, then a game: nothing to send meanwhile
  EXPECT_TRUE(fake::Get().requests.empty());
  SubmitDailyResult(day, "1.link");
  OnlineStep(tick += 16);
  ASSERT_EQ(fake::Get().requests.size(), 1u);
  EXPECT_EQ(fake::Get().requests[0].method + " " + fake::Get().requests[0].address, Results);
}

TEST_F(OnlineTest, TheDaysFirstGameIsTheOneSent) {
  SubmitDailyResult(day, "1.first");
  SubmitDailyResult(day, "1.second");
  EXPECT_EQ(onlineClient.submission.link, "1.first");
}

TEST_F(OnlineTest, ARefusalKeepsItsReason) {
  fake::Get().serverAnswers[Results] = Json(400, R"({"reason": "a link that is not a day's jar"})");
  SubmitDailyResult(day, "1.link");
  Run(120);
  EXPECT_EQ(onlineClient.submission.standing, Standing::Refused);
  EXPECT_EQ(onlineClient.submission.reason, "a link that is not a day's jar");
  EXPECT_EQ(fake::Get().requests.size(), 1u);
}

TEST_F(OnlineTest, TheRankingIsKeptForOffline) {
  const std::string ranking = std::string("GET ") + Server + "/api/ranking/2027-01-03";
  fake::Get().serverAnswers[ranking] =
      Json(200, R"({"day": "2027-01-03", "of": 2, "from": 1, "results": [
        {"place": 1, "name": "Ada", "cleared": true, "time_ms": 61000, "score": 900, "link": "x/g/1"},
        {"place": 2, "name": "Bo", "cleared": false, "time_ms": 30000, "score": 100, "link": "x/g/2"}]})");
  AskForRanking(day);
  Run(1);
  ASSERT_EQ(onlineClient.ranking.rows.size(), 2u);
  EXPECT_EQ(onlineClient.ranking.rows[1].name, "Bo");
  fake::Get().serverUp = false;
  onlineClient = OnlineClient{};
  LoadOnline();
  EXPECT_EQ(onlineClient.ranking.of, 2);
  EXPECT_EQ(onlineClient.ranking.rows[0].timeMs, 61000);
}

TEST(OnlineMessagesTest, AnswersThatAreNotWhatTheyShouldBeAreRefused) {
  struct Case {
    const char* body;
    bool read;
  };
  const Case standings[] = {
      {R"({"state": "pending"})", true},
      {R"({"state": "verified", "place": 1, "of": 1})", true},
      {R"({"state": "refused", "reason": "practice"})", true},
      {R"({"state": "verified", "place": 5, "of": 4})", false},
      {R"({"state": "verified", "place": 0, "of": 4})", false},
      {R"({"state": "verified", "place": "1", "of": 4})", false},
      {R"({"state": "refused"})", false},
      {R"({"state": "won"})", false},
      {R"(["pending"])", false},
      {R"({"state": "pending")", false},
      {"", false},
  };
  for (const Case& c : standings) {
    Submission submission;
    EXPECT_EQ(ReadStandingAnswer(c.body, &submission), c.read) << c.body;
  }
  const Case stored[] = {
      {R"({"id": 7})", true},      {R"({"id": "a-7_B"})", true}, {R"({"id": "../admin"})", false},
      {R"({"id": -7})", false},    {R"({"id": 7.5})", false},    {R"({"id": ""})", false},
      {R"({"number": 7})", false},
  };
  for (const Case& c : stored) {
    std::string id;
    EXPECT_EQ(ReadStoredAnswer(c.body, &id), c.read) << c.body;
  }
  const Case rankings[] = {
      {R"({"day": "2027-01-03", "of": 0, "results": []})", true},
      {R"({"day": "2027-13-03", "of": 0, "results": []})", false},
      {R"({"day": "2027-01-03", "of": 0, "results": {}})", false},
      {R"({"day": "2027-01-03", "of": 1, "results": [{"place": 1, "name": "A"}]})", false},
      {R"({"day": "2027-01-03", "of": 1, "results": [{"place": 1, "name": "A", "cleared": 1,
          "time_ms": 1, "score": 1, "link": ""}]})",
       false},
  };
  for (const Case& c : rankings) {
    Ranking ranking;
    EXPECT_EQ(ReadRankingAnswer(c.body, &ranking), c.read) << c.body;
  }
}

TEST(OnlineOptionsTest, TheOnlineLinesOfTheOptionsFile) {
  const OnlineOptions read = ParseOnlineOptions(
      "language = german\nonline = on\nserver = https://x.example\nname = Ada L.\n");
  EXPECT_EQ(read, (OnlineOptions{true, "https://x.example", "Ada L."}));
  EXPECT_EQ(ParseOnlineOptions(OnlineOptionsText(read)), read);
  // A value that does not hold leaves its option at the default.
  const OnlineOptions bad =
      ParseOnlineOptions("online = yes\nserver = a b\nname = " + std::string(17, 'x') + "\n");
  EXPECT_EQ(bad, OnlineOptions{});
  for (const char* name : {"Ada", "a_b-c.d 9", "x"}) EXPECT_TRUE(PlayerNameHolds(name)) << name;
  for (const char* name : {"", " Ada", "Ada ", "Ada!", "12345678901234567", "Ad\na"})
    EXPECT_FALSE(PlayerNameHolds(name)) << name;
}

}  // namespace
