// SPDX-License-Identifier: MIT
#include "server/store.h"

#include "rules/daily.h"

namespace server {

namespace {

// The lock the processes of one database take while they migrate.
constexpr int64_t MigrationLock = 0x7461727661;

}  // namespace

// A migration's version is its position in this list, so new ones belong at the end. Changing the
// text of one already applied does nothing to a database that has recorded it.
const std::vector<std::string>& Migrations() {
  static const std::vector<std::string> migrations = {
      // 1: the players' names and the submissions, which are the queue.
      R"(
CREATE TABLE players (
  name_key text PRIMARY KEY,
  name text NOT NULL,
  key_digest text NOT NULL,
  since timestamptz NOT NULL DEFAULT now()
);
CREATE TABLE submissions (
  id bigserial PRIMARY KEY,
  submitted_at timestamptz NOT NULL DEFAULT now(),
  submitted_day integer NOT NULL,
  key_digest text NOT NULL,
  name text NOT NULL,
  address text NOT NULL,
  link text NOT NULL,
  link_digest text NOT NULL UNIQUE,
  day integer NOT NULL,
  state text NOT NULL DEFAULT 'pending' CHECK (state IN ('pending', 'verified', 'refused')),
  reason text NOT NULL DEFAULT '',
  cleared boolean NOT NULL DEFAULT false,
  time_ms integer NOT NULL DEFAULT 0,
  score integer NOT NULL DEFAULT 0,
  decided_at timestamptz
);
CREATE INDEX submissions_pending ON submissions (id) WHERE state = 'pending';
CREATE INDEX submissions_ranking ON submissions (day) WHERE state = 'verified';
CREATE INDEX submissions_by_key ON submissions (key_digest, submitted_at);
CREATE INDEX submissions_by_address ON submissions (address, submitted_at);
CREATE UNIQUE INDEX one_result_a_day ON submissions (key_digest, day) WHERE state = 'verified';
)",
      // 2: how often each row was taken, kept apart from the row and its lock
      // (a reference to the row would wait for that lock).
      R"(
CREATE TABLE replay_attempts (
  id bigint PRIMARY KEY,
  attempts integer NOT NULL
);
)",
  };
  return migrations;
}

int Migrate(pqxx::connection& db) {
  // One transaction holds all the steps, and PostgreSQL rolls back schema changes as well: if one
  // migration fails, none of this run stays.
  pqxx::work w(db);
  // Must come before the version is read. A second process waits here until the first commits,
  // then finds the new versions recorded and applies nothing twice. The end of the transaction
  // releases the lock.
  w.exec_params("SELECT pg_advisory_xact_lock($1)", MigrationLock);
  w.exec(
      "CREATE TABLE IF NOT EXISTS schema_migrations (version integer PRIMARY KEY, "
      "applied_at timestamptz NOT NULL DEFAULT now())");
  const pqxx::row latest = w.exec1("SELECT coalesce(max(version), 0) FROM schema_migrations");
  const int have = latest[0].as<int>();
  const auto& migrations = Migrations();
  int applied = 0;
  // A database at version 1 with two migrations in the list starts at version 2, which is element
  // 1. One that is up to date skips the loop and 0 is returned.
  for (int version = have + 1; version <= static_cast<int>(migrations.size()); ++version) {
    w.exec(migrations[static_cast<size_t>(version - 1)]);
    w.exec_params("INSERT INTO schema_migrations (version) VALUES ($1)", version);
    ++applied;
  }
  w.commit();
  return applied;
}

