/*
 * Enters eleven dialog classes in the type registry, each under its own id, so that stored objects
 * can be matched to their class when read back. The colour and file dialogs are not among them.
 */
#include "dialogs/dialog_types.h"

#include "dialogs/button.h"
#include "dialogs/check_group.h"
#include "dialogs/choice_group.h"
#include "dialogs/dialog.h"
#include "dialogs/fixed_text.h"
#include "dialogs/format_text_view.h"
#include "dialogs/history_button.h"
#include "dialogs/input_line.h"
#include "dialogs/label.h"
#include "dialogs/list_box.h"
#include "dialogs/radio_group.h"
#include "objects/type_registry.h"

namespace corvane {

void register_dialog_types()
{
    // Class and id are template arguments, so a pairing is fixed when the program is built.
    register_class<Dialog, TYPE_ID_DIALOG>();
    register_class<InputLine, TYPE_ID_INPUT_LINE>();
    register_class<Button, TYPE_ID_BUTTON>();
    register_class<ChoiceGroup, TYPE_ID_CHOICE_GROUP>();
    register_class<RadioGroup, TYPE_ID_RADIO_GROUP>();
    register_class<CheckGroup, TYPE_ID_CHECK_GROUP>();
    register_class<ListBox, TYPE_ID_LIST_BOX>();
    register_class<FixedText, TYPE_ID_FIXED_TEXT>();
    register_class<Label, TYPE_ID_LABEL>();
    register_class<HistoryButton, TYPE_ID_HISTORY_BUTTON>();
    register_class<FormatText, TYPE_ID_FORMAT_TEXT>();
}

} // namespace corvane
