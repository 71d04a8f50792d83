// SPDX-License-Identifier: MIT
// The server's answers, apart from how HTTP carries them: a request as a plain
// record in, an answer out. The rankings are kept in memory between
// submissions; a day's is read again once a verified result of that day is
// noted (from this process or another on the same database).
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/store.h"

namespace server {

struct Config {
  std::string database;  // libpq's connection string or URL
  std::string address = "127.0.0.1";
  uint16_t port = 8080;   // 0: any free port
  int32_t today = -1;     // pinned day (tests); -1: the clock's, in UTC
  int workers = 2;        // verifier threads; 0: none
  int threads = 4;        // threads answering HTTP
  bool proxy = false;     // trust X-Real-IP from a proxy on loopback
  std::string publicUrl;  // the server's address as players reach it
  std::string page;       // the game's page, for Watch links
  std::string holdTaken;  // tests: a worker holds each row it takes, noted in this file
};

struct Request {
  std::string method;
  std::string target;
  std::string body;
  std::string address;  // the client's
  bool wantsHtml = false;
};
struct Answer {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  std::string location;  // for a redirect
};

// A day's ranking as the server keeps it: the results in order and the JSON of
// each page of it.
struct DayRanking {
  int32_t day = -1;
  std::vector<RankedResult> results;
  std::map<int64_t, int64_t> placeOf;  // id -> place, from 1
};

// A day's ranking as one process keeps it: read again once a verified result
// of the day was noted, but at most once a second (RankingRereadMs), so that a
// busy day costs one read a second, however many results arrive.
constexpr int64_t RankingRereadMs = 1000;
struct KeptRanking {
  std::shared_ptr<const DayRanking> ranking;
  std::chrono::steady_clock::time_point readAt;
  bool stale = false;
};
// One process's rankings kept between submissions.
struct RankingCache {
  std::mutex mutex;
  std::map<int32_t, KeptRanking> days;
  std::string page;  // the front page, empty when it must be made again
  int32_t pageDay = -1;
  std::chrono::steady_clock::time_point pageMadeAt;
  bool pageStale = false;  // made of a ranking marked stale: made again after a second
};
// Marks the day's ranking to be read again (a verified result of the day was
// noted), or every day's (-1: the notices may have been missed).
void ForgetRanking(RankingCache& cache, int32_t day);

// The day the server counts as today.
int32_t Today(const Config& config);

// The ranking's results per page of GET /api/ranking.
constexpr int64_t RankingPage = 100;

// Answers one request, with `db` this thread's connection.
Answer Handle(const Config& config, RankingCache& cache, pqxx::connection& db,
              const Request& request);
// The answer for a body over LargestBody, or one that is not HTTP.
Answer BadRequest(const std::string& why);

}  // namespace server
