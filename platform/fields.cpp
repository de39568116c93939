// Data-entry fields and the form driver (being written).
#include "platform/fields.h"
