// The Personal Option's names, taken from the chart header or the defaults.
#include "chart/personal.h"

namespace chart {
namespace {
// Keeps the names in personal at fixed widths and in step with a chart header, either reading them
// from it or storing new ones in it first. Padding cuts before it fills, so "Run" at width 9 gains
// six blanks.
std::string padded(std::string_view s, std::size_t width) {
    std::string out(s.substr(0, width));
    out.resize(width, ' ');
    return out;
}
}  // namespace

void set_personal_names(std::string_view name, std::string_view short_name) {
    personal.name = padded(name, PO_NAME_LEN);
    personal.short_name = padded(short_name, PO_SHORT_LEN);
}

void apply_personal_option(ChartHeader& header) {
    if (header.po_defined) {
        set_personal_names(text_of(header.po_long), text_of(header.po_short));
    } else {
        set_personal_names(DEFAULT_PO_NAME, DEFAULT_PO_SHORT);
        // Only the units text is reset in the header; its stored names stay as they are.
        set_text(header.po_units, DEFAULT_PO_UNITS);
    }
}

void store_personal_option(ChartHeader& header, std::string_view name, std::string_view short_name,
                           std::string_view units_text) {
    header.po_defined = 1;
    set_text(header.po_long, name);
    set_text(header.po_short, short_name);
    set_text(header.po_units, units_text);
    // Read back from the header, so the names shown are already cut as a later load would find
    // them.
    set_personal_names(text_of(header.po_long), text_of(header.po_short));
}
}  // namespace chart
