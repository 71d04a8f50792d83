// SPDX-License-Identifier: MIT
// The conversation with the ranking server, one request at a time.
#include <cstdio>

#include "online/online.h"
#include "persistence/persistence.h"
#include "persistence/player_files.h"
#include "rules/daily.h"
#include "state/game_state.h"

// Keeps the exchange with the ranking server as one shared state that OnlineStep moves on frame by
// frame. SubmitDailyResult and AskForRanking only note what is wanted and set askNow; a later step
// turns that into a single request through Ask, and the steps after it poll until TakeAnswer sorts
// the answer. A submission ready to send or being replayed goes before a wanted ranking. The
// submission is written to the player's folder when its standing changes, so a result not yet sent
// survives the end of the run.
OnlineClient onlineClient;

namespace {

constexpr uint32_t RetryMs = 60 * 1000;    // after a failure, or a server that is down
constexpr uint32_t StandingPollMs = 2000;  // while the server replays the result
constexpr size_t LargestOnlineFile = 256 * 1024;
constexpr size_t KeyBytes = 32;

// Whether the tick has reached `moment`, across the tick's wrap.
bool Reached(uint32_t tick, uint32_t moment) {
  // The unsigned difference wraps and its sign tells which came first: tick 0x10 against moment
  // 0xFFFFFFF0 gives 32, so the moment is reached. This holds while the two lie less than 2^31 ms,
  // some 24 days, apart.
  return static_cast<int32_t>(tick - moment) >= 0;
}

void KeepSubmission() {
  if (!ReplaceFile(SubmissionFile, SubmissionJson(onlineClient.submission)))
    std::fprintf(stderr, "tarvanel: cannot write %s\n", SubmissionFile);
}

// The player's key as player.key keeps it, made on the first submission: 64
// hexadecimal digits, the only proof that a name is this player's. Empty when
// there is none and none could be made and kept.
std::string PlayerKey() {
  std::string text;
  if (ReadPlayerFile(PlayerKeyFile, &text, 1024)) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    bool holds = text.size() == 2 * KeyBytes;
    for (char c : text) holds = holds && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    if (holds)
      return text;
    std::fprintf(stderr, "tarvanel: %s is damaged, a new key is made\n", PlayerKeyFile);
  }
  uint8_t bytes[KeyBytes];
  if (!platform::SecureRandomBytes(bytes, sizeof bytes))
    return "";
  static constexpr char Hex[] = "0123456789abcdef";
  std::string key;
  for (uint8_t byte : bytes) {
    key += Hex[byte >> 4];
    key += Hex[byte & 15];
  }
  // A key that could not be kept is not used either, since the next run could not send the same
  // one again.
  return ReplaceFile(PlayerKeyFile, key + '\n') ? key : "";
}

void Ask(Asking asking, const char* method, const std::string& path, const std::string& body) {
  onlineClient.request = platform::StartRequest(method, ServerAddress() + path, body);
  onlineClient.asking = onlineClient.request != 0 ? asking : Asking::Nothing;
}

void TakeAnswer(const platform::Answer& answer, uint32_t tick) {
  Submission& submission = onlineClient.submission;
  const bool answered = answer.state == platform::RequestState::Answered;
  // The long wait is set first and only a good answer shortens it, so a failed request, an
  // unexpected status or an unreadable body all end in another try a minute later.
  onlineClient.nextTry = tick + RetryMs;
  switch (onlineClient.asking) {
    case Asking::Submit:
      // A 202 without a usable id leaves the result Waiting, to be sent again. With one, nextTry
      // becomes this tick, so the next step already asks for the standing.
      if (answered && answer.status == 202 && ReadStoredAnswer(answer.body, &submission.id)) {
        submission.standing = Standing::Pending;
        onlineClient.nextTry = tick;
        KeepSubmission();
      } else if (answered && answer.status == 400) {
        submission.standing = Standing::Refused;
        submission.reason = RefusalReason(answer.body);
        KeepSubmission();
      }
      break;
    case Asking::Standing:
      if (answered && answer.status == 200 && ReadStandingAnswer(answer.body, &submission)) {
        // Pending is already on disk from the submission, so only a final standing is written.
        if (submission.standing == Standing::Pending)
          onlineClient.nextTry = tick + StandingPollMs;
        else
          KeepSubmission();
      }
      break;
    case Asking::Ranking:
      if (answered && answer.status == 200 &&
          ReadRankingAnswer(answer.body, &onlineClient.ranking)) {
        onlineClient.rankingWanted = -1;
        onlineClient.nextTry = tick;
        if (!ReplaceFile(RankingFile, RankingJson(onlineClient.ranking)))
          std::fprintf(stderr, "tarvanel: cannot write %s\n", RankingFile);
      }
      break;
    case Asking::Nothing:
      break;
  }
  onlineClient.asking = Asking::Nothing;
  onlineClient.request = 0;
}

}  // namespace

