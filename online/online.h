// SPDX-License-Identifier: MIT
// The game's side of the day's ranking: the day's first result sent to the
// ranking server once the player has turned Online on, what the server says
// of it, and the day's ranking. One request at a time, polled once a frame, so
// nothing waits; what has to outlast the run waits in the player's folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

// Where the day's result stands with the server.
enum class Standing : int32_t {
  None,      // nothing to send today
  Waiting,   // kept in the player's folder until the server takes it
  Pending,   // the server has it and replays it
  Verified,  // it counts: place of all
  Refused,   // it does not count, for `reason`
};

// The day's result to send, and what became of it (submission.json).
struct Submission {
  int32_t day = -1;  // days since 1970-01-01, UTC
  std::string link;  // the game's replay link
  std::string name;  // the name it goes under
  Standing standing = Standing::None;
  std::string id;  // the server's name for it, once stored
  int32_t place = 0;
  int32_t of = 0;
  std::string reason;
  bool operator==(const Submission&) const = default;
};

// One line of a day's ranking as the server gives it.
struct RankingRow {
  int32_t place = 0;
  std::string name;
  bool cleared = false;
  int32_t timeMs = 0;
  int32_t score = 0;
  std::string link;  // the verified game's short link
  bool operator==(const RankingRow&) const = default;
};
struct Ranking {
  int32_t day = -1;
  int32_t of = 0;  // results that day in all
  std::vector<RankingRow> rows;
  bool operator==(const Ranking&) const = default;
};

// What the server is asked now.
enum class Asking : int32_t { Nothing, Submit, Standing, Ranking };

struct OnlineClient {
  bool loaded = false;  // the player's folder has been read this run
  Submission submission;
  Ranking ranking;  // the last one seen, kept for offline (ranking.json)
  Asking asking = Asking::Nothing;
  platform::Request request = 0;
  uint32_t nextTry = 0;        // tick before which nothing more is asked
  bool askNow = false;         // something new to ask: it goes without waiting for nextTry
  int32_t rankingWanted = -1;  // a day whose ranking was asked for
};
extern OnlineClient onlineClient;

// The ranking server's address: TARVANEL_SERVER, else options.cfg's `server`,
// without its trailing '/'; empty when neither names one the game may reach.
std::string ServerAddress();

// Reads what the player's folder keeps of the ranking, once a run.
void LoadOnline();
// The day's first game has ended with this link: kept to send when Online is on
// (now, or as soon as the server answers). A day already sent stays as it is.
void SubmitDailyResult(int32_t day, const std::string& link);
// Asks for the day's ranking when Online is on (the last one seen stays meanwhile).
void AskForRanking(int32_t day);
// One frame of the conversation with the server, at `tick` ms.
void OnlineStep(uint32_t tick);

// The short link of a verified game, or empty.
std::string ShortLink(const Submission& submission);

// ---- The messages (messages.cpp), read as hostile ----
std::string SubmissionRequest(const std::string& name, const std::string& key,
                              const std::string& link);
// The id of a 202 answer; false when the body holds none.
bool ReadStoredAnswer(const std::string& body, std::string* id);
// A result's standing from GET /api/results/ID; false when the body is no answer.
bool ReadStandingAnswer(const std::string& body, Submission* submission);
// A day's ranking from GET /api/ranking/DAY; false when the body is no ranking.
bool ReadRankingAnswer(const std::string& body, Ranking* ranking);
// The reason of a 400 answer, or a word of ours when it gives none.
std::string RefusalReason(const std::string& body);
// submission.json and ranking.json.
std::string SubmissionJson(const Submission& submission);
bool ReadSubmissionJson(const std::string& text, Submission* submission);
std::string RankingJson(const Ranking& ranking);