// Each return before the commit lets the transaction roll back, so a refused submission leaves
// neither a row nor a reserved name.
StoreAnswer StoreSubmission(pqxx::connection& db, const Submission& s) {
  pqxx::work w(db);
  // Asked before the limit is checked, so that sending a stored link again still gets its id when
  // the minute's allowance is used up.
  const pqxx::result same =
      w.exec_params("SELECT id, key_digest FROM submissions WHERE link_digest = $1", s.linkDigest);
  if (!same.empty()) {
    const bool ours = same[0][1].as<std::string>() == s.keyDigest;
    return {ours ? Stored::Again : Stored::OtherPlayer, same[0][0].as<int64_t>()};
  }
  // Column 0 counts by key and column 1 by address, and either alone can reach the limit. The new
  // submission is not counted yet: with ten stored in the last minute, the eleventh is refused.
  const pqxx::row recent = w.exec_params1(
      "SELECT count(*) FILTER (WHERE key_digest = $1), count(*) FILTER (WHERE address = $2) "
      "FROM submissions WHERE (key_digest = $1 OR address = $2) "
      "AND submitted_at > now() - interval '1 minute'",
      s.keyDigest, s.address);
  if (recent[0].as<int64_t>() >= SubmissionsAMinute ||
      recent[1].as<int64_t>() >= SubmissionsAMinute)
    return {Stored::TooMany, 0};
  const std::string nameKey = NameKey(s.name);
  // Claims the name if it is free and otherwise changes nothing. Reading the owner afterwards
  // covers both cases with one comparison: a new name belongs to this key, an old one to whoever
  // claimed it first.
  w.exec_params(
      "INSERT INTO players (name_key, name, key_digest) VALUES ($1, $2, $3) "
      "ON CONFLICT (name_key) DO NOTHING",
      nameKey, s.name, s.keyDigest);
  const pqxx::row owner =
      w.exec_params1("SELECT key_digest FROM players WHERE name_key = $1", nameKey);
  if (owner[0].as<std::string>() != s.keyDigest)
    return {Stored::NameTaken, 0};
  const pqxx::result inserted = w.exec_params(
      "INSERT INTO submissions (submitted_day, key_digest, name, address, link, link_digest, day) "
      "VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (link_digest) DO NOTHING RETURNING id",
      s.submittedDay, s.keyDigest, s.name, s.address, s.link, s.linkDigest, s.day);
  if (inserted.empty()) {
    // Another process stored the same link in the meantime: answer as if it came first.
    w.abort();
    // The abort has to come first, as a connection carries one transaction at a time. The second
    // call finds the other row by its digest and answers Again or OtherPlayer.
    return StoreSubmission(db, s);
  }
  // PostgreSQL delivers a notice only at the commit, so a worker woken by it can already see the
  // row.
  w.exec_params("SELECT pg_notify($1, '')", std::string(SubmittedChannel));
  w.commit();
  return {Stored::New, inserted[0][0].as<int64_t>()};
}

// Until the submission is verified, the day is the one its link named; after that it is the
// verdict's.
std::optional<SubmissionState> StateOf(pqxx::connection& db, int64_t id) {
  pqxx::read_transaction r(db);
  const pqxx::result rows =
      r.exec_params("SELECT state, reason, day FROM submissions WHERE id = $1", id);
  if (rows.empty())
    return std::nullopt;
  return SubmissionState{rows[0][0].as<std::string>(), rows[0][1].as<std::string>(),
                         rows[0][2].as<int32_t>()};
}

// A pending or refused id gives the same empty answer as an unknown one.
std::optional<std::string> VerifiedLink(pqxx::connection& db, int64_t id) {
  pqxx::read_transaction r(db);
  const pqxx::result rows =
      r.exec_params("SELECT link FROM submissions WHERE id = $1 AND state = 'verified'", id);
  if (rows.empty())
    return std::nullopt;
  return rows[0][0].as<std::string>();
}

std::vector<RankedResult> RankingOf(pqxx::connection& db, int32_t day) {
  pqxx::read_transaction r(db);
  // The CASE is null for games not cleared, so their time plays no part and the score orders them.
  // Among cleared games 60000 ms comes before 70000 ms whatever the scores; the score decides only
  // between equal times, then the smaller id.
  const pqxx::result rows = r.exec_params(
      "SELECT id, name, cleared, time_ms, score FROM submissions "
      "WHERE day = $1 AND state = 'verified' "
      "ORDER BY cleared DESC, CASE WHEN cleared THEN time_ms END ASC, score DESC, id ASC",
      day);
  std::vector<RankedResult> ranking;
  ranking.reserve(rows.size());
  for (const pqxx::row& row : rows) {
    // Filled by position: the order of the selected columns must match the order of RankedResult's
    // fields.
    ranking.push_back({row[0].as<int64_t>(), row[1].as<std::string>(), row[2].as<bool>(),
                       row[3].as<int32_t>(), row[4].as<int32_t>()});
  }
  return ranking;
}

