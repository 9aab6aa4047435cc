#include <iostream>

#include "app/game_app.h"

int main(int argc, char** argv) {
    sb::TuneMemory();
    return sb::RunProgram(argc, argv, std::cin, std::cout, std::cerr, true);
}