std::string ServerAddress() {
  std::string address = platform::EnvironmentValue("TARVANEL_SERVER");
  if (address.empty())
    address = game.online.server;
  while (!address.empty() && address.back() == '/') address.pop_back();
  return platform::AllowedWebAddress(address + "/api") ? address : "";
}

void LoadOnline() {
  // Set before reading, so that a missing or damaged file is tried once a run and not on every
  // step.
  onlineClient.loaded = true;
  std::string text;
  if (ReadPlayerFile(SubmissionFile, &text, LargestOnlineFile) &&
      !ReadSubmissionJson(text, &onlineClient.submission))
    std::fprintf(stderr, "tarvanel: %s is damaged, nothing waits to be sent\n", SubmissionFile);
  text.clear();
  if (ReadPlayerFile(RankingFile, &text, LargestOnlineFile) &&
      !ReadRankingAnswer(text, &onlineClient.ranking))
    onlineClient.ranking = Ranking{};
}

void SubmitDailyResult(int32_t day, const std::string& link) {
  if (!onlineClient.loaded)
    LoadOnline();
  // A stored submission of this day or a later one stays. The default day of -1 lets any real day
  // in, which is why the file has to be loaded before this test.
  if (onlineClient.submission.day >= day || link.empty())
    return;  // the day's first game is the one that counts
  onlineClient.submission = Submission{};
  onlineClient.submission.day = day;
  onlineClient.submission.link = link;
  onlineClient.submission.name = game.online.name;
  onlineClient.submission.standing = Standing::Waiting;
  onlineClient.askNow = true;
  KeepSubmission();
}

void AskForRanking(int32_t day) {
  onlineClient.rankingWanted = day;
  onlineClient.askNow = true;
}

void OnlineStep(uint32_t tick) {
  if (!game.online.on)
    return;  // nothing leaves the machine
  if (!onlineClient.loaded)
    LoadOnline();
  // An open request blocks everything below. An askNow set meanwhile stays set and takes effect on
  // the step after the answer.
  if (onlineClient.request != 0) {
    const platform::Answer answer = platform::PollRequest(onlineClient.request);
    if (answer.state != platform::RequestState::Waiting)
      TakeAnswer(answer, tick);
    return;
  }
  // askNow is cleared only past this test, so a request made while there is no usable address
  // stays due.
  if ((!onlineClient.askNow && !Reached(tick, onlineClient.nextTry)) || ServerAddress().empty())
    return;
  onlineClient.askNow = false;
  Submission& submission = onlineClient.submission;
  bool asked = true;
  if (submission.standing == Standing::Waiting && PlayerNameHolds(submission.name)) {
    // With an empty key nothing is sent, yet `asked` stays true, so the check at the end puts off
    // the next try instead of repeating this every frame.
    const std::string key = PlayerKey();
    if (!key.empty())
      Ask(Asking::Submit, "POST", "/api/results",
          SubmissionRequest(submission.name, key, submission.link));
  } else if (submission.standing == Standing::Pending) {
    Ask(Asking::Standing, "GET", "/api/results/" + submission.id, "");
  } else if (onlineClient.rankingWanted >= 0) {
    Ask(Asking::Ranking, "GET", "/api/ranking/" + DateText(onlineClient.rankingWanted), "");
  } else {
    asked = false;  // nothing to ask: the next thing asked goes at once
  }
  // A request that could not even be sent is tried again a minute later.
  if (asked && onlineClient.request == 0)
    onlineClient.nextTry = tick + RetryMs;
}

std::string ShortLink(const Submission& submission) {
  if (submission.standing != Standing::Verified || submission.id.empty() || ServerAddress().empty())
    return "";
  return ServerAddress() + "/g/" + submission.id;
}