bool VerifyNext(pqxx::connection& db, pqxx::connection& attempts,
                void (*taken)(int64_t id, const void* context), const void* context,
                std::string* note) {
  pqxx::work w(db);
  // The row stays locked through the whole replay until the commit, so other workers skip it and
  // take the next pending one.
  const pqxx::result rows = w.exec(
      "SELECT id, link, submitted_day, key_digest FROM submissions WHERE state = 'pending' "
      "ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED");
  if (rows.empty())
    return false;
  const int64_t id = rows[0][0].as<int64_t>();
  const std::string link = rows[0][1].as<std::string>();
  const int32_t submittedDay = rows[0][2].as<int32_t>();
  const std::string keyDigest = rows[0][3].as<std::string>();
  // Counted outside the row's transaction, so that the count outlives a worker
  // that dies with the row held.
  int32_t tries = 0;
  {
    // Needs the second connection because w is open on db. A nontransaction makes the count
    // permanent at once, whatever later happens to w.
    pqxx::nontransaction n(attempts);
    tries = n.exec_params1(
                 "INSERT INTO replay_attempts (id, attempts) VALUES ($1, 1) ON CONFLICT (id) "
                 "DO UPDATE SET attempts = replay_attempts.attempts + 1 RETURNING attempts",
                 id)[0]
                .as<int32_t>();
  }
  if (taken)
    taken(id, context);
  Verdict verdict;
  // The first take counts 1, so takes 1 to 3 replay the link and the fourth refuses it without a
  // replay.
  if (tries > MostReplayAttempts)
    verdict.reason = "its replay never ended";
  else
    verdict = VerifyDailyLink(link, submittedDay);
  // Row locks do not help when two workers hold different games of one key and day. This lock
  // makes the second wait for the first one's commit; without it both could find no earlier
  // result, and the unique index one_result_a_day would fail one update. Two texts with the same
  // hash only cost a needless wait.
  if (verdict.counts) {
    // One result a key and day: the first game verified counts, any later is practice.
    w.exec_params("SELECT pg_advisory_xact_lock(hashtext($1))",
                  keyDigest + " " + std::to_string(verdict.day));
    // Run as a statement after the lock, so that at PostgreSQL's default isolation level it sees a
    // result committed during the wait.
    const pqxx::result earlier = w.exec_params(
        "SELECT 1 FROM submissions WHERE key_digest = $1 AND day = $2 AND state = 'verified'",
        keyDigest, verdict.day);
    if (!earlier.empty()) {
      verdict.counts = false;
      verdict.reason = "practice";
    }
  }
  // Tested again because the search for an earlier result may have turned the verdict into a
  // refusal.
  if (verdict.counts) {
    w.exec_params(
        "UPDATE submissions SET state = 'verified', day = $2, cleared = $3, time_ms = $4, "
        "score = $5, decided_at = now() WHERE id = $1",
        id, verdict.day, verdict.result.cleared, verdict.result.timeMs, verdict.result.score);
    w.exec_params("SELECT pg_notify($1, $2)", std::string(RankingChannel),
                  std::to_string(verdict.day));
  } else {
    w.exec_params(
        "UPDATE submissions SET state = 'refused', reason = $2, decided_at = now() WHERE id = $1",
        id, verdict.reason);
  }
  // Makes the verdict visible, sends the notice and releases both the row and the advisory lock in
  // one step.
  w.commit();
  *note = "submission " + std::to_string(id) +
          (verdict.counts ? " verified: " + DateText(verdict.day) + " " +
                                (verdict.result.cleared ? "cleared " : "lost ") +
                                std::to_string(verdict.result.timeMs) + " ms " +
                                std::to_string(verdict.result.score) + " points"
                          : " refused: " + verdict.reason);
  return true;
}

// One statement gives all three counts, so they describe the same moment even while workers move
// rows between states.
QueueCounts CountSubmissions(pqxx::connection& db) {
  pqxx::read_transaction r(db);
  const pqxx::row row = r.exec1(
      "SELECT count(*) FILTER (WHERE state = 'pending'), count(*) FILTER (WHERE state = "
      "'verified'), count(*) FILTER (WHERE state = 'refused') FROM submissions");
  return {row[0].as<int64_t>(), row[1].as<int64_t>(), row[2].as<int64_t>()};
}

}  // namespace server
