// Compiled by the test Names.MisspeltFlagDoesNotBuild: a name that is not declared must stop the
// build at its line. With NW_SPELT_RIGHT the same code builds.
#include "core/Names.h"

#ifdef NW_SPELT_RIGHT
constexpr names::Story kKey = "GetMoonKey";
#else
constexpr names::Story kKey = "GetMoonKy";
#endif

int main() {
  return kKey.view().size() > 0 ? 0 : 1;
}
