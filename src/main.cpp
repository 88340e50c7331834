// Nookwell: starts the game in a window, or headless with --headless.
#include <cstdio>
#include <string>

#include "platform/App.h"

int main(int argc, char** argv) {
  nw::AppOptions options;
  std::string error;
  if (!nw::ParseArgs(argc, argv, options, &error)) {
    std::fprintf(
        stderr,
        "%s\nusage: nookwell [--headless] [--scene NAME] [--save-dir DIR] "
        "[--seed N] [--screenshot FILE --at SECONDS] [--seconds N]\n"
        "                [--width POINTS] [--height POINTS] [--content DIR] [--script FILE]\n"
        "  --script FILE  plays the commands in FILE, one a line (# comments): wait S,\n"
        "                 waitfor PATH S, tap PATH, tapxy X Y, drag X1 Y1 X2 Y2 FRAMES,\n"
        "                 shot FILE.png, quit (points; see src/platform/Script.h)\n",
        error.c_str());
    // A bad command line ends with 2, apart from the 1 of a failed start. No App exists yet, so no
    // save folder has been locked.
    return 2;
  }
  nw::App app(options);
  if (!app.Boot()) return 1;
  // Run's result is the exit code, so a script that failed shows to the caller as 1.
  return app.Run();
}
