// Must not build when linked only to the common layer: the page settings live two layers
// up, so their header is out of reach. The test that builds this expects a failure.
#include "layout/core/page_settings.h"

int UpwardIncludeProbe() { return velliro::PageSettings{}.quality; }
