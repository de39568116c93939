// Making a new chart without a dialog: the part every way of creating shares.
#include "chart/create.h"

#include <string>

#include "app/menu.h"
#include "app/messages.h"
#include "app/shell.h"
#include "chart/files.h"
#include "chart/model.h"
#include "platform/dos.h"

namespace chart {
namespace {
// What a failed creation puts back: the files still say this.
struct Before {
    ChartDirectory directory;
    SystemSettings settings;
    std::string title, file_name;
};

// A chart file that could not be written: the chart that was current before
// comes back from its file. Without one the new chart stays in memory, unsaved.
bool undo_creation(const Before& b) {
    int n = b.settings.current_chart;
    bool had_chart = n >= 0 && n <= b.directory.last_index && plat::file_exists(b.file_name);
    if (!had_chart) return true;
    directory = b.directory;
    settings = b.settings;
    current.title = b.title;
    current.file_name = b.file_name;
    load_chart();
    compute_chart_stats();
    current.chart_changed = false;
    app::show_chart_title_direct();
    return false;
}
}  // namespace

bool create_chart(std::string_view title, int year) {
    // A damaged directory or settings file can bring us here with a full directory.
    if (directory.last_index >= MAX_CHARTS - 1) {
        app::show_message(true, app::MSG_CANT_CREATE);
        return false;
    }
    save_if_changed();
    if (current.chart_changed) return false;  // its save failed: keep it rather than lose it
    const Before before{directory, settings, current.title, current.file_name};
    release_days();

    int n = ++directory.last_index;
    set_text(directory.titles[static_cast<std::size_t>(n)], title);
    current.title = text_of(directory.titles[static_cast<std::size_t>(n)]);
    app::show_chart_title_direct();

    setup_new_chart(title, year);
    current.file_name = chart_file_name(n);
    settings.current_chart = static_cast<std::int16_t>(n);

    // The chart file first, then the directory, then the settings: a kill between
    // two writes leaves at worst a file no directory entry lists, or a listed
    // chart that is not yet current; never settings naming a chart without a file.
    save_chart(false);
    if (current.chart_changed || !write_directory()) {
        app::menus_changed = true;
        return undo_creation(before);
    }
    write_settings();
    app::menus_changed = true;
    return true;
}
}  // namespace chart
