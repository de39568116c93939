// Local time offsets through the C library's time zone rules: a named zone is
// looked up in the time zone database by switching TZ for the one conversion.
#include "platform/zone.h"

#include <cstdlib>
#include <ctime>
#include <string_view>

namespace plat {
namespace {

bool digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// "+HH", "+HHMM", "+HH:MM" (or "-"): seconds east of UTC.
std::optional<int> fixed_offset(std::string_view z) {
    if (z.size() < 2 || (z[0] != '+' && z[0] != '-')) return std::nullopt;
    const int sign = z[0] == '-' ? -1 : 1;
    std::string_view rest = z.substr(1), hh = rest, mm;
    if (rest.size() == 5 && rest[2] == ':') hh = rest.substr(0, 2), mm = rest.substr(3);
    else if (rest.size() == 4) hh = rest.substr(0, 2), mm = rest.substr(2);
    if (!digits(hh) || hh.size() > 2 || (!mm.empty() && !digits(mm))) return std::nullopt;
    const int h = std::atoi(std::string(hh).c_str()), m = mm.empty() ? 0 : std::atoi(std::string(mm).c_str());
    if (h > 14 || m > 59) return std::nullopt;
    return sign * (h * 3600 + m * 60);
}

std::string zone_directory() {
    const char* dir = std::getenv("TZDIR");
    return dir && *dir ? dir : "/usr/share/zoneinfo";
}

// A zone name of the database: letters, digits and "_+-/", no "..", no leading
// "/", and a file of that name in the database (TZ would take anything else as UTC).
bool database_zone(const std::string& z) {
    if (z.empty() || z[0] == '/' || z.find("..") != std::string::npos) return false;
    for (char c : z) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '+' || c == '-' || c == '/';
        if (!ok) return false;
    }
    std::FILE* f = std::fopen((zone_directory() + "/" + z).c_str(), "rb");
    if (!f) return false;
    char magic[4] = {};
    const bool tzif = std::fread(magic, 1, 4, f) == 4 && std::string_view(magic, 4) == "TZif";
    std::fclose(f);
    return tzif;
}

long offset_in_current_zone(std::int64_t utc) {
    const std::time_t t = static_cast<std::time_t>(utc);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_gmtoff;
}
}  // namespace

bool zone_known(const std::string& zone) {
    return zone.empty() || zone == "UTC" || zone == "Z" || fixed_offset(zone) || database_zone(zone);
}

std::optional<int> utc_offset_at(std::int64_t utc, const std::string& zone) {
    if (zone == "UTC" || zone == "Z") return 0;
    if (auto fixed = fixed_offset(zone)) return fixed;
    if (zone.empty()) {
        tzset();
        return static_cast<int>(offset_in_current_zone(utc));
    }
    if (!database_zone(zone)) return std::nullopt;
    // TZ is switched for this one conversion and put back as it was.
    const char* before = std::getenv("TZ");
    const std::string saved = before ? before : "";
    setenv("TZ", zone.c_str(), 1);
    tzset();
    const long offset = offset_in_current_zone(utc);
    if (before) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
    return static_cast<int>(offset);
}
}  // namespace plat
