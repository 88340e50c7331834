// The device language the game switches its texts by, and the version it shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/services/Locale.h"

namespace {

// Sets an environment variable for the test and puts the old value back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace

TEST(Locale, SystemLanguageFromTheLocaleWithJapaneseAsDefault) {
  struct Case {
    const char* lang;
    const char* expected;
  } cases[] = {
      {"ja_JP.UTF-8", "ja"}, {"en_US.UTF-8", "en"}, {"fr_FR", "fr"},
      {"C", "ja"},           {"POSIX", "ja"},       {nullptr, "ja"},
  };
  ScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), list("LANGUAGE", nullptr);
  for (const auto& c : cases) {
    ScopedEnv lang("LANG", c.lang);
    EXPECT_EQ(nw::SystemLanguage(), c.expected) << (c.lang ? c.lang : "(no LANG)");
  }
}

TEST(Locale, AppVersionIsTheBuildsVersion) {
  EXPECT_EQ(nw::AppVersion(), NW_VERSION);
  EXPECT_EQ(nw::AppVersion(), "0.1.0");
}
