// SPDX-License-Identifier: MIT
// The ranking's messages and files as JSON (nlohmann's reader and writer).
// Everything read comes from a server or a file and is checked: its types, its
// sizes and its values' ranges.
#include <nlohmann/json.hpp>

#include "online/online.h"
#include "rules/daily.h"

namespace {

using nlohmann::json;

// Turns the ranking's JSON into the game's structs and back, for the server's answers and for the
// files kept between runs. The readers parse through Object and take their fields through Text,
// Number and Id, which check type and bounds. ReadStandingAnswer, ReadRankingAnswer and
// ReadSubmissionJson store only after every field has passed, so on false the caller's struct is
// as it was. ReadRankingAnswer also reads back what RankingJson writes, so the keys of the two
// must stay the same.
constexpr size_t LongestText = 2000;     // a link, a reason, a name
constexpr size_t MostRankingRows = 100;  // more than any page shows
constexpr int32_t MostResults = 100000000;

// The parsed body, or a discarded value when it is no JSON object.
json Object(const std::string& body) {
  // The last argument turns exceptions off: broken JSON comes back as a discarded value. Arrays
  // and bare values are turned into the same below, so callers need only the one test.
  json value = json::parse(body, nullptr, false);
  return value.is_object() ? value : json(json::value_t::discarded);
}

bool Text(const json& object, const char* name, std::string* text) {
  auto found = object.find(name);
  if (found == object.end() || !found->is_string())
    return false;
  const std::string& value = found->get_ref<const std::string&>();
  // The size counts bytes, not characters, and is checked before the text is copied.
  if (value.size() > LongestText)
    return false;
  *text = value;
  return true;
}

bool Number(const json& object, const char* name, int32_t low, int32_t high, int32_t* number) {
  auto found = object.find(name);
  if (found == object.end() || !found->is_number_integer())
    return false;
  // Compared in 64 bits, so 3000000000 is refused rather than cut down to 32 bits. An unsigned
  // value past INT64_MAX turns negative here, and is refused too because each caller's `low` is 0
  // or more.
  const int64_t value = found->get<int64_t>();
  if (value < low || value > high)
    return false;
  *number = static_cast<int32_t>(value);
  return true;
}

// An id as the server gives it, a number or a short string, kept as text.
bool Id(const json& object, std::string* id) {
  auto found = object.find("id");
  if (found == object.end())
    return false;
  // The number 42 and the string "42" give the same id. Negative numbers and fractions fall
  // through to the refusal.
  if (found->is_number_unsigned()) {
    *id = std::to_string(found->get<uint64_t>());
  } else if (found->is_string() && !found->get_ref<const std::string&>().empty() &&
             found->get_ref<const std::string&>().size() <= 64) {
    *id = found->get<std::string>();
  } else {
    return false;
  }
  // It goes into addresses: letters, digits, '-' and '_' only.
  for (char c : *id) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
          c == '_'))
      return false;
  }
  return true;
}

// In the order of Standing's values: SubmissionJson picks a name by the value and
// ReadSubmissionJson turns the position back into one. A new standing needs its name here and a
// higher bound in that loop.
constexpr const char* StandingNames[] = {"none", "waiting", "pending", "verified", "refused"};

}  // namespace

std::string SubmissionRequest(const std::string& name, const std::string& key,
                              const std::string& link) {
  return json{{"name", name}, {"key", key}, {"link", link}}.dump();
}

bool ReadStoredAnswer(const std::string& body, std::string* id) {
  const json answer = Object(body);
  return !answer.is_discarded() && Id(answer, id);
}

bool ReadStandingAnswer(const std::string& body, Submission* submission) {
  const json answer = Object(body);
  std::string state;
  if (answer.is_discarded() || !Text(answer, "state", &state))
    return false;
  if (state == "pending") {
    submission->standing = Standing::Pending;
    return true;
  }
  if (state == "refused") {
    std::string reason;
    // A refusal without a reason is no answer at all, and the standing stays what it was.
    if (!Text(answer, "reason", &reason))
      return false;
    submission->standing = Standing::Refused;
    submission->reason = reason;
    return true;
  }
  // `place` is read first because it is the lower bound of `of`: place 7 of 5 is refused, 7 of 7
  // is taken. A state other than the three known ones fails in the same test.
  int32_t place = 0;
  int32_t of = 0;
  if (state != "verified" || !Number(answer, "place", 1, MostResults, &place) ||
      !Number(answer, "of", place, MostResults, &of))
    return false;
  submission->standing = Standing::Verified;
  submission->place = place;
  submission->of = of;
  return true;
}

