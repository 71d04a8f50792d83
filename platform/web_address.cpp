// SPDX-License-Identifier: MIT
// Which web addresses the game sends to: the same rule in every home.
#include <string>

#include "platform/platform.h"

namespace platform {

namespace {

constexpr size_t AddressLimit = 2000;

// Text shorter than the prefix simply compares unequal, so no length check is needed first.
bool StartsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

}  // namespace

bool AllowedWebAddress(const std::string& address) {
  if (address.empty() || address.size() > AddressLimit)
    return false;
  for (char c : address) {
    // Where char is signed, bytes above 127 are negative and fail the first test; where it is
    // unsigned, they fail the second.
    if (c <= ' ' || c > '~')
      return false;
  }
  const bool secure = StartsWith(address, "https://");
  if (!secure && !StartsWith(address, "http://"))
    return false;
  const size_t hostStart = address.find("//") + 2;
  const size_t hostEnd = address.find_first_of("/?#", hostStart);
  // Without a path, hostEnd is npos and substr stops at the end of the address.
  const std::string authority = address.substr(hostStart, hostEnd - hostStart);
  if (authority.empty() || authority.find('@') != std::string::npos)
    return false;
  // The host, a name or a bracketed IPv6 address, then perhaps ":PORT".
  size_t hostLength = authority.find(':');
  if (authority[0] == '[') {
    // The colons inside the brackets must not be taken for the port's: "[::1]:8080" gives host
    // "[::1]" and rest ":8080".
    hostLength = authority.find(']');
    if (hostLength == std::string::npos)
      return false;
    ++hostLength;
  }
  const std::string host = authority.substr(0, hostLength);
  const std::string rest = hostLength < authority.size() ? authority.substr(hostLength) : "";
  if (host.empty() || host == "[]")
    return false;
  if (!rest.empty()) {
    const std::string digits = rest.substr(1);
    // The order matters: std::stoi throws on empty or non-numeric text, and five digits cannot
    // overflow an int.
    if (rest[0] != ':' || digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != std::string::npos || std::stoi(digits) == 0 ||
        std::stoi(digits) > 65535)
      return false;
  }
  // Plain http passes only for these exact loopback spellings, with any valid port.
  return secure || host == "localhost" || host == "127.0.0.1" || host == "[::1]";
}

}  // namespace platform
