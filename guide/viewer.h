// The user guide program: the contents list and the pages, in FitLedger's
// colours and frames, on the same window kit and keys.
#pragma once
#include "guide/book.h"

namespace guide {
// Shows the contents and the pages of `book` on the running kit until ESC in the
// contents. The screen areas it opens are closed again before it returns.
void run_guide(const Book& book);

// The program: reads FITLEDGR.WAY from the current directory and shows it full
// screen. Exit code 1 when the file is missing, unreadable or damaged (reported on
// standard error unless FitLedger started the guide, argument "BRISKO"), else 0.
int guide_main(int argc, char** argv);
}  // namespace guide