bool ReadRankingAnswer(const std::string& body, Ranking* ranking) {
  const json answer = Object(body);
  if (answer.is_discarded())
    return false;
  Ranking read;
  std::string day;
  auto results = answer.find("results");
  if (!Text(answer, "day", &day) || (read.day = DayOfDate(day)) < 0 ||
      !Number(answer, "of", 0, MostResults, &read.of) || results == answer.end() ||
      !results->is_array() || results->size() > MostRankingRows)
    return false;
  // One bad row refuses the whole ranking, so a caller never gets a part of one.
  for (const json& result : *results) {
    RankingRow row;
    // The end iterator only fills in for a row that is no object. The is_object test comes first
    // below, so it is not compared in that case.
    auto cleared = result.is_object() ? result.find("cleared") : result.end();
    if (!result.is_object() || !Number(result, "place", 1, MostResults, &row.place) ||
        !Text(result, "name", &row.name) || cleared == result.end() || !cleared->is_boolean() ||
        !Number(result, "time_ms", 0, INT32_MAX, &row.timeMs) ||
        !Number(result, "score", 0, INT32_MAX, &row.score) || !Text(result, "link", &row.link))
      return false;
    row.cleared = cleared->get<bool>();
    read.rows.push_back(std::move(row));
  }
  *ranking = std::move(read);
  return true;
}

std::string RefusalReason(const std::string& body) {
  const json answer = Object(body);
  std::string reason;
  // Text also fails on a reason over LongestText, so such a one falls back to "error" and then to
  // the fixed word. The result is never empty.
  if (!answer.is_discarded() && Text(answer, "reason", &reason) && !reason.empty())
    return reason;
  if (!answer.is_discarded() && Text(answer, "error", &reason) && !reason.empty())
    return reason;
  return "refused";
}

std::string SubmissionJson(const Submission& submission) {
  return json{{"day", DateText(submission.day)},
              {"link", submission.link},
              {"name", submission.name},
              {"standing", StandingNames[static_cast<int>(submission.standing)]},
              {"id", submission.id},
              {"place", submission.place},
              {"of", submission.of},
              {"reason", submission.reason}}
             .dump(1) +
         '\n';
}

bool ReadSubmissionJson(const std::string& text, Submission* submission) {
  const json file = Object(text);
  if (file.is_discarded())
    return false;
  Submission read;
  std::string day;
  std::string standing;
  // Unlike in a verified answer, `place` and `of` may be 0 here, since a result still waiting has
  // neither.
  if (!Text(file, "day", &day) || (read.day = DayOfDate(day)) < 0 ||
      !Text(file, "link", &read.link) || !Text(file, "name", &read.name) ||
      !Text(file, "standing", &standing) || !Text(file, "reason", &read.reason) ||
      !Number(file, "place", 0, MostResults, &read.place) ||
      !Number(file, "of", 0, MostResults, &read.of))
    return false;
  int found = -1;
  for (int index = 0; index < 5; ++index) {
    if (standing == StandingNames[index])
      found = index;
  }
  std::string id;
  auto stored = file.find("id");
  // An empty id is normal before the server has stored the result, so only a filled one goes
  // through Id. A bare number is refused, because SubmissionJson writes the id as a string.
  if (found < 0 || stored == file.end() || !stored->is_string() ||
      (!stored->get_ref<const std::string&>().empty() && !Id(file, &id)))
    return false;
  read.standing = static_cast<Standing>(found);
  read.id = id;
  *submission = std::move(read);
  return true;
}

std::string RankingJson(const Ranking& ranking) {
  json results = json::array();
  for (const RankingRow& row : ranking.rows)
    results.push_back({{"place", row.place},
                       {"name", row.name},
                       {"cleared", row.cleared},
                       {"time_ms", row.timeMs},
                       {"score", row.score},
                       {"link", row.link}});
  return json{{"day", DateText(ranking.day)}, {"of", ranking.of}, {"results", results}}.dump(1) +
         '\n';
}
