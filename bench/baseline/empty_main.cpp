// The start baseline: a program that does nothing, linked against every library the game links
// (CMakeLists.txt keeps each one loaded, used or not), so its start and exit are the dynamic
// loader's and the C++ runtime's share of the game's.
int main() {}
