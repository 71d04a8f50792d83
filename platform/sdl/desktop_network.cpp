// SPDX-License-Identifier: MIT
// The desktop's requests to a web server, through libcurl's multi interface:
// every request moves on a little whenever it is polled, so nothing waits.
#include <curl/curl.h>

#include <map>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace platform {

namespace {

// One request from StartRequest until Forget. It lives behind a unique_ptr because libcurl keeps
// its address and that of `sent`: handing the pointer to the map does not move the object.
struct Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string sent;      // the body, kept while libcurl reads it
  std::string received;  // the answer's body so far
  bool tooLong = false;
  bool done = false;
  // Means something only once `done` is set.
  CURLcode result = CURLE_OK;
};

struct Network {
  CURLM* multi = nullptr;
  std::map<Request, std::unique_ptr<Transfer>> transfers;
  Request next = 1;
  ~Network() {
    // Each easy handle leaves the multi handle before it is cleaned up, and the multi handle goes
    // last.
    for (auto& [request, transfer] : transfers) {
      curl_multi_remove_handle(multi, transfer->easy);
      curl_easy_cleanup(transfer->easy);
      curl_slist_free_all(transfer->headers);
    }
    if (multi != nullptr)
      curl_multi_cleanup(multi);
  }
};

Network& TheNetwork() {
  // Set up on first use. If that fails, `multi` stays null, StartRequest returns 0 and the next
  // call tries again.
  static Network network;
  if (network.multi == nullptr && curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK)
    network.multi = curl_multi_init();
  return network;
}

// Called by libcurl from within curl_multi_perform, possibly many times for one answer. A body of
// exactly AnswerBodyLimit bytes still passes; one byte more ends the transfer.
size_t Receive(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  if (transfer->received.size() + bytes > AnswerBodyLimit) {
    transfer->tooLong = true;
    return 0;  // libcurl ends the transfer with an error
  }
  transfer->received.append(data, bytes);
  return bytes;
}

// Destroys the Transfer, so references to it and the iterator are dead afterwards. The headers go
// last, since libcurl uses the list without copying it.
void Forget(Network& network, std::map<Request, std::unique_ptr<Transfer>>::iterator found) {
  curl_multi_remove_handle(network.multi, found->second->easy);
  curl_easy_cleanup(found->second->easy);
  curl_slist_free_all(found->second->headers);
  network.transfers.erase(found);
}

// Lets libcurl move every transfer on, and notes those that ended.
void MoveOn(Network& network) {
  int running = 0;
  curl_multi_perform(network.multi, &running);
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(network.multi, &left)) {
    if (message->msg != CURLMSG_DONE)
      continue;
    // A message can be read only once, and it may belong to another request than the one being
    // polled, so the end is noted in whichever transfer it concerns.
    for (auto& [request, transfer] : network.transfers) {
      if (transfer->easy == message->easy_handle) {
        transfer->done = true;
        transfer->result = message->data.result;
      }
    }
  }
}

}  // namespace

// Returns 0 when no request was started; real handles count up from 1.
Request StartRequest(const char* method, const std::string& address, const std::string& body) {
  const std::string verb = method != nullptr ? method : "";
  if ((verb != "GET" && verb != "POST") || !AllowedWebAddress(address) ||
      body.size() > RequestBodyLimit)
    return 0;
  Network& network = TheNetwork();
  if (network.multi == nullptr)
    return 0;
  auto transfer = std::make_unique<Transfer>();
  transfer->easy = curl_easy_init();
  if (transfer->easy == nullptr)
    return 0;
  CURL* easy = transfer->easy;
  curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Only the address given here passed AllowedWebAddress, so a redirect is not followed: a 302
  // comes back as an answer with status 302.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(RequestTimeoutSeconds));
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Receive);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  transfer->headers = curl_slist_append(nullptr, "Accept: application/json");
  if (verb == "POST") {
    transfer->headers = curl_slist_append(transfer->headers, "Content-Type: application/json");
    transfer->sent = body;
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // libcurl does not copy these bytes, so they must be the transfer's own, not the caller's
    // `body`.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->sent.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(transfer->sent.size()));
  }
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
  // Not in the map yet, so Forget cannot clean up here.
  if (curl_multi_add_handle(network.multi, easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    curl_slist_free_all(transfer->headers);
    return 0;
  }
  const Request request = network.next++;
  network.transfers.emplace(request, std::move(transfer));
  MoveOn(network);
  return request;
}

// A final answer is given once: it forgets the request, and polling that handle again yields
// Failed, as for 0 or a cancelled one.
Answer PollRequest(Request request) {
  Network& network = TheNetwork();
  auto found = network.transfers.find(request);
  if (found == network.transfers.end())
    return {RequestState::Failed, 0, {}};
  MoveOn(network);
  Transfer& transfer = *found->second;
  if (!transfer.done)
    return {};
  Answer answer;
  long status = 0;
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
  // Any HTTP status counts as answered, a 404 too; Failed means that no complete answer came.
  if (transfer.result == CURLE_OK && !transfer.tooLong && status > 0) {
    answer.state = RequestState::Answered;
    answer.status = static_cast<int>(status);
    // Moved out before Forget destroys the transfer.
    answer.body = std::move(transfer.received);
  } else {
    answer.state = RequestState::Failed;
  }
  Forget(network, found);
  return answer;
}

// Drops a request even halfway through; an unknown or already answered handle does nothing.
void CancelRequest(Request request) {
  Network& network = TheNetwork();
  auto found = network.transfers.find(request);
  if (found != network.transfers.end())
    Forget(network, found);
}

}  // namespace platform
