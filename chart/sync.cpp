// Keeping up with another machine that shares the Data Directory: the bases of
// the three-way merges (what was read or written last), the merged save and
// recovery, days kept aside in the export's CSV, and the directory and
// settings brought up to date before they are written.
#include "chart/sync.h"

#include <algorithm>
#include <cstdio>

#include "chart/deletion.h"
#include "chart/files.h"
#include "chart/merge.h"
#include "chart/personal.h"
#include "chart/title.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "ui/messages.h"

namespace chart {
namespace {

// The Current Chart's file as read or last written, and which file that was.
struct ChartRead {
    std::string name;
    format::Bytes bytes;
};

// The directory file as this program last read or wrote it, with what it knew
// then of each chart listed (the baseline a change elsewhere shows against).
struct DirectoryRead {
    std::string name;
    ChartDirectory directory;
    std::vector<merge::ChartKey> keys;  // charts 0..last_index
};

// What this program last read or wrote of the files another machine may change,
// and the writer of days kept aside; reset_sync_state forgets it all.
struct SyncState {
    DaysText days_text = nullptr;
    std::optional<ChartRead> chart;
    bool deleted_elsewhere = false;  // the Current Chart, since it was read
    std::optional<DirectoryRead> directory;
    std::optional<SystemSettings> settings;
};
SyncState g_sync;

// What the Current Chart's file held when it was read or last saved; null for a
// chart whose file this program has not read or written.
const format::Bytes* chart_as_read() {
    const auto& read = g_sync.chart;
    return read && read->name == current.file_name && !current.file_name.empty() ? &read->bytes : nullptr;
}

std::string title_at(const ChartDirectory& d, int n) {
    return text_of(d.titles[static_cast<std::size_t>(n)]);
}

// What the files of the charts `d` lists hold now.
std::vector<merge::ChartKey> keys_now(const ChartDirectory& d) {
    std::vector<merge::ChartKey> keys;
    for (int n = 0; n <= d.last_index; ++n)
        keys.push_back(
            merge::chart_key(title_at(d, n), plat::read_file(chart_file_name(n), format::CHART_MAX_BYTES)));
    return keys;
}

// The number of a chart file of the Data Directory; -1 for any other file.
int number_of(const std::string& file) {
    for (int n = 0; n < MAX_CHARTS; ++n)
        if (file == chart_file_name(n)) return n;
    return -1;
}

bool same_directory(const ChartDirectory& a, const ChartDirectory& b) {
    return format::encode_directory(a) == format::encode_directory(b);
}

// Carries the baseline of each chart that is still there over to `now`; a chart
// new there is known as it is now.
std::vector<merge::ChartKey> carried_keys(const DirectoryRead& before, const ChartDirectory& now,
                                          std::vector<int>& where) {
    std::vector<merge::ChartKey> keys = keys_now(now);
    where = merge::align_charts(before.keys, keys);
    for (std::size_t i = 0; i < where.size(); ++i) {
        if (where[i] < 0) continue;
        merge::ChartKey k = before.keys[i];
        k.title = keys[static_cast<std::size_t>(where[i])].title;
        keys[static_cast<std::size_t>(where[i])] = k;
    }
    return keys;
}

// The Current Chart's chart of the directory read last, while the settings
// name the file held; -1 otherwise (a new chart not yet listed, none).
int held_chart_number() {
    const int n = settings.current_chart;
    if (!g_sync.directory || n < 0 || n > g_sync.directory->directory.last_index) return -1;
    return current.file_name == chart_file_name(n) ? n : -1;
}

void show_days_box(const std::string& first, const std::string& second) {
    ui::show_alert_lines({first, second}, ui::Tone::Caution);
}

// The merge of what was read, what is held and what the disk holds now. A file
// on disk that does not read whole (cut short, damaged) is no other machine's
// save: the days it lacks were erased nowhere, and ours goes over it unmerged.
ChartSave merged_save(format::ByteView base, format::ByteView ours, format::ByteView theirs) {
    ChartSave s;
    format::ReadReport damage;
    merge::ChartImage their_image = merge::decode_image(theirs, &damage);
    if (!damage.complete || damage.skipped > 0) {
        s.file.assign(ours.begin(), ours.end());
        return s;
    }
    merge::ChartMerge m =
        merge::merge_chart(merge::decode_image(base), merge::decode_image(ours), their_image);
    s.file = merge::encode_image(m.merged);
    s.merged = true;
    s.theirs_aside = std::move(m.theirs_aside);
    s.theirs_header = m.theirs_header;
    return s;
}

std::string count_of_days(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " day" : " days");
}
}  // namespace

