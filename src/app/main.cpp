/*
 * Hands the command line to RunMain and returns its result as the exit status.
 */
#include "app/Application.h"

int main(int argc, char** argv) {
    return mf::RunMain(argc, argv);
}
