// SPDX-License-Identifier: MIT
// The environment and the system's random numbers on Windows.
#include <windows.h>
// After windows.h, whose types it uses.
#include <bcrypt.h>

#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "platform/windows/wide.h"

namespace platform {

std::string EnvironmentValue(const char* name) {
  const wchar_t* value = _wgetenv(windows::Wide(name).c_str());
  return value != nullptr ? windows::Utf8(value) : "";
}

bool SecureRandomBytes(uint8_t* bytes, size_t count) {
  return BCryptGenRandom(nullptr, bytes, static_cast<ULONG>(count),
                         BCRYPT_USE_SYSTEM_PREFERRED_RNG) == 0;
}

}  // namespace platform