void set_days_text(DaysText writer) { g_sync.days_text = writer; }

// ---- the Current Chart ---------------------------------------------------------

void note_chart_read(const format::Bytes& file) {
    g_sync.chart = ChartRead{current.file_name, file};
    g_sync.deleted_elsewhere = false;
    // What is on show now is what this program knows of that chart.
    const int n = number_of(current.file_name);
    if (g_sync.directory && n >= 0 && n <= g_sync.directory->directory.last_index)
        g_sync.directory->keys[static_cast<std::size_t>(n)] = merge::chart_key(title_at(directory, n), file);
}

void note_chart_written(const format::Bytes& file) { note_chart_read(file); }

bool deleted_elsewhere() { return g_sync.deleted_elsewhere; }

Placed place_current_chart(std::optional<format::Bytes>& on_disk) {
    on_disk.reset();
    if (current.file_name.empty() && !g_sync.deleted_elsewhere) return Placed::AsBefore;
    refresh_directory();
    bool relist = g_sync.deleted_elsewhere;
    if (const format::Bytes* read = chart_as_read(); read && !relist) {
        on_disk = plat::read_file(current.file_name, format::CHART_MAX_BYTES);
        relist = on_disk && !merge::same_chart(*read, *on_disk);
    }
    if (!relist) return Placed::AsBefore;
    on_disk.reset();
    const int n = directory.last_index + 1;
    if (n >= MAX_CHARTS) {
        ui::show_message(ui::Tone::Caution, ui::MessageCode::CantCreate);
        return Placed::Nowhere;
    }
    directory.last_index = static_cast<std::int16_t>(n);
    set_text(directory.titles[static_cast<std::size_t>(n)], current.title);
    current.file_name = chart_file_name(n);
    settings.current_chart = static_cast<std::int16_t>(n);
    g_sync.chart.reset();
    g_sync.deleted_elsewhere = false;
    return Placed::Relisted;
}

ChartSave plan_chart_save(const std::optional<format::Bytes>& on_disk) {
    ChartSave s;
    s.file = format::encode_chart(current.header, current.goals, current.strategies, current.days);
    const format::Bytes* read = chart_as_read();
    // The file holds this chart (place_current_chart saw to it): as read, or saved since elsewhere.
    if (!read || !on_disk || *on_disk == *read) return s;
    return merged_save(*read, s.file, *on_disk);
}

void take_merged_chart(const format::Bytes& file) {
    merge::ChartImage m = merge::decode_image(file);
    current.header = m.header;
    current.goals = m.goals;
    // As a load does: the file's 33 characters over the first of each buffer.
    for (std::size_t i = 0; i < current.strategies.size(); ++i)
        std::copy_n(m.strategies[i].begin(), format::STRATEGY_BYTES, current.strategies[i].begin());
    for (int day = 1; day <= MAX_DAY; ++day) {
        auto& held = current.days[static_cast<std::size_t>(day)];
        auto& merged = m.days[static_cast<std::size_t>(day)];
        bool same =
            held && merged ? format::encode_day(*held) == format::encode_day(*merged) : held == merged;
        if (!same) held = std::move(merged);
    }
    apply_personal_option(current.header);
}

format::Bytes recovery_image() {
    format::Bytes out = format::encode_chart(current.header, current.goals, current.strategies, current.days);
    if (const format::Bytes* read = chart_as_read()) out.insert(out.end(), read->begin(), read->end());
    return out;
}

