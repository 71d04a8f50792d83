// SPDX-License-Identifier: MIT
// The desktop's languages: the locale names gettext would try, from the
// environment the game was started in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

constexpr const char* LocaleVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// Sets the four variables for one case and puts the test's own back after it.
class LocaleEnvironment {
 public:
  LocaleEnvironment() {
    for (const char* name : LocaleVariables) {
      const char* value = std::getenv(name);
      saved.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  ~LocaleEnvironment() {
    for (size_t i = 0; i < saved.size(); ++i) Set(LocaleVariables[i], saved[i]);
  }
  LocaleEnvironment(const LocaleEnvironment&) = delete;
  LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

  static void Set(const char* name, const std::optional<std::string>& value) {
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }

 private:
  std::vector<std::optional<std::string>> saved;
};

TEST(SystemLocalesTest, LanguageListThenTheLocaleOfMessagesAsGettextReadsThem) {
  using Value = std::optional<std::string>;
  const Value unset;
  const struct {
    Value language, lcAll, lcMessages, lang;
    std::vector<std::string> locales;
  } cases[] = {
      {unset, unset, unset, "de_DE.UTF-8", {"de_DE.UTF-8"}},
      {"fr:de", unset, unset, "fr_FR", {"fr", "de", "fr_FR"}},
      {"de::en:", unset, unset, "fr_FR", {"de", "en", "fr_FR"}},  // empty entries go
      // Under the C or POSIX locale gettext shows the untranslated words
      // whatever LANGUAGE asks, and so does the game.
      {"de", unset, unset, "C", {"C"}},
      {"de", unset, unset, "POSIX", {"POSIX"}},
      {"de", unset, unset, unset, {"C"}},  // no locale at all is C
      {"de", "C", unset, "de_DE", {"C"}},
      // LC_ALL before LC_MESSAGES before LANG; an empty one counts as unset.
      {unset, "de_AT", "fr_FR", "en_US", {"de_AT"}},
      {unset, unset, "fr_FR", "de_DE", {"fr_FR"}},
      {unset, "", "", "de_CH", {"de_CH"}},
      {"", unset, unset, "en_GB", {"en_GB"}},
  };
  for (const auto& c : cases) {
    LocaleEnvironment environment;
    LocaleEnvironment::Set("LANGUAGE", c.language);
    LocaleEnvironment::Set("LC_ALL", c.lcAll);
    LocaleEnvironment::Set("LC_MESSAGES", c.lcMessages);
    LocaleEnvironment::Set("LANG", c.lang);
    EXPECT_EQ(platform::SystemLocales(), c.locales)
        << "LANGUAGE=" << c.language.value_or("(unset)")
        << " LC_ALL=" << c.lcAll.value_or("(unset)")
        << " LC_MESSAGES=" << c.lcMessages.value_or("(unset)")
        << " LANG=" << c.lang.value_or("(unset)");
  }
}

}  // namespace
