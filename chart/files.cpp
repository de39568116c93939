// Reading and writing the settings, directory and chart files, each whole and
// in one go: a file is read into memory and decoded, or encoded and written to
// a temporary file that replaces the old one only when it is complete.
#include "chart/files.h"

#include <cerrno>
#include <cstdio>
#include <new>
#include <vector>

#include "chart/calendar.h"
#include "chart/deletion.h"
#include "chart/format.h"
#include "chart/model.h"
#include "chart/personal.h"
#include "chart/sync.h"
#include "platform/dos.h"
#include "platform/progdir.h"
#include "ui/menu.h"
#include "ui/messages.h"

namespace chart {
namespace {

std::string parent_of(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void report_short_read() { ui::show_message(ui::Tone::Caution, ui::MessageCode::ReadFailed); }

// The file's bytes, at most `limit` (the largest its format allows). The program
// opens its files for update, so one that is missing, unreadable, read-only or
// no regular file counts as a file that cannot be opened. A larger file is
// damaged: message 13, and what its format can hold is read, nothing past it.
format::Bytes read_whole(const std::string& name, std::size_t limit) {
    if (!plat::file_exists(name) || !plat::file_writable(name)) ui::file_problem(name);
    format::Bytes head;
    auto bytes = plat::read_file(name, limit, &head);
    if (bytes) return std::move(*bytes);
    if (plat::last_error() != EFBIG) ui::file_problem(name);
    report_short_read();
    return head;
}

// A file that cannot be created or opened for writing (its directory missing or
// refusing new files, or the file read-only) ends the program. An existing
// writable file in a directory that refuses new files is written in place.
void require_writable(const std::string& name) {
    std::string dir = parent_of(name);
    bool openable = plat::directory_exists(dir) &&
                    (plat::file_exists(name) ? plat::file_writable(name) : plat::directory_writable(dir));
    if (!openable) ui::file_problem(name);
}

// The chart file read for its header, kept for the load that follows at once, so
// opening a chart reads its file only once.
struct HeadRead {
    std::string name;
    format::Bytes bytes;
};
HeadRead g_head;

// A write that fails on the way (a full disk) leaves the old file as it was.
bool write_checked(const std::string& name, const format::Bytes& bytes) {
    if (name == g_head.name) g_head = HeadRead{};
    if (plat::write_file_atomic(name, bytes)) return true;
    ui::show_message(ui::Tone::Caution, ui::MessageCode::WriteFailed);
    return false;
}

bool write_whole(const std::string& name, const format::Bytes& bytes) {
    require_writable(name);
    return write_checked(name, bytes);
}

// A recovery file is kept until the chart is saved or the user says no to saving.
void discard_recovery() {
    if (current.file_name.empty()) return;
    std::string kept = recovery_file_name(current.file_name);
    if (plat::file_exists(kept)) plat::remove_file(kept);
}

// A chart made current whose directory entry and settings wait for its file.
bool g_listing_due = false;

// The Data Directory whose lock this program holds.
struct DirectoryLock {
    std::string path;
    int fd = -1;
};
DirectoryLock g_lock;
}  // namespace

std::string join_path(std::string_view dir, std::string_view name) {
    std::string p(dir);
    if (!p.empty() && p.back() != '/') p += '/';
    return p += name;
}

std::string settings_file_name() { return plat::program_file(SETTINGS_FILE); }

std::string data_directory() { return plat::program_file(text_of(settings.data_path)); }

std::string directory_file_in(std::string_view data_dir) { return join_path(data_dir, "FITLEDGR.DIR"); }

std::string chart_file_in(std::string_view data_dir, int number) {
    char name[16];
    std::snprintf(name, sizeof name, "FITLEDGR.%03d", number);
    return join_path(data_dir, name);
}

std::string directory_file_name() { return directory_file_in(data_directory()); }

std::string chart_file_name(int number) { return chart_file_in(data_directory(), number); }

// Anything under the name (a pipe, say) is a settings file that cannot be
// opened, not a first run that would write into it.
bool settings_exist() { return plat::path_exists(settings_file_name()); }

void read_settings() {
    format::Bytes b = read_whole(settings_file_name(), format::SETTINGS_BYTES);
    settings = format::decode_settings(b);
    note_settings_read(settings);
    if (b.size() < format::SETTINGS_BYTES) report_short_read();
}

bool write_settings() {
    require_writable(settings_file_name());
    // Options another machine changed meanwhile stay changed.
    const SystemSettings out = settings_to_write();
    if (!write_checked(settings_file_name(), format::encode_settings(out))) return false;
    note_settings_written(out);
    return true;
}

void read_directory(bool current_chart_here) {
    // Temporary files of saves that were killed half-way.
    const std::string data_path = data_directory();
    plat::remove_stale_temp_files(data_path, "FITLEDGR.");
    if (!finish_interrupted_deletion(data_path, current_chart_here))
        ui::file_problem(deletion_file_name(data_path));
    std::string name = directory_file_name();
    format::Bytes b = read_whole(name, format::DIRECTORY_BYTES);
    directory = format::decode_directory(b);
    note_directory_read(directory);
    g_listing_due = false;  // nothing of an earlier directory waits to be listed
    if (b.size() < format::DIRECTORY_BYTES) report_short_read();
}

namespace {
// Leaves the entry of a new chart whose file is not written yet (the last one,
// the Current Chart) out of `d`; false when it holds none.
bool drop_unwritten_entry(ChartDirectory& d) {
    const int n = d.last_index;
    if (!new_chart_unwritten() || n < 0 || n != settings.current_chart) return false;
    d.titles[static_cast<std::size_t>(n)][0] = 0;
    d.last_index = static_cast<std::int16_t>(n - 1);
    return true;
}
}  // namespace

bool write_directory() {
    // A new chart is listed only once its file is there: until then another
    // write of the directory (a rename, say) leaves its entry out.
    const ChartDirectory out = listed_directory(directory);
    if (!write_whole(directory_file_name(), format::encode_directory(out))) return false;
    note_directory_written(out);
    return true;
}

bool reset_directory() {
    for (auto& t : directory.titles) t[0] = 0;
    directory.last_index = -1;
    return write_directory();
}

void read_chart_head() {
    g_head = HeadRead{current.file_name, read_whole(current.file_name, format::CHART_MAX_BYTES)};
    format::decode_chart_head(g_head.bytes, current.header, current.goals);
    if (g_head.bytes.size() < format::HEADER_BYTES) report_short_read();
}

namespace {
// The chart image `b` into memory, replacing the records held.
void hang_chart(const format::Bytes& b) {
    release_days();
    std::vector<DayEntry> records;
    format::ReadReport r =
        format::decode_chart(b, current.header, current.goals, current.strategies, records);
    if (!r.complete || r.skipped > 0) report_short_read();
    for (const DayEntry& rec : records) {
        auto* d = new (std::nothrow) DayEntry(rec);
        if (!d) {
            ui::memory_problem(ui::MemoryFor::DayRecord);
            continue;
        }
        current.days[static_cast<std::size_t>(rec.day)].reset(d);  // a later record of a day wins
    }
    // The count follows what was actually hung (damaged files may say otherwise).
    current.header.day_count = static_cast<std::int16_t>(count_records(current.days));
    chart::apply_personal_option(current.header);
    chart::choose_opening_day();
    current.chart_changed = false;  // a chart just read has nothing to save
    g_listing_due = false;
}
}  // namespace

void load_chart() {
    format::Bytes b;
    if (g_head.name == current.file_name && !g_head.name.empty()) b = std::move(g_head.bytes);
    else b = read_whole(current.file_name, format::CHART_MAX_BYTES);
    g_head = HeadRead{};
    hang_chart(b);
    note_chart_read(b);
}

void save_chart(bool ask) {
    if (ask && !ui::ask_confirm(ui::Question::SaveChanges)) {
        current.chart_changed = false;  // not asked again until the next change
        discard_recovery();             // the user's own "no"
        // A new chart that never reached the disk stays unlisted until it does.
        if (!new_chart_unwritten()) g_listing_due = false;
        return;
    }
    ui::busy_box(ui::Busy::Show);
    // Another machine may have moved or deleted it meanwhile.
    std::optional<format::Bytes> on_disk;
    switch (place_current_chart(on_disk)) {
        case Placed::AsBefore: break;
        case Placed::Relisted: g_listing_due = true; break;
        case Placed::Nowhere:
            ui::busy_box(ui::Busy::Remove);
            current.chart_changed = true;
            return;
    }
    require_writable(current.file_name);  // the file problem box shows over the busy box
    ui::busy_box(ui::Busy::Dim);
    // The file as it was read, or merged with what another machine wrote since.
    ChartSave save = plan_chart_save(on_disk);
    current.header.day_count = static_cast<std::int16_t>(count_records(current.days));
    ui::busy_box(ui::Busy::Brighten);
    // Their version of days both changed goes beside the chart before the chart
    // replaces it; it goes again when the chart could not be written.
    std::optional<std::string> aside;
    if (!save.theirs_aside.empty())
        aside = keep_days_aside(current.file_name, save.theirs_header, save.theirs_aside);
    bool written = (save.theirs_aside.empty() || aside) && write_checked(current.file_name, save.file);
    if (!written && aside) plat::remove_file(*aside);
    ui::busy_box(ui::Busy::Remove);
    // After a failed write the chart is only in memory (a new chart has no file
    // at all): keep offering to save it.
    current.chart_changed = !written;
    if (!written) return;
    if (save.merged) take_merged_chart(save.file);
    note_chart_written(save.file);
    discard_recovery();
    if (g_listing_due && write_directory()) {
        g_listing_due = false;
        write_settings();
    }
    if (aside) tell_days_kept_aside(save.theirs_aside.size(), *aside);
}

void save_new_chart() {
    g_listing_due = true;
    save_chart(false);
}

bool new_chart_unwritten() {
    return g_listing_due && !current.file_name.empty() && !plat::file_exists(current.file_name);
}

void forget_unwritten_chart() {
    if (drop_unwritten_entry(directory)) g_listing_due = false;
}

ChartDirectory listed_directory(ChartDirectory d) {
    drop_unwritten_entry(d);
    return d;
}

bool save_if_changed() {
    // A chart without a file (the directory's only chart, deleted while held) has
    // nowhere to go: a save would leave an unlisted file for the next chart to replace.
    if (current.chart_changed && current.file_name.empty() && !deleted_elsewhere()) {
        current.chart_changed = false;
        discard_recovery();
    }
    if (current.chart_changed) save_chart(true);
    return !current.chart_changed;
}

std::string recovery_file_name(const std::string& chart_file) { return chart_file + ".unsaved"; }
std::string import_record_file_name(const std::string& chart_file) { return chart_file + ".imported"; }

bool lock_data_directory() {
    std::string dir = data_directory();
    // The same directory spelt another way: a second lock of this program's own
    // would be refused as another FitLedger's.
    if (g_lock.fd >= 0 && (g_lock.path == dir || plat::holds_lock_on(g_lock.fd, dir))) {
        g_lock.path = dir;
        return true;
    }
    int fd = -1;
    // The lock of the directory left behind is kept until the new one is held.
    switch (plat::lock_directory(dir, fd)) {
        case plat::LockResult::Taken:
            unlock_data_directory();
            g_lock = DirectoryLock{dir, fd};
            return true;
        case plat::LockResult::Busy:
            ui::show_alert("Charts in use by another FitLedger.", ui::Tone::Caution);
            return false;
        // A directory that cannot be opened is reported when its files are read.
        case plat::LockResult::Unavailable: return true;
    }
    return true;
}

void unlock_data_directory() {
    plat::unlock_directory(g_lock.fd);
    g_lock = DirectoryLock{};
}

void reset_file_state() {
    unlock_data_directory();
    g_head = HeadRead{};
    g_listing_due = false;
    reset_sync_state();
}

void offer_recovery() {
    std::string kept = recovery_file_name(current.file_name);
    if (current.file_name.empty() || !plat::path_exists(kept)) return;
    // One that cannot be read as a recovery file (too large, no regular file) is
    // damaged: it is not offered, and left as it is.
    auto bytes = plat::read_file(kept, RECOVERY_MAX_BYTES);
    if (!bytes) {
        report_short_read();
        return;
    }
    // Merged with what the chart file holds now; left alone when it was kept
    // from another chart than the one now at this number.
    std::optional<ChartSave> back = plan_recovery(*bytes);
    if (!back) return;
    if (!ui::confirm_box(10, 18, 43, " Recover unsaved changes? [YES/No] ")) {
        plat::remove_file(kept);
        return;
    }
    std::optional<std::string> aside;
    if (!back->theirs_aside.empty()) {
        aside = keep_days_aside(current.file_name, back->theirs_header, back->theirs_aside);
        if (!aside) return;  // offered again at the next opening
    }
    hang_chart(back->file);
    // Still only in memory: leaving asks "Save Changes?". The file goes once the
    // chart is saved or the user says no.
    current.chart_changed = true;
    if (aside) tell_days_kept_aside(back->theirs_aside.size(), *aside);
}

bool keep_unsaved_chart() {
    if (!current.chart_changed || current.file_name.empty()) return true;
    // No boxes: the terminal may be gone. The file read goes along, so that the
    // changes can be merged with another machine's later.
    return plat::write_file_atomic(recovery_file_name(current.file_name), recovery_image());
}
}  // namespace chart
