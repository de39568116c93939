// Deleting a chart: the record of the deletion and the steps it counts.
#include "chart/deletion.h"

#include <array>
#include <cstring>
#include <optional>

#include "chart/files.h"
#include "chart/format.h"
#include "chart/model.h"
#include "chart/sync.h"
#include "platform/dos.h"

namespace chart {
namespace {
// The record: what is deleted, how far the deletion has come, the Current Chart
// before it and the directory file as it will be written at the end.
struct Deletion {
    std::string data_path;
    int doomed = 0, last = 0;
    // Step 0 removes the doomed chart's files; step k (1 .. last - doomed)
    // moves chart doomed + k down to doomed + k - 1.
    int next_step = 0;
    int current_before = NO_CHART;
    ChartDirectory listing;
};

constexpr std::array<char, 8> MAGIC = {'F', 'L', 'D', 'E', 'L', 'E', 'T', '1'};
constexpr std::size_t RECORD_BYTES = 16 + format::DIRECTORY_BYTES;

void put16(format::Bytes& b, std::size_t at, int v) {
    b[at] = static_cast<std::uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}
int get16(const format::Bytes& b, std::size_t at) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)));
}

format::Bytes encode(const Deletion& d) {
    format::Bytes b(RECORD_BYTES, 0);
    std::memcpy(b.data(), MAGIC.data(), MAGIC.size());
    put16(b, 8, d.doomed);
    put16(b, 10, d.last);
    put16(b, 12, d.next_step);
    put16(b, 14, d.current_before);
    format::Bytes dir = format::encode_directory(d.listing);
    std::copy(dir.begin(), dir.end(), b.begin() + 16);
    return b;
}

std::optional<Deletion> decode(const format::Bytes& b, const std::string& data_path) {
    if (b.size() != RECORD_BYTES || std::memcmp(b.data(), MAGIC.data(), MAGIC.size()) != 0)
        return std::nullopt;
    Deletion d;
    d.data_path = data_path;
    d.doomed = get16(b, 8);
    d.last = get16(b, 10);
    d.next_step = get16(b, 12);
    d.current_before = get16(b, 14);
    d.listing = format::decode_directory(format::ByteView(b).subspan(16));
    if (d.doomed < 0 || d.doomed > d.last || d.last >= MAX_CHARTS || d.next_step < 0 ||
        d.next_step > d.last - d.doomed + 1)
        return std::nullopt;
    return d;
}

bool write_record(const Deletion& d) {
    return plat::write_file_atomic(deletion_file_name(d.data_path), encode(d));
}

// `from` in the place of `to`, when it is there (it is not when the step was
// made before a kill, or the chart had no such file).
bool move_if_there(const std::string& from, const std::string& to) {
    return !plat::path_exists(from) || plat::rename_file(from, to);
}
bool remove_if_there(const std::string& path) { return !plat::path_exists(path) || plat::remove_file(path); }

// A chart's files beside its chart file, which belong to its number: its kept
// unsaved changes and its record of imported workouts.
constexpr std::string (*COMPANIONS[])(const std::string&) = {&recovery_file_name, &import_record_file_name};

// One step; done again after a kill it changes nothing more.
bool run_step(const Deletion& d, int step) {
    if (step == 0) {
        const std::string doomed = chart_file_in(d.data_path, d.doomed);
        for (auto companion : COMPANIONS)
            if (!remove_if_there(companion(doomed))) return false;
        return remove_if_there(doomed);
    }
    const std::string from = chart_file_in(d.data_path, d.doomed + step),
                      to = chart_file_in(d.data_path, d.doomed + step - 1);
    if (!move_if_there(from, to)) return false;
    for (auto companion : COMPANIONS)
        if (!move_if_there(companion(from), companion(to))) return false;
    return true;
}

int current_after(const Deletion& d, int current) {
    if (current == d.doomed) return NO_CHART;
    return current > d.doomed && current <= d.last ? current - 1 : current;
}

// The steps from where the record stands, then the directory, the settings
// and the record's removal. `moved` hears of each chart moved down.
template <class Moved>
bool run_deletion(Deletion d, bool current_chart_here, Moved moved) {
    const int steps = d.last - d.doomed;
    for (int step = d.next_step; step <= steps; ++step) {
        if (!run_step(d, step)) return false;
        if (step > 0) moved(d.doomed + step);
        // The last step done again after a kill changes nothing: not counted.
        d.next_step = step + 1;
        if (step < steps && !write_record(d)) return false;
    }
    if (!plat::write_file_atomic(directory_file_in(d.data_path), format::encode_directory(d.listing)))
        return false;
    if (current_chart_here && settings.current_chart == d.current_before) {
        settings.current_chart = static_cast<std::int16_t>(current_after(d, d.current_before));
        // Options another machine changed meanwhile stay changed.
        const SystemSettings out = settings_to_write();
        if (!plat::write_file_atomic(settings_file_name(), format::encode_settings(out))) return false;
        note_settings_written(out);
    }
    return plat::remove_file(deletion_file_name(d.data_path));
}
}  // namespace

std::string deletion_file_name(const std::string& data_path) { return join_path(data_path, "FITLEDGR.DEL"); }

DeletionResult delete_chart_files(int n) {
    Deletion d;
    d.data_path = data_directory();
    d.doomed = n;
    d.last = directory.last_index;
    d.current_before = settings.current_chart;
    ChartDirectory after = directory;
    for (int i = n; i < d.last; ++i)
        after.titles[static_cast<std::size_t>(i)] = after.titles[static_cast<std::size_t>(i + 1)];
    after.last_index = static_cast<std::int16_t>(d.last - 1);
    d.listing = after;
    // A new chart whose file is not written yet stays unlisted until it is.
    if (new_chart_unwritten() && settings.current_chart == d.last && d.last > n) {
        d.listing.titles[static_cast<std::size_t>(d.last - 1)][0] = 0;
        d.listing.last_index = static_cast<std::int16_t>(d.last - 2);
    }
    if (!write_record(d)) return DeletionResult::NothingChanged;
    const int current_no = settings.current_chart;
    bool done = run_deletion(d, true, [&](int moved) {
        // The Current Chart's file name follows its file at once, so its
        // changes, saved or kept, land beside its days.
        if (moved == current_no) current.file_name = chart_file_name(moved - 1);
    });
    if (!done) return DeletionResult::CutShort;
    directory = after;
    note_directory_written(d.listing);
    return DeletionResult::Done;
}

bool finish_interrupted_deletion(const std::string& data_path, bool current_chart_here) {
    const std::string name = deletion_file_name(data_path);
    if (!plat::path_exists(name)) return true;
    auto bytes = plat::read_file(name, RECORD_BYTES);
    std::optional<Deletion> d = bytes ? decode(*bytes, data_path) : std::nullopt;
    return d && run_deletion(*d, current_chart_here, [](int) {});
}
}  // namespace chart
