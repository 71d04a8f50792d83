// SPDX-License-Identifier: MIT
// The browser's requests to a web server: the page's fetch, whose answer comes
// back through an export the page calls, to be picked up at the next poll.
#include <emscripten.h>

#include <map>
#include <string>

#include "platform/platform.h"

namespace {

std::map<platform::Request, platform::Answer> requests;  // every request not yet polled to its end
platform::Request nextRequest = 1;

// No redirect is followed, the browser's cache is not asked, and a request
// not answered in time is aborted.
// (Written without arrows and strict equality, which the C++ formatter would
// take apart.)
// NOLINTNEXTLINE(readability-identifier-naming): a name the page and Emscripten know.
EM_JS(void, FetchForGame,
      (int request, const char* method, const char* address, const char* body, int timeoutMs), {
        var init = {
          method : UTF8ToString(method),
          headers : {Accept : 'application/json'},
          redirect : 'error',
          cache : 'no-store'
        };
        if (init.method == 'POST') {
          init.body = UTF8ToString(body);
          init.headers['Content-Type'] = 'application/json';
        }
        var controller = new AbortController();
        init.signal = controller.signal;
        var timer = setTimeout(
            function() { controller.abort(); }, timeoutMs);
        var answer = function(status, text) {
          clearTimeout(timer);
          var size = lengthBytesUTF8(text);
          var at = _tarvanel_network_buffer(request, size);
          if (at)
            stringToUTF8(text, at, size + 1);
          _tarvanel_network_answer(request, at ? status : 0);
        };
        fetch(UTF8ToString(address), init)
            .then(function(response) {
              return response.text().then(function(text) { answer(response.status, text); });
            })
            .catch(function() { answer(0, ''); });
      });

}  // namespace

// Room for an answer's body of `size` bytes and its terminating zero, which the
// page writes before it calls tarvanel_network_answer; null when the request is
// no longer wanted or the body is over the limit.
// NOLINTNEXTLINE(readability-identifier-naming): a name the page and Emscripten know.
extern "C" EMSCRIPTEN_KEEPALIVE char* tarvanel_network_buffer(int request, int size) {
  auto found = requests.find(request);
  if (found == requests.end() || size < 0 || static_cast<size_t>(size) > platform::AnswerBodyLimit)
    return nullptr;
  found->second.body.assign(static_cast<size_t>(size) + 1, '\0');
  return found->second.body.data();
}

// The page's fetch has ended: `status` is the answer's, 0 when it failed.
// NOLINTNEXTLINE(readability-identifier-naming): a name the page and Emscripten know.
extern "C" EMSCRIPTEN_KEEPALIVE void tarvanel_network_answer(int request, int status) {
  auto found = requests.find(request);
  if (found == requests.end())
    return;  // cancelled meanwhile
  platform::Answer& answer = found->second;
  if (status <= 0 || answer.body.empty()) {
    answer = {platform::RequestState::Failed, 0, {}};
    return;
  }
  answer.body.pop_back();  // the terminating zero
  answer.state = platform::RequestState::Answered;
  answer.status = status;
}

namespace platform {

Request StartRequest(const char* method, const std::string& address, const std::string& body) {
  const std::string verb = method != nullptr ? method : "";
  if ((verb != "GET" && verb != "POST") || !AllowedWebAddress(address) ||
      body.size() > RequestBodyLimit)
    return 0;
  const Request request = nextRequest++;
  requests[request] = Answer{};
  FetchForGame(request, verb.c_str(), address.c_str(), body.c_str(), RequestTimeoutSeconds * 1000);
  return request;
}

Answer PollRequest(Request request) {
  auto found = requests.find(request);
  if (found == requests.end())
    return {RequestState::Failed, 0, {}};
  Answer answer = found->second;
  if (answer.state != RequestState::Waiting)
    requests.erase(found);
  return answer;
}

void CancelRequest(Request request) {
  requests.erase(request);
}

}  // namespace platform
