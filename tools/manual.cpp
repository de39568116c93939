// manual.exe: the user guide program, started by FitLedger as "manual.exe BRISKO".
#include "guide/viewer.h"

int main(int argc, char** argv) { return guide::guide_main(argc, argv); }
