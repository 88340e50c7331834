/*
 * Settings are held as text and converted only when a getter asks. Each getter goes through
 * Lookup, which tries the environment first and the stored values second, and falls back when
 * neither has the key.
 */
#include "platform/content/Config.h"

#include <yaml-cpp/yaml.h>

#include <cctype>
#include <cstdlib>

#include "platform/services/Log.h"

namespace nw {

bool Config::Load(const std::string& file) {
  try {
    YAML::Node root = YAML::LoadFile(file);
    if (!root.IsMap()) {
      LogWarning("config: " + file + " is not a map");
      return false;
    }
    // Merges into what is already held, so a second file replaces only the keys it names; lists,
    // maps and nulls are skipped.
    for (auto it = root.begin(); it != root.end(); ++it)
      if (it->second.IsScalar()) values_[it->first.as<std::string>()] = it->second.Scalar();
    return true;
  } catch (const std::exception& e) {
    LogWarning("config: cannot read " + file + ": " + e.what());
    return false;
  }
}

const std::string* Config::Lookup(const std::string& key) const {
  std::string env = "NW_" + key;
  // The key "ad-unit.id" becomes NW_ad_unit_id here and NW_AD_UNIT_ID below.
  for (auto& ch : env)
    if (ch == '.' || ch == '-') ch = '_';
  std::string upper = env;
  for (auto& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  // The documented name is all capitals (NW_TIMESERVICEURL); the key's own spelling works too.
  for (const std::string* name : {&upper, &env}) {
    if (const char* v = std::getenv(name->c_str())) {
      // The returned pointer refers to this one shared copy, so the next environment hit changes
      // its text.
      envValue_ = v;
      return &envValue_;
    }
  }
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

bool Config::Has(const std::string& key) const {
  return Lookup(key) != nullptr;
}

std::string Config::GetString(const std::string& key, const std::string& fallback) const {
  const std::string* v = Lookup(key);
  return v ? *v : fallback;
}
int Config::GetInt(const std::string& key, int fallback) const {
  const std::string* v = Lookup(key);
  if (!v) return fallback;
  try {
    // "2.5" gives 2; text with no leading number, or one out of range, throws and yields the
    // fallback.
    return std::stoi(*v);
  } catch (...) {
    return fallback;
  }
}
double Config::GetDouble(const std::string& key, double fallback) const {
  const std::string* v = Lookup(key);
  if (!v) return fallback;
  try {
    return std::stod(*v);
  } catch (...) {
    return fallback;
  }
}
bool Config::GetBool(const std::string& key, bool fallback) const {
  const std::string* v = Lookup(key);
  if (!v) return fallback;
  // Any other text counts as false, even when the fallback is true.
  return *v == "true" || *v == "1" || *v == "yes" || *v == "True";
}

}  // namespace nw
