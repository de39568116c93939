// Making a new chart without a dialog: the part every way of creating shares.
#include "chart/create.h"

#include "chart/calendar.h"
#include "chart/files.h"
#include "chart/format.h"
#include "chart/model.h"
#include "chart/sync.h"
#include "chart/title.h"
#include "ui/menu.h"
#include "ui/messages.h"

namespace chart {

bool create_chart(std::string_view title, int year) {
    // Charts another machine made meanwhile keep their numbers.
    refresh_directory();
    // A damaged directory or settings file can bring us here with a full directory.
    if (directory.last_index >= MAX_CHARTS - 1) {
        ui::show_message(ui::Tone::Caution, ui::MessageCode::CantCreate);
        return false;
    }
    // A chart whose save failed stays current with its edits.
    if (!save_if_changed()) return false;
    forget_unwritten_chart();
    release_days();

    int n = ++directory.last_index;
    set_text(directory.titles[static_cast<std::size_t>(n)], title);
    current.title = text_of(directory.titles[static_cast<std::size_t>(n)]);
    chart::show_chart_title_direct();

    setup_new_chart(title, year);
    // The date shown belongs to the old chart's year: its day number would name
    // another date (or no date) in the new one.
    chart::choose_opening_day();
    current.file_name = chart_file_name(n);
    settings.current_chart = static_cast<std::int16_t>(n);

    save_new_chart();
    ui::menus_changed = true;
    return true;
}

std::vector<std::uint8_t> fresh_chart_image(std::string_view title, int year) {
    StrategyLines strategies{};
    for (int i = 0; i < STRATEGY_COUNT; ++i)
        set_text(strategies[static_cast<std::size_t>(i)], DEFAULT_STRATEGIES[i]);
    return format::encode_chart(new_chart_header(title, year), GoalTexts{}, strategies, DayTable{});
}
}  // namespace chart
