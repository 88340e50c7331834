// Settings from content/config.yaml (web addresses, time service, ad identifiers, TestMode,
// DebugMode ...). Any key can be overridden by the environment variable NW_<KEY>, so tests and
// other environments change a setting without touching the file.
#pragma once
#include <map>
#include <string>

namespace nw {

class Config {
 public:
  // Loads a flat YAML map; a missing or broken file leaves the built-in defaults and logs.
  bool Load(const std::string& file);
  void Set(const std::string& key, std::string value) { values_[key] = std::move(value); }
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  int GetInt(const std::string& key, int fallback = 0) const;
  double GetDouble(const std::string& key, double fallback = 0) const;
  bool GetBool(const std::string& key, bool fallback = false) const;
  bool Has(const std::string& key) const;

 private:
  const std::string* Lookup(const std::string& key) const;
  std::map<std::string, std::string> values_;
  mutable std::string envValue_;
};

}  // namespace nw
