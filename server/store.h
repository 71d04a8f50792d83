// SPDX-License-Identifier: MIT
// The server's PostgreSQL: its schema (numbered migrations, each applied
// once), the submissions as the queue of replays, the players' names, and the
// verified results each day's ranking is read from. SQL only with parameters.
#pragma once

#include <cstdint>
#include <optional>
#include <pqxx/pqxx>
#include <string>
#include <vector>

#include "server/checks.h"

namespace server {

// The channels on which the processes of one database tell each other: a
// submission was stored (the workers wake), a day's ranking changed.
constexpr const char* SubmittedChannel = "tarvanel_submitted";
constexpr const char* RankingChannel = "tarvanel_ranking";

// The schema's migrations in order: number i + 1 is Migrations()[i].
const std::vector<std::string>& Migrations();
// Applies the migrations the database has not had, each once, under a lock
// that several processes starting at once share. Returns how many it applied.
int Migrate(pqxx::connection& db);

// The submissions one address or one key may send in a minute.
constexpr int64_t SubmissionsAMinute = 10;

struct Submission {
  std::string name;
  std::string keyDigest;  // SHA-256 of the key, hex
  std::string address;    // where it came from, for the limit
  std::string link;
  std::string linkDigest;  // SHA-256 of the link, hex
  int32_t day = -1;        // the jar's day the link names (checked by the replay)
  int32_t submittedDay = -1;
};
enum class Stored : int32_t {
  New,          // stored as a new row, pending
  Again,        // the same key sent the same link before: that row's id
  OtherPlayer,  // another key sent this link first
  NameTaken,    // the name is another key's
  TooMany,      // past the limit of a minute
};
struct StoreAnswer {
  Stored stored = Stored::New;
  int64_t id = 0;
};
// Stores a submission in one transaction: answered only once committed.
StoreAnswer StoreSubmission(pqxx::connection& db, const Submission& submission);

// A submission as GET /api/results/ID tells it.
struct SubmissionState {
  std::string state;  // "pending", "verified" or "refused"
  std::string reason;
  int32_t day = -1;
};
std::optional<SubmissionState> StateOf(pqxx::connection& db, int64_t id);
// The link of a verified submission.
std::optional<std::string> VerifiedLink(pqxx::connection& db, int64_t id);

// One verified result of a day's ranking.
struct RankedResult {
  int64_t id = 0;
  std::string name;
  bool cleared = false;
  int32_t timeMs = 0;
  int32_t score = 0;
};
// The day's verified results in ranking order: cleared games first by the
// shorter time, then the others by the higher score; ties by the earlier
// submission.
std::vector<RankedResult> RankingOf(pqxx::connection& db, int32_t day);

// A worker's turn: takes the oldest pending submission no other worker holds
// (FOR UPDATE SKIP LOCKED), replays it and writes its verdict, in one
// transaction. A worker that dies before the commit leaves the row pending for
// the next. `attempts` is a connection of its own that counts the takes of a
// row, so that a link that kills every worker is refused after a few. `taken`,
// when set, is called with the row's id once it is held (for tests). False
// when there was nothing to take; else `note` tells the verdict in one line.
constexpr int32_t MostReplayAttempts = 3;
bool VerifyNext(pqxx::connection& db, pqxx::connection& attempts,
                void (*taken)(int64_t id, const void* context), const void* context,
                std::string* note);

// Counts of the rows, for the tests and the operator: by state.
struct QueueCounts {
  int64_t pending = 0, verified = 0, refused = 0;
};
QueueCounts CountSubmissions(pqxx::connection& db);

}  // namespace server
