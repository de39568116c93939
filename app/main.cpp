// fitledger: the executable.
#include "app/program.h"

int main() { return app::main_entry(); }
