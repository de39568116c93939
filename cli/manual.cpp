// Reading the manual texts: their sections, the OPTIONS lines and the
// synopsis words; and fitledger(1), the manual page made from them.
//
// The texts are laid out for an 80-column terminal: a section heading at
// column 0, text at column 7, a tag (an option, an exit code, a variable)
// at column 7 followed by two or more blanks and its text, or alone with its
// text below it, indented deeper; other deeper lines are laid out by hand.
#include "cli/manual.h"

#include <cctype>
#include <optional>
#include <utility>

namespace cli {
namespace {
constexpr std::size_t INDENT = 7;

std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        out.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}

std::size_t indent_of(std::string_view line) {
    std::size_t n = line.find_first_not_of(' ');
    return n == std::string_view::npos ? line.size() : n;
}

bool is_heading(std::string_view line) { return !line.empty() && line[0] != ' '; }

// A tagged line: "       TAG  text" or "       TAG" whose text follows below.
struct Tagged {
    std::string_view tag, text;
};
std::optional<Tagged> tagged(std::string_view line) {
    if (indent_of(line) != INDENT || line.size() <= INDENT) return std::nullopt;
    std::string_view rest = line.substr(INDENT);
    std::size_t gap = rest.find("  ");
    if (gap == std::string_view::npos) return Tagged{rest, {}};
    std::size_t text = rest.find_first_not_of(' ', gap);
    return Tagged{rest.substr(0, gap), rest.substr(text)};
}

// "-o FILE, --output FILE" as one option; nullopt when it names none.
std::optional<Option> option_of(std::string_view tag) {
    Option o;
    while (!tag.empty()) {
        std::size_t comma = tag.find(", ");
        std::string_view item = tag.substr(0, comma);
        if (item.empty() || item[0] != '-') return std::nullopt;
        std::size_t blank = item.find(' ');
        o.names.emplace_back(item.substr(0, blank));
        if (blank != std::string_view::npos) o.value = item.substr(blank + 1);
        tag = comma == std::string_view::npos ? std::string_view() : tag.substr(comma + 2);
    }
    if (o.names.empty()) return std::nullopt;
    return o;
}
}  // namespace

std::vector<Option> page_options(std::string_view page) {
    std::vector<Option> out;
    std::string_view section;
    for (std::string_view line : lines_of(page)) {
        if (is_heading(line)) section = line;
        if (section != "OPTIONS" || indent_of(line) != INDENT || line.size() <= INDENT || line[INDENT] != '-')
            continue;
        if (std::optional<Tagged> t = tagged(line))
            if (std::optional<Option> o = option_of(t->tag)) out.push_back(*o);
    }
    return out;
}

const Option* find_option(const std::vector<Option>& options, std::string_view name) {
    for (const Option& o : options)
        for (const std::string& n : o.names)
            if (n == name) return &o;
    return nullptr;
}

std::vector<Option> command_options(const SubCommand& c) { return page_options(c.details); }

std::vector<Option> common_options() { return {{{"--dir"}, "DIR"}, {{"-h", "--help"}, ""}}; }

std::vector<Option> program_options() { return page_options(program_manual()); }

std::vector<std::string> command_arguments(const SubCommand& c) {
    std::string usage;
    for (char ch : std::string_view(c.usage))
        if (ch != '[' && ch != ']') usage += ch;
    std::vector<std::string> words;
    for (std::string_view w : lines_of(usage)) {
        while (!w.empty()) {
            std::size_t blank = w.find(' ');
            if (blank != 0) words.emplace_back(w.substr(0, blank));
            if (blank == std::string_view::npos) break;
            w.remove_prefix(blank + 1);
        }
    }
    const std::vector<Option> options = command_options(c);
    std::vector<std::string> out;
    // "fitledger NAME" first, then options with their values, and the rest.
    for (std::size_t i = 2; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w.size() > 1 && w[0] == '-') {
            const Option* o = find_option(options, w);
            if (o && !o->value.empty() && i + 1 < words.size()) ++i;  // its value
            continue;
        }
        if (w != "|") out.push_back(w);
    }
    return out;
}

// ---------------------------------------------------------------- fitledger(1)

