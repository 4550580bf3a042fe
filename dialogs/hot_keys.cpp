#include "dialogs/hot_keys.h"

#include "core/event_manager.h"
#include "core/upper_case.h"
#include "views/view.h"
#include "views/view_group.h"

namespace corvane {

bool is_hot_key(const KeyEventData& key, char hot_key, HotKeyMatch how)
{
    if (hot_key == 0)
        return false;
    // Characters without an Alt key (most punctuation) answer code 0, which
    // no key press carries, so only the plain character can match them.
    uint16_t alt_code = alt_key_code(hot_key);
    if (alt_code != 0 && key.key_code == alt_code)
        return true;
    return how == HotKeyMatch::ALT_OR_CHAR && upper_case(static_cast<char>(key.char_code())) == hot_key;
}

HotKeyMatch hot_key_match_for(const View& control)
{
    return (control.owner && control.owner->phase == PHASE_POST) ? HotKeyMatch::ALT_OR_CHAR : HotKeyMatch::ALT_ONLY;
}

} // namespace corvane
