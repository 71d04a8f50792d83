// SPDX-License-Identifier: MIT
// tarvanel-server: each day's ranking of today's jar, every result replayed
// with the game's rules before it counts. See docs/server.md.
//
//   tarvanel-server --database URL [--listen ADDRESS] [--port N] [--workers N]
//                   [--threads N] [--proxy] [--public-url URL] [--page URL]
//                   [--today YYYY-MM-DD] [--hold-taken FILE]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "demo/parse_number.h"
#include "server/checks.h"
#include "server/http.h"

namespace {

// Returns 2 so that main can return its result directly; a server that fails to start exits with 1
// instead.
int Usage() {
  std::fputs(
      "usage: tarvanel-server --database URL [options]\n"
      "  --database URL      PostgreSQL to keep everything in (or TARVANEL_DATABASE)\n"
      "  --listen ADDRESS    the address to listen on (127.0.0.1)\n"
      "  --port N            the port (8080; 0 for any free one)\n"
      "  --workers N         verifier threads (2; 0 for none: the queue waits)\n"
      "  --threads N         threads answering HTTP (4)\n"
      "  --proxy             take the client's address from X-Real-IP of a proxy on loopback\n"
      "  --public-url URL    the server's address as players reach it, for short links\n"
      "  --page URL          the game's page, where /g/ID sends a browser to watch\n"
      "  --today YYYY-MM-DD  pins the server's date (for tests only)\n"
      "  --hold-taken FILE   tests only: a worker notes each row it takes in FILE and\n"
      "                      holds it without end\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  server::Config config;
  // Read before the options, so --database overrides the environment.
  if (const char* database = std::getenv("TARVANEL_DATABASE"))
    config.database = database;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const bool hasValue = i + 1 < argc;
    const std::string value = hasValue ? argv[i + 1] : "";
    int number = 0;
    // The one option without a value, so it is handled before the check that a value follows.
    if (option == "--proxy") {
      config.proxy = true;
      continue;
    }
    if (!hasValue)
      return Usage();
    // Steps over the value, so the loop's own increment lands on the next option.
    ++i;
    if (option == "--database") {
      config.database = value;
    } else if (option == "--listen") {
      config.address = value;
    } else if (option == "--port" && ParseNumber(value, &number) && number >= 0 &&
               number <= 65535) {
      // The cast loses nothing after the range check. A number out of range, such as 70000,
      // matches no branch and ends in the usage text, as does one that does not parse.
      config.port = static_cast<uint16_t>(number);
    } else if (option == "--workers" && ParseNumber(value, &number) && number >= 0 &&
               number <= 64) {
      // Zero is allowed: submissions then wait in the queue for another process's workers.
      config.workers = number;
    } else if (option == "--threads" && ParseNumber(value, &number) && number >= 1 &&
               number <= 256) {
      // At least 1, because the main thread itself counts as one.
      config.threads = number;
    } else if (option == "--public-url") {
      config.publicUrl = value;
      // Drops every trailing slash, so a path beginning with one can be appended without doubling
      // it.
      while (!config.publicUrl.empty() && config.publicUrl.back() == '/')
        config.publicUrl.pop_back();
    } else if (option == "--page") {
      config.page = value;
    } else if (option == "--today" && server::DayOfDateText(value) >= 0) {
      // A text that is no real date gives -1 and falls through to the usage text, so it never
      // unpins the date silently.
      config.today = server::DayOfDateText(value);
    } else if (option == "--hold-taken") {
      config.holdTaken = value;
    } else {
      return Usage();
    }
  }
  // Checked after the loop, since either the environment or an option may have named the database.
  if (config.database.empty())
    return Usage();
  return server::RunServer(config);
}