namespace {
// Text for roff: backslashes doubled as \e, a minus sign where a dash starts a
// word (so options can be copied from the page), a leading dot or quote kept
// from being read as a request.
std::string escaped(std::string_view text, bool all_dashes = false) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (ch == '\\') {
            out += "\\e";
        } else if (ch == '-' && (all_dashes || i == 0 || text[i - 1] == ' ' || text[i - 1] == '-' ||
                                 text[i - 1] == '(' || text[i - 1] == '[')) {
            out += "\\-";
        } else {
            out += ch;
        }
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// An option's tag with the names in bold and the values in italics.
std::string option_tag(std::string_view tag) {
    std::string out;
    while (!tag.empty()) {
        std::size_t comma = tag.find(", ");
        std::string_view item = tag.substr(0, comma);
        std::size_t blank = item.find(' ');
        out += "\\fB" + escaped(item.substr(0, blank), true) + "\\fR";
        if (blank != std::string_view::npos) out += " \\fI" + escaped(item.substr(blank + 1)) + "\\fR";
        if (comma == std::string_view::npos) break;
        out += ", ";
        tag.remove_prefix(comma + 2);
    }
    return out;
}

// One manual text (its sections) in roff; headings as .SH or, inside a
// command's part of the page, as .SS.
std::string roff_of(std::string_view text, const char* heading) {
    enum class State { None, Text, Tagged, Laid } state = State::None;
    std::string out, section;
    auto end_laid = [&] {
        if (state == State::Laid) out += ".fi\n";
    };
    for (std::string_view line : lines_of(text)) {
        if (is_heading(line)) {
            end_laid();
            section = line;
            out += std::string(heading) + " " +
                   (section.find(' ') != std::string::npos ? "\"" + section + "\"" : section) + "\n";
            state = State::None;
            continue;
        }
        const std::size_t indent = indent_of(line);
        if (indent == line.size()) {  // blank
            end_laid();
            state = State::None;
            continue;
        }
        // Command lines keep their own lines.
        const bool laid_section = section == "SYNOPSIS" || section == "EXAMPLES";
        std::optional<Tagged> tag = laid_section || state == State::Text ? std::nullopt : tagged(line);
        if (indent == INDENT && tag && !tag->text.empty() && tag->tag.find("  ") == std::string_view::npos) {
            end_laid();
            out += ".TP\n" +
                   (section == "OPTIONS" ? option_tag(tag->tag) : "\\fB" + escaped(tag->tag) + "\\fR") +
                   "\n" + escaped(tag->text) + "\n";
            state = State::Tagged;
        } else if (indent == INDENT && tag && section == "OPTIONS" && line[INDENT] == '-') {
            end_laid();
            out += ".TP\n" + option_tag(tag->tag) + "\n";
            state = State::Tagged;
        } else if (indent > INDENT && state == State::Tagged) {
            out += escaped(line.substr(indent)) + "\n";
        } else if (indent > INDENT || laid_section) {
            if (state != State::Laid) out += std::string(state == State::None ? ".PP\n" : "") + ".nf\n";
            state = State::Laid;
            out += escaped(line.substr(INDENT)) + "\n";
        } else {
            end_laid();
            if (state != State::Text) out += ".PP\n";
            state = State::Text;
            out += escaped(line.substr(indent)) + "\n";
        }
    }
    end_laid();
    return out;
}

// The headings of a manual text, in order.
std::vector<std::string> headings_of(std::string_view text) {
    std::vector<std::string> out;
    for (std::string_view line : lines_of(text))
        if (is_heading(line)) out.emplace_back(line);
    return out;
}
}  // namespace

std::string manual_page() {
    std::string version = version_text();
    version = version.substr(version.find(' ') + 1);
    std::string out =
        ".\\\" fitledger(1), made from the program's own manual texts; do not edit.\n"
        ".TH FITLEDGER 1 \"\" \"FitLedger " +
        version + "\" \"User Commands\"\n.nh\n" + roff_of(program_manual(), ".SH");
    // A section several pages share is printed with the first of them.
    std::vector<std::pair<const char*, const char*>> shown;  // appendix, its command
    for (const SubCommand& c : sub_commands()) {
        std::string name = c.name;
        for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        out += ".SH \"FITLEDGER " + name + "\"\n" + escaped(c.summary) + "\n.PP\n.nf\n" + escaped(c.usage) +
               "\n.fi\n" + roff_of(c.details, ".SS");
        if (!c.appendix) continue;
        const char* first = nullptr;
        for (const auto& [a, command] : shown)
            if (std::string_view(a) == c.appendix) first = command;
        if (!first) {
            shown.emplace_back(c.appendix, c.name);
            out += roff_of(c.appendix, ".SS");
            continue;
        }
        std::string names;
        for (const std::string& h : headings_of(c.appendix)) names += (names.empty() ? "" : " and ") + h;
        out += ".PP\n" + escaped(names) + ": as for \\fBfitledger " + escaped(first) + "\\fR.\n";
    }
    return out;
}
}  // namespace cli