std::optional<ChartSave> plan_recovery(const format::Bytes& kept) {
    // The chart comes first, as long as its day count says; its base follows.
    std::size_t own = kept.size();
    const ChartHeader h =
        format::decode_header(format::ByteView(kept).first(std::min(own, format::HEADER_BYTES)));
    if (h.day_count >= 0 && h.day_count <= MAX_DAY)
        own = std::min(own, format::RECORDS_AT + format::DAY_BYTES * static_cast<std::size_t>(h.day_count));
    const format::ByteView ours(kept.data(), own), base(kept.data() + own, kept.size() - own);
    ChartSave s;
    s.file.assign(ours.begin(), ours.end());
    const format::Bytes* disk = chart_as_read();
    // Without a base (a file kept by an earlier version) it comes back as it is.
    if (!disk || base.size() < format::RECORDS_AT) return s;
    if (!merge::same_chart(base, *disk)) return std::nullopt;
    if (std::equal(base.begin(), base.end(), disk->begin(), disk->end())) return s;
    return merged_save(base, ours, *disk);
}

std::optional<std::string> keep_days_aside(const std::string& chart_file, const ChartHeader& header,
                                           const std::vector<DayEntry>& days) {
    plat::Date d = plat::today();
    long t = plat::time_of_day();
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02ld%02ld%02ld", d.year, d.month, d.day, t / 3600,
                  t / 60 % 60, t % 60);
    // Two in one second (a save and a delete) each keep their own.
    std::string name = chart_file + ".theirs-" + stamp + ".csv";
    for (int k = 2; plat::file_exists(name); ++k)
        name = chart_file + ".theirs-" + stamp + "-" + std::to_string(k) + ".csv";
    DayTable table;
    for (const DayEntry& day : days)
        table[static_cast<std::size_t>(day.day)] = std::make_unique<DayEntry>(day);
    bool written = false;
    if (g_sync.days_text) {
        std::string text = g_sync.days_text(header, table);
        written = plat::write_file_atomic(name, format::Bytes(text.begin(), text.end()));
    }
    if (!written) {
        ui::show_message(ui::Tone::Caution, ui::MessageCode::WriteFailed);
        return std::nullopt;
    }
    return name;
}

void tell_days_kept_aside(std::size_t count, const std::string& file) {
    const std::string name = file.substr(file.rfind('/') + 1);
    const bool one = count == 1;
    show_days_box(count_of_days(count) + (one ? " was" : " were") +
                      " changed here and on another machine: yours " + (one ? "is" : "are") + " saved,",
                  std::string("the other machine's ") + (one ? "is" : "are") + " kept in " + name);
}

// ---- the directory file ------------------------------------------------------

void note_directory_read(const ChartDirectory& d) {
    g_sync.directory = DirectoryRead{directory_file_name(), d, keys_now(d)};
}

void note_directory_written(const ChartDirectory& written) {
    if (!g_sync.directory || g_sync.directory->name != directory_file_name())
        return note_directory_read(written);
    if (same_directory(written, g_sync.directory->directory)) return;
    std::vector<int> where;
    std::vector<merge::ChartKey> keys = carried_keys(*g_sync.directory, written, where);
    g_sync.directory = DirectoryRead{directory_file_name(), written, std::move(keys)};
}

