// The Personal Option: the user's own kind of exercise, whose names and units
// text a chart may define in its header. The exercise catalogue shows these
// names for it; they follow the chart that was read last.
#pragma once
#include <string>
#include <string_view>

#include "chart/model.h"

namespace chart {

// The name and short name are always 23 and 9 characters.
inline constexpr int PO_NAME_LEN = 23;
inline constexpr int PO_SHORT_LEN = 9;
inline constexpr std::string_view DEFAULT_PO_NAME = "   <Personal Option>   ";
inline constexpr std::string_view DEFAULT_PO_SHORT = "P. Option";
inline constexpr std::string_view DEFAULT_PO_UNITS = "Ex Units ";
struct PersonalOption {
    std::string name{DEFAULT_PO_NAME};
    std::string short_name{DEFAULT_PO_SHORT};
};
inline PersonalOption personal;

// Sets the Personal Option's names, cut or blank-padded to 23 and 9.
void set_personal_names(std::string_view name, std::string_view short_name);
// After a chart is read: its stored names when it defines the Personal Option;
// otherwise the defaults, and its units text becomes "Ex Units ".
void apply_personal_option(ChartHeader& header);
// The user defined the Personal Option: flag it in the header, store the three
// texts there (9/23/9 characters at most) and show the names.
void store_personal_option(ChartHeader& header, std::string_view name, std::string_view short_name,
                           std::string_view units_text);
}  // namespace chart
