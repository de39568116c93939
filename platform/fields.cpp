// Data-entry fields and the form driver (being written).
#include "platform/fields.h"

// Interim: fields arrive with the field editor; until then a field does not run.
namespace plat {
Field wn_gtext(int, int, std::string, std::span<char>, int, std::string, std::string) { return {}; }
int wn_run(WindowHandle, Field) { return 0; }
void kit_set_entry_hooks(MessageHook, MessageHook) {}
}  // namespace plat
