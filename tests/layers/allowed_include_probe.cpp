// Built as part of the common layer's check: a header of the layer itself is found.
#include "common/fit_size.h"

int AllowedIncludeProbe() { return 0; }