std::vector<int> refresh_directory() {
    std::vector<int> where;
    for (int n = 0; n <= directory.last_index; ++n) where.push_back(n);
    const std::string name = directory_file_name();
    // Nothing known of this file yet: what is held counts as what was read.
    if (!g_sync.directory || g_sync.directory->name != name) note_directory_read(listed_directory(directory));
    // A deletion under way over there: taken in once it is finished.
    if (plat::path_exists(deletion_file_name(data_directory()))) return where;
    auto bytes = plat::read_file(name, format::DIRECTORY_BYTES);
    if (!bytes || bytes->size() < format::DIRECTORY_BYTES) return where;
    const ChartDirectory disk = format::decode_directory(*bytes);
    const DirectoryRead before = *g_sync.directory;
    if (same_directory(disk, before.directory)) return where;

    std::vector<int> moved;
    std::vector<merge::ChartKey> keys = carried_keys(before, disk, moved);
    ChartDirectory merged = disk;
    // Every title this program changed is written at once (a rename that cannot
    // be written is undone): only a new chart not yet written is its own.
    const bool pending = new_chart_unwritten() && directory.last_index == before.directory.last_index + 1;
    const int held = held_chart_number();
    for (int n = 0; n <= directory.last_index; ++n)
        where[static_cast<std::size_t>(n)] =
            n < static_cast<int>(moved.size()) ? moved[static_cast<std::size_t>(n)] : -1;
    // A new chart not yet written goes after the charts listed there (its
    // number may be another chart's now); with twenty there, it waits unlisted.
    const int after = merged.last_index + 1;
    if (pending && after < MAX_CHARTS) {
        merged.last_index = static_cast<std::int16_t>(after);
        merged.titles[static_cast<std::size_t>(after)] =
            directory.titles[static_cast<std::size_t>(directory.last_index)];
        current.file_name = chart_file_name(after);
        settings.current_chart = static_cast<std::int16_t>(after);
        where.back() = after;
    }
    g_sync.directory = DirectoryRead{name, disk, std::move(keys)};
    directory = merged;

    const int now = held >= 0 ? moved[static_cast<std::size_t>(held)] : -1;
    if ((held >= 0 && now < 0) || (pending && after >= MAX_CHARTS)) {
        // Deleted over there (or never listed). This program still shows it;
        // changes made to it here are saved as a new chart. The settings name
        // whatever the other machine chose.
        g_sync.deleted_elsewhere = true;
        current.file_name.clear();
        settings.current_chart = NO_CHART;
        if (g_sync.settings) g_sync.settings->current_chart = NO_CHART;
        return where;
    }
    if (held < 0) return where;
    if (now != held) {
        current.file_name = chart_file_name(now);
        if (g_sync.chart) g_sync.chart->name = current.file_name;
        settings.current_chart = static_cast<std::int16_t>(now);
        write_settings();  // the next start opens it at its new number
    }
    if (title_at(directory, now) != current.title) {
        current.title = title_at(directory, now);
        show_chart_title_direct();
    }
    return where;
}

int follow_chart(const std::vector<int>& where, int n) {
    if (n < 0 || n >= static_cast<int>(where.size())) return n;
    return where[static_cast<std::size_t>(n)];
}

bool keep_days_changed_elsewhere(int n) {
    if (!g_sync.directory || n < 0 || n >= static_cast<int>(g_sync.directory->keys.size())) return true;
    const std::string file = chart_file_name(n);
    auto bytes = plat::read_file(file, format::CHART_MAX_BYTES);
    if (!bytes) return true;
    const merge::ChartKey& known = g_sync.directory->keys[static_cast<std::size_t>(n)];
    if (known.has_file && known.content == merge::chart_key(known.title, bytes).content) return true;
    merge::ChartImage image = merge::decode_image(*bytes);
    std::vector<DayEntry> days;
    for (const auto& d : image.days)
        if (d) days.push_back(*d);
    if (days.empty()) return true;
    auto name = keep_days_aside(file, image.header, days);
    if (!name) return false;
    show_days_box("This chart was changed on another machine since it was read here:",
                  "its " + count_of_days(days.size()) + (days.size() == 1 ? " is" : " are") + " kept in " +
                      name->substr(name->rfind('/') + 1));
    return true;
}

// ---- the settings file -------------------------------------------------------

void note_settings_read(const SystemSettings& s) { g_sync.settings = s; }

SystemSettings settings_to_write() {
    if (!g_sync.settings) return settings;
    auto bytes = plat::read_file(settings_file_name(), format::SETTINGS_BYTES);
    if (!bytes || bytes->size() < format::SETTINGS_BYTES) return settings;
    const SystemSettings disk = format::decode_settings(*bytes);
    if (format::encode_settings(disk) == format::encode_settings(*g_sync.settings)) return settings;
    SystemSettings out = merge::merge_settings(*g_sync.settings, settings, disk);
    // The options changed over there show here too; the Current Chart and the
    // Data Directory are what this program holds open.
    const SystemSettings held = settings;
    settings = out;
    settings.current_chart = held.current_chart;
    settings.data_path = held.data_path;
    return out;
}

void note_settings_written(const SystemSettings& written) {
    // What this program holds counts as unchanged by it from now on, so that a
    // later write keeps passing on the other machine's choice.
    g_sync.settings = written;
    g_sync.settings->current_chart = settings.current_chart;
    g_sync.settings->data_path = settings.data_path;
}

void reset_sync_state() { g_sync = SyncState{}; }
}  // namespace chart
