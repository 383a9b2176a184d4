#pragma once
// Rect lives in core/ now; kept so older includes still build.
#include "engine/core/rect.hpp"
