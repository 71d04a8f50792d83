// SPDX-License-Identifier: MIT
// The server's process: HTTP with Boost.Beast on Boost.Asio, its verifier
// workers and its listener for the notices of other processes on the same
// database.
#pragma once

#include "server/service.h"

namespace server {

// Applies the migrations, starts the workers, listens on the configured
// address and prints it (http://ADDRESS:PORT) as the first line of stdout.
// Returns the process's exit status once a signal stops it.
int RunServer(Config config);

}  // namespace server
