// SPDX-License-Identifier: MIT
#include "server/service.h"

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

#include "demo/parse_number.h"
#include "rules/daily.h"

namespace server {

namespace {

using nlohmann::json;

// contentType keeps its default, application/json, so only JSON answers are built here. dump()
// throws on text that is not valid UTF-8.
Answer Json(int status, const json& value) {
  Answer answer;
  answer.status = status;
  answer.body = value.dump();
  return answer;
}

Answer Error(int status, const std::string& why) {
  return Json(status, {{"error", why}});
}

// Works byte by byte: the bytes of a multi-byte UTF-8 character match no case and pass through
// unchanged. Both kinds of quote are replaced too, so the result also fits inside a quoted
// attribute.
std::string HtmlEscaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The id of a path's last part: digits only, no sign, no leading zero.
bool IdOf(std::string_view text, int64_t* id) {
  // The empty test comes first because front() needs a character. Refusing a leading zero gives
  // each id one spelling: "12" is 12, while "012", "0" and "" are refused.
  return !text.empty() && text.front() != '0' && ParseNumber(text, id) && *id > 0;
}

// The day's ranking, read from the database when it is not kept, or was
// marked stale and read more than RankingRereadMs ago; `fresh` reads it again
// whatever is kept.
std::shared_ptr<const DayRanking> RankingFor(RankingCache& cache, pqxx::connection& db, int32_t day,
                                             bool fresh) {
  // Taken before the database is read, so that readAt is never later than the data it describes.
  const auto now = std::chrono::steady_clock::now();
  if (!fresh) {
    // Held for the lookup only, not during the query below. Two threads may therefore read the
    // same day at once, and the one that finishes last is kept.
    std::lock_guard lock(cache.mutex);
    const auto kept = cache.days.find(day);
    // A ranking not marked stale is served whatever its age. One marked stale is still served
    // until 1000 ms after its read: at 400 ms the old one is returned, at 1000 ms the database is
    // asked.
    if (kept != cache.days.end() &&
        (!kept->second.stale ||
         now - kept->second.readAt < std::chrono::milliseconds(RankingRereadMs)))
      return kept->second.ranking;
  }
  // Filled while only this thread can see it, then shared as const. Readers may go on using it
  // without the lock after the cache has replaced or dropped it.
  auto ranking = std::make_shared<DayRanking>();
  ranking->day = day;
  ranking->results = RankingOf(db, day);
  for (size_t i = 0; i < ranking->results.size(); ++i)
    ranking->placeOf[ranking->results[i].id] = static_cast<int64_t>(i) + 1;
  std::lock_guard lock(cache.mutex);
  cache.days[day] = KeptRanking{ranking, now, false};
  // Only the last eight days are asked for often; older ones are read again.
  while (cache.days.size() > 16) cache.days.erase(cache.days.begin());
  // The trimming above drops the smallest day first, which can be the one just stored when 16
  // later days are kept. This pointer keeps the ranking alive for the caller even then.
  return ranking;
}

std::string ShortLink(const Config& config, int64_t id) {
  return config.publicUrl + "/g/" + std::to_string(id);
}

// The checks that need only the request run first, so a malformed body is refused without a query.
// StoreSubmission then decides what depends on earlier submissions.
Answer Submit(const Config& config, pqxx::connection& db, const Request& request) {
  // With exceptions switched off by the last argument, a parse error comes back as a discarded
  // value, tested next.
  const json body = json::parse(request.body, nullptr, false);
  if (body.is_discarded())
    return Error(400, "the body is not JSON");
  if (!body.is_object())
    return Error(400, "the body is not a JSON object");
  // Must come before the reads below: body is const, so indexing it needs a key that exists, and
  // get<std::string> throws on a value of another type.
  for (const char* field : {"name", "key", "link"}) {
    if (!body.contains(field) || !body[field].is_string())
      return Error(400, std::string("the field \"") + field + "\" is missing or not text");
  }
  Submission s;
  s.name = body["name"].get<std::string>();
  const std::string key = body["key"].get<std::string>();
  s.link = body["link"].get<std::string>();
  std::string why;
  if (!NameHolds(s.name, &why))
    return Error(400, why);
  if (!KeyHolds(key))
    return Error(400, "a key is 64 hex digits");
  LinkGlance glance;
  if (!GlanceAtLink(s.link, &glance, &why))
    return Error(400, why);
  // Only the digest goes into the submission; the key itself is not handed to the store.
  s.keyDigest = KeyDigest(key);
  s.address = request.address;
  // A link is kept as its payload, so that one game in two spellings is one.
  const size_t hash = s.link.rfind('#');
  // Cuts through the last '#': "page#abc" and "abc" both become "abc". A link without '#' is kept
  // whole.
  if (hash != std::string::npos)
    s.link = s.link.substr(hash + 1);
  // Taken after the cut, because link_digest is the unique column by which the store recognises a
  // game already sent.
  s.linkDigest = Sha256Hex(s.link);
  // The day is provisional: VerifyNext writes the verdict's day over it when the game is verified.
  s.day = glance.day;
  s.submittedDay = Today(config);
  const StoreAnswer stored = StoreSubmission(db, s);
  // New and Again get the same answer, so a client that lost the reply can send the game again and
  // receive the same id. TooMany leaves the switch for the 429 below.
  switch (stored.stored) {
    case Stored::New:
    case Stored::Again:
      // An unsigned number, as the game reads an id.
      return Json(202, {{"id", static_cast<uint64_t>(stored.id)}});
    case Stored::OtherPlayer:
      return Error(400, "another player sent this game first");
    case Stored::NameTaken:
      return Error(400, "the name is another player's");
    case Stored::TooMany:
      break;
  }
  return Error(429, "more than " + std::to_string(SubmissionsAMinute) + " submissions a minute");
}

Answer Result(RankingCache& cache, pqxx::connection& db, int64_t id) {
  const std::optional<SubmissionState> state = StateOf(db, id);
  if (!state)
    return Error(404, "no submission has this id");
  if (state->state == "pending")
    return Json(200, {{"state", "pending"}});
  if (state->state == "refused")
    return Json(200, {{"state", "refused"}, {"reason", state->reason}});
  // The state and the ranking are read separately, so a kept ranking can be older than the verdict
  // just seen. If the id has no place in it, one fresh read follows, past the once-a-second limit.
  std::shared_ptr<const DayRanking> ranking = RankingFor(cache, db, state->day, false);
  if (!ranking->placeOf.count(id))
    ranking = RankingFor(cache, db, state->day, true);
  const auto place = ranking->placeOf.find(id);
  if (place == ranking->placeOf.end())
    return Error(503, "the ranking is being read again");
  // Both numbers come from the same ranking object, so the place cannot exceed the total even if
  // another thread replaces the kept ranking meanwhile.
  return Json(200, {{"state", "verified"},
                    {"place", place->second},
                    {"of", ranking->results.size()},
                    {"day", DateText(state->day)}});
}

json ResultJson(const Config& config, const RankedResult& result, int64_t place) {
  return {
      {"place", place},           {"name", result.name},   {"cleared", result.cleared},
      {"time_ms", result.timeMs}, {"score", result.score}, {"link", ShortLink(config, result.id)}};
}

Answer Ranking(const Config& config, RankingCache& cache, pqxx::connection& db, int32_t day,
               int64_t from) {
  const std::shared_ptr<const DayRanking> ranking = RankingFor(cache, db, day, false);
  // Made an array explicitly, so that a page without results is written as [] and not as null.
  json results = json::array();
  const int64_t count = static_cast<int64_t>(ranking->results.size());
  // Places count from 1 and the vector from 0. With 250 results, from=201 gives places 201 to 250,
  // and from=251 gives an empty page with status 200.
  for (int64_t place = from; place < from + RankingPage && place <= count; ++place)
    results.push_back(ResultJson(config, ranking->results[static_cast<size_t>(place - 1)], place));
  Answer answer = Json(
      200,
      {{"day", DateText(day)}, {"of", count}, {"from", from}, {"results", std::move(results)}});
  return answer;
}

// Tenths are cut, not rounded: 83456 ms is 83 whole seconds and 456 ms over, giving "1:23.4".
// Minutes are not carried into hours.
std::string TimeText(int32_t ms) {
  const int32_t seconds = ms / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d.%d", seconds / 60, seconds % 60, (ms % 1000) / 100);
  return text;
}

std::string DayTable(const DayRanking& ranking, size_t shown) {
  std::string html;
  if (ranking.results.empty())
    return "<p>No verified game yet.</p>\n";
  html += "<table><tr><th>#</th><th>Name</th><th>Result</th><th></th></tr>\n";
  for (size_t i = 0; i < ranking.results.size() && i < shown; ++i) {
    const RankedResult& r = ranking.results[i];
    // The name is the players' own text and has to be escaped; the other cells are built from
    // numbers and fixed words.
    html += "<tr><td>" + std::to_string(i + 1) + "</td><td>" + HtmlEscaped(r.name) + "</td><td>" +
            (r.cleared ? "cleared in " + TimeText(r.timeMs) : std::to_string(r.score) + " points") +
            "</td><td><a href=\"/g/" + std::to_string(r.id) + "\">Watch</a></td></tr>\n";
  }
  html += "</table>\n";
  if (ranking.results.size() > shown)
    html += "<p>" + std::to_string(ranking.results.size()) + " players in all.</p>\n";
  return html;
}

Answer FrontPage(const Config& config, RankingCache& cache, pqxx::connection& db) {
  const int32_t today = Today(config);
  {
    // This block must end before RankingFor is called below: it locks the same mutex, which a
    // thread cannot lock twice.
    std::lock_guard lock(cache.mutex);
    // A page made on an earlier day is not reused, even if no result has arrived since, because
    // its headings and range of days would be wrong.
    if (!cache.page.empty() && cache.pageDay == today &&
        (!cache.pageStale || std::chrono::steady_clock::now() - cache.pageMadeAt <
                                 std::chrono::milliseconds(RankingRereadMs))) {
      Answer answer;
      answer.contentType = "text/html; charset=utf-8";
      answer.body = cache.page;
      return answer;
    }
  }
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>Tarvanel: today's jar</title>\n<style>\n"
      "body{font-family:sans-serif;max-width:40em;margin:0 auto;padding:0.5em;line-height:1.4}\n"
      "table{width:100%;border-collapse:collapse}td,th{padding:0.3em;text-align:left;"
      "border-bottom:1px solid #ccc}a{padding:0.3em}\n</style></head><body>\n"
      "<h1>Today's jar</h1>\n";
  // Today and up to seven days before it, newest first. Days below 0 are left out, so on day 3 the
  // page shows 3, 2, 1 and 0.
  for (int32_t day = today; day >= today - 7 && day >= 0; --day) {
    const std::shared_ptr<const DayRanking> ranking = RankingFor(cache, db, day, false);
    html += "<h2>" + DateText(day) + (day == today ? " (today)" : "") + "</h2>\n";
    html += DayTable(*ranking, day == today ? 20 : 10);
  }
  html +=
      "<p>Every result here was replayed by the server with the game's rules before it "
      "counted.</p>\n</body></html>\n";
  {
    std::lock_guard lock(cache.mutex);
    cache.page = html;
    cache.pageDay = today;
    cache.pageMadeAt = std::chrono::steady_clock::now();
    cache.pageStale = false;
    // RankingFor may have served a ranking still marked stale, or a mark may have come while the
    // page was built. Flagging the page here limits its use to RankingRereadMs instead of the
    // whole day.
    for (const auto& [day, kept] : cache.days) {
      if (day >= today - 7 && day <= today && kept.stale)
        cache.pageStale = true;
    }
  }
  Answer answer;
  answer.contentType = "text/html; charset=utf-8";
  answer.body = std::move(html);
  return answer;
}

Answer Game(const Config& config, pqxx::connection& db, int64_t id, bool wantsHtml) {
  const std::optional<std::string> link = VerifiedLink(db, id);
  if (!link)
    return Error(404, "no verified game has this id");
  Answer answer;
  // Without a configured game page there is nowhere to redirect to, so a browser also gets the
  // link as plain text.
  if (wantsHtml && !config.page.empty()) {
    answer.status = 303;
    answer.location = config.page + "#" + *link;
    answer.contentType = "text/plain";
    return answer;
  }
  answer.contentType = "text/plain; charset=utf-8";
  answer.body = *link + "\n";
  return answer;
}

}  // namespace

// Rankings are marked, not erased, so RankingFor can go on serving the old one until its second is
// over. The page is cleared at once, but may be rebuilt from such an old ranking; FrontPage then
// flags it stale.
void ForgetRanking(RankingCache& cache, int32_t day) {
  std::lock_guard lock(cache.mutex);
  for (auto& [kept, ranking] : cache.days) {
    if (day < 0 || kept == day)
      ranking.stale = true;
  }
  cache.page.clear();
}

int32_t Today(const Config& config) {
  // Day 0 can be pinned too; only a negative value means the clock.
  if (config.today >= 0)
    return config.today;
  return DayOfSeconds(static_cast<int64_t>(std::time(nullptr)));
}

Answer BadRequest(const std::string& why) {
  return Error(400, why);
}

Answer Handle(const Config& config, RankingCache& cache, pqxx::connection& db,
              const Request& request) {
  // Both views point into request.target, so they hold only as long as the request does.
  std::string_view path = request.target;
  std::string_view query;
  const size_t mark = path.find('?');
  if (mark != std::string_view::npos) {
    query = path.substr(mark + 1);
    path = path.substr(0, mark);
  }
  const bool get = request.method == "GET";
  int64_t id = 0;
  // A page of the game on another site asks before it POSTs JSON.
  if (request.method == "OPTIONS" && path.rfind("/api/", 0) == 0)
    return Answer{204, "text/plain", "", ""};
  // Stands before the GET test because this is the one path that takes POST.
  if (path == "/api/results") {
    if (request.method != "POST")
      return Error(405, "results are sent with POST");
    return Submit(config, db, request);
  }
  if (!get)
    return Error(405, "only GET here");
  // Both "/api/results/" and "/api/ranking/" are 13 characters long, hence substr(13) in the two
  // branches.
  if (path.rfind("/api/results/", 0) == 0) {
    if (!IdOf(path.substr(13), &id))
      return Error(404, "no submission has this id");
    return Result(cache, db, id);
  }
  if (path.rfind("/api/ranking/", 0) == 0) {
    const int32_t day = DayOfDateText(path.substr(13));
    if (day < 0)
      return Error(404, "a ranking is of a date YYYY-MM-DD");
    // Stays 1 without a query, and also for a bare '?', which leaves the query empty. "from=101"
    // passes "101" to IdOf, so 0 and negative places are refused.
    int64_t from = 1;
    if (!query.empty() && (query.rfind("from=", 0) != 0 || !IdOf(query.substr(5), &from)))
      return Error(400, "the only question a ranking takes is from=PLACE");
    return Ranking(config, cache, db, day, from);
  }
  if (path.rfind("/g/", 0) == 0) {
    if (!IdOf(path.substr(3), &id))
      return Error(404, "no verified game has this id");
    return Game(config, db, id, request.wantsHtml);
  }
  if (path == "/")
    return FrontPage(config, cache, db);
  return Error(404, "nothing here");
}

}  // namespace server
