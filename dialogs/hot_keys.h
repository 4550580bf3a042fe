// The hot-key conventions every control shares: the character marked by the
// first "~" of a caption, and how a key press matches it, always by its Alt
// key and, where a control allows it, by the plain character as well.
#pragma once

#include <string_view>

#include "core/event.h"
#include "core/fills.h"

namespace corvane {

class View;

// Whether a plain character may press the hot key as well as its Alt key.
enum class HotKeyMatch { ALT_ONLY, ALT_OR_CHAR };

// Whether `key` presses the hot key `hot_key`; hot key 0 matches nothing.
bool is_hot_key(const KeyEventData& key, char hot_key, HotKeyMatch how);

// Controls take plain characters as hot keys only in their owner's
// post-process phase, once the focused control has passed on the key.
HotKeyMatch hot_key_match_for(const View& control);

} // namespace corvane
