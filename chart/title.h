// The Current Chart's title on the title line.
#pragma once

namespace chart {
// The title, padded to 32 characters, at row 0 column 46 in the title colour;
// the direct form writes the cells while dialogs are open.
void show_chart_title();
void show_chart_title_direct();
}  // namespace chart
