// SPDX-License-Identifier: MIT
// Windows' requests to a web server, through WinHTTP: each request is sent and
// read on a thread of its own, and its answer picked up at the next poll.
#include <windows.h>
#include <winhttp.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "platform/windows/wide.h"

namespace platform {

namespace {

using windows::Wide;

// Runs web requests in the background for callers that poll. StartRequest checks the request,
// files a Pending record under a new handle and detaches a thread that runs Fetch. Fetch blocks on
// WinHTTP from address to body, and the thread then stores the answer in the record. PollRequest
// copies that answer out and forgets the handle once it is no longer Waiting. Map and thread share
// each record, so either may let go of it first.
struct Pending {
  std::string method, address, body;
  Answer answer;  // Waiting until the thread is done
};

// Guards the map, nextRequest and each record's answer. A record's method, address and body are
// set before its thread starts, so Fetch reads them without the lock.
std::mutex pendingLock;
std::map<Request, std::shared_ptr<Pending>> pending;
// Starts at 1 because StartRequest returns 0 for a refused request.
Request nextRequest = 1;

// One request from start to end; a failure at any step is the request's.
Answer Fetch(const Pending& request) {
  const std::wstring address = Wide(request.address);
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  // A length of -1 with a null pointer asks for a pointer into `address` instead of a copy. The
  // parts are therefore not zero-terminated and need their lengths.
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(address.c_str(), 0, 0, &parts))
    return {RequestState::Failed, 0, {}};
  const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
  // The extra part holds the query: "/a" and "?b=1" are sent as "/a?b=1".
  const std::wstring path = std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength) +
                            std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  Answer answer{RequestState::Failed, 0, {}};
  HINTERNET session = WinHttpOpen(L"Tarvanel", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                  WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
  HINTERNET connection = nullptr;
  HINTERNET handle = nullptr;
  // WinHTTP takes milliseconds, separately for resolving, connecting, sending and receiving, so a
  // whole request may outlast one timeout.
  const int timeout = RequestTimeoutSeconds * 1000;
  if (session != nullptr && WinHttpSetTimeouts(session, timeout, timeout, timeout, timeout))
    connection = WinHttpConnect(session, host.c_str(), parts.nPort, 0);
  if (connection != nullptr) {
    const DWORD secure = parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0;
    handle = WinHttpOpenRequest(connection, Wide(request.method).c_str(), path.c_str(), nullptr,
                                WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, secure);
  }
  if (handle != nullptr) {
    // A redirect is to come back as its own status, not lead to an address AllowedWebAddress never
    // checked.
    DWORD noRedirects = WINHTTP_DISABLE_REDIRECTS;
    WinHttpSetOption(handle, WINHTTP_OPTION_DISABLE_FEATURE, &noRedirects, sizeof noRedirects);
    const std::wstring headers = request.method == "POST"
                                     ? L"Accept: application/json\r\nContent-Type: application/json"
                                     : L"Accept: application/json";
    const DWORD length = static_cast<DWORD>(request.body.size());
    bool ok = WinHttpSendRequest(handle, headers.c_str(), static_cast<DWORD>(-1),
                                 const_cast<char*>(request.body.data()), length, length, 0) &&
              WinHttpReceiveResponse(handle, nullptr);
    DWORD status = 0;
    DWORD size = sizeof status;
    ok = ok &&
         WinHttpQueryHeaders(handle, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
    std::string body;
    char buffer[8192];
    DWORD read = 0;
    while (ok && WinHttpReadData(handle, buffer, sizeof buffer, &read) && read > 0) {
      // Checked before appending: a body of exactly the limit passes, and one byte more fails the
      // request.
      if (body.size() + read > AnswerBodyLimit) {
        ok = false;
        break;
      }
      body.append(buffer, read);
    }
    // An error status such as 404 is still Answered, with its body.
    if (ok && status > 0)
      answer = {RequestState::Answered, static_cast<int>(status), std::move(body)};
  }
  if (handle != nullptr)
    WinHttpCloseHandle(handle);
  if (connection != nullptr)
    WinHttpCloseHandle(connection);
  if (session != nullptr)
    WinHttpCloseHandle(session);
  return answer;
}

}  // namespace

Request StartRequest(const char* method, const std::string& address, const std::string& body) {
  const std::string verb = method != nullptr ? method : "";
  if ((verb != "GET" && verb != "POST") || !AllowedWebAddress(address) ||
      body.size() > RequestBodyLimit)
    return 0;
  auto request = std::make_shared<Pending>();
  request->method = verb;
  request->address = address;
  request->body = body;
  Request handle = 0;
  {
    std::lock_guard<std::mutex> hold(pendingLock);
    handle = nextRequest++;
    pending[handle] = request;
  }
  // Fetch runs without the lock, so polling never waits on the network.
  std::thread([request] {
    Answer answer = Fetch(*request);
    std::lock_guard<std::mutex> hold(pendingLock);
    request->answer = std::move(answer);
  }).detach();
  return handle;
}

// A final answer is handed out once; polling that handle again gives Failed, as for an unknown
// one.
Answer PollRequest(Request request) {
  std::lock_guard<std::mutex> hold(pendingLock);
  auto found = pending.find(request);
  if (found == pending.end())
    return {RequestState::Failed, 0, {}};
  Answer answer = found->second->answer;
  if (answer.state != RequestState::Waiting)
    pending.erase(found);
  return answer;
}

// The thread is not stopped: Fetch runs on, and its answer goes with the record.
void CancelRequest(Request request) {
  std::lock_guard<std::mutex> hold(pendingLock);
  pending.erase(request);
}

}  // namespace platform
