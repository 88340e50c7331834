/*
 * Reads the request limits from the settings and repairs unusable ones: FromConfig passes on
 * whatever number GetInt returns, zero or negative included, and OrDefaults then swaps such values
 * for the struct's own defaults.
 */
#include "platform/content/Config.h"
#include "platform/services/Http.h"

namespace nw {

namespace {

// -1 and 0 give the fallback; 1 stays.
long OrDefault(long value, long fallback) {
  return value > 0 ? value : fallback;
}

}  // namespace

HttpOptions HttpOptions::FromConfig(const Config& config) {
  const HttpOptions d;
  HttpOptions o;
  o.connectTimeoutMs = config.GetInt("HttpConnectTimeoutMs", static_cast<int>(d.connectTimeoutMs));
  o.totalTimeoutMs = config.GetInt("HttpTotalTimeoutMs", static_cast<int>(d.totalTimeoutMs));
  o.maxBodyBytes = config.GetInt("HttpMaxBodyBytes", static_cast<int>(d.maxBodyBytes));
  return o;
}

HttpOptions HttpOptions::OrDefaults() const {
  const HttpOptions d;
  return {OrDefault(connectTimeoutMs, d.connectTimeoutMs),
          OrDefault(totalTimeoutMs, d.totalTimeoutMs), OrDefault(maxBodyBytes, d.maxBodyBytes)};
}

}  // namespace nw
