// The bash completion, written from the command table: the commands, each
// command's options and what their values are, the words a synopsis names
// (views, commands, chart numbers, files), asked of the program itself for the
// charts of the Data Directory.
#include <string>
#include <vector>

#include "cli/manual.h"
#include "cli/plot.h"

namespace cli {
namespace {
std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

std::vector<std::string> option_names(const std::vector<Option>& options) {
    std::vector<std::string> out;
    for (const Option& o : options) out.insert(out.end(), o.names.begin(), o.names.end());
    return out;
}

// The case lines that tell which options of `who` take a value, and its kind.
std::string value_cases(const std::string& who, const std::vector<Option>& options) {
    std::string out;
    for (const Option& o : options) {
        if (o.value.empty()) continue;
        // "plot -o", or for every command and none *" --dir"
        const std::string start = who == "*" ? "*\"" : "\"" + who;
        std::string pattern;
        for (const std::string& n : o.names) {
            if (!pattern.empty()) pattern += '|';
            pattern.append(start).append(" ").append(n).append("\"");
        }
        out.append("        ").append(pattern).append(") echo '").append(o.value).append("' ;;\n");
    }
    return out;
}
}  // namespace

std::string bash_completion() {
    std::vector<std::string> commands;
    for (const SubCommand& c : sub_commands()) commands.push_back(c.name);
    std::string options, values, arguments;
    for (const SubCommand& c : sub_commands()) {
        std::vector<Option> own = command_options(c);
        options += "        " + std::string(c.name) + ") echo '" + joined(option_names(own)) + "' ;;\n";
        values += value_cases(c.name, own);
        arguments += "        " + std::string(c.name) + ") echo '" + joined(command_arguments(c)) + "' ;;\n";
    }
    values += value_cases("*", common_options());
    return "# bash completion for fitledger, made from its command table; do not edit.\n"
           "\n"
           "# The options of a command.\n"
           "_fitledger_options() {\n"
           "    case $1 in\n" +
           options +
           "    esac\n"
           "}\n"
           "\n"
           "# What the value of option $2 of command $1 is; nothing when it takes none.\n"
           "_fitledger_value() {\n"
           "    case \"$1 $2\" in\n" +
           values +
           "    esac\n"
           "}\n"
           "\n"
           "# The words of a command that are no options, in order.\n"
           "_fitledger_arguments() {\n"
           "    case $1 in\n" +
           arguments +
           "    esac\n"
           "}\n"
           "\n"
           "# COMPREPLY for a word of kind $1 that starts with $2.\n"
           "_fitledger_complete_kind() {\n"
           "    local kind=${1%...} cur=$2 words=\n"
           "    case $kind in\n"
           "        VIEW) words='" +
           joined(plot_views()) +
           "' ;;\n"
           "        COMMAND) words='" +
           joined(commands) +
           "' ;;\n"
           "        CHART)\n"
           "            words=$(\"$_fitledger_program\" ${_fitledger_dir:+--dir \"$_fitledger_dir\"} "
           "__charts "
           "2>/dev/null)\n"
           "            compopt -o filenames 2>/dev/null\n"
           "            COMPREPLY=($(compgen -W \"$words\" -- \"$cur\") $(compgen -f -- \"$cur\"))\n"
           "            return ;;\n"
           "        DIR) compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n"
           "        *FILE*) compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -f -- \"$cur\")); return "
           ";;\n"
           "        *[a-z]*'|'*) words=${kind//|/ } ;;\n"
           "    esac\n"
           "    COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
           "}\n"
           "\n"
           "_fitledger() {\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
           "    local command= count=0 i j w value\n"
           "    # Seen by _fitledger_complete_kind too, for the chart numbers.\n"
           "    local _fitledger_program=${COMP_WORDS[0]/#\\~/$HOME} _fitledger_dir=\n"
           "    COMPREPLY=()\n"
           "    # bash splits --name=value into three words.\n"
           "    if [ \"$prev\" = = ] && [ \"$COMP_CWORD\" -ge 2 ]; then\n"
           "        prev=${COMP_WORDS[COMP_CWORD - 2]}\n"
           "    elif [ \"$cur\" = = ]; then\n"
           "        return  # the value comes after the next key\n"
           "    fi\n"
           "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
           "        w=${COMP_WORDS[i]}\n"
           "        case $w in\n"
           "            -?*)\n"
           "                value=$(_fitledger_value \"${command:-*}\" \"$w\")\n"
           "                [ -z \"$value\" ] && continue\n"
           "                j=$((i + 1))\n"
           "                [ \"${COMP_WORDS[j]}\" = = ] && j=$((j + 1))\n"
           "                if [ \"$w\" = --dir ] && [ \"$j\" -lt \"$COMP_CWORD\" ]; then\n"
           "                    _fitledger_dir=${COMP_WORDS[j]/#\\~/$HOME}\n"
           "                fi\n"
           "                i=$j\n"
           "                continue ;;\n"
           "        esac\n"
           "        if [ -z \"$command\" ]; then command=$w; else count=$((count + 1)); fi\n"
           "    done\n"
           "    value=$(_fitledger_value \"${command:-*}\" \"$prev\")\n"
           "    if [ -n \"$value\" ] && [ \"$COMP_CWORD\" -ge 2 ]; then\n"
           "        _fitledger_complete_kind \"$value\" \"$cur\"\n"
           "        return\n"
           "    fi\n"
           "    if [ -z \"$command\" ]; then\n"
           "        case $cur in\n"
           "            -*) COMPREPLY=($(compgen -W '" +
           joined(option_names(program_options())) +
           "' -- \"$cur\")) ;;\n"
           "            *) _fitledger_complete_kind COMMAND \"$cur\" ;;\n"
           "        esac\n"
           "        return\n"
           "    fi\n"
           "    case $cur in\n"
           "        -*)\n"
           "            COMPREPLY=($(compgen -W \"$(_fitledger_options \"$command\") " +
           joined(option_names(common_options())) +
           "\" -- \"$cur\"))\n"
           "            return ;;\n"
           "    esac\n"
           "    local kinds=($(_fitledger_arguments \"$command\"))\n"
           "    [ ${#kinds[@]} -eq 0 ] && return\n"
           "    local kind=${kinds[count]}\n"
           "    if [ -z \"$kind\" ]; then\n"
           "        kind=${kinds[${#kinds[@]} - 1]}\n"
           "        [ \"${kind%...}\" = \"$kind\" ] && return\n"
           "    fi\n"
           "    _fitledger_complete_kind \"$kind\" \"$cur\"\n"
           "}\n"
           "complete -F _fitledger fitledger\n";
}
}  // namespace cli
