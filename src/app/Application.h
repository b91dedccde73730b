#pragma once

namespace mf {
// The whole program behind main(): parses the command line and runs the game or a tool.
int RunMain(int argc, char** argv);
} // namespace mf
