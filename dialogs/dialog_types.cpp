#include "dialogs/dialog_types.h"

#include "app/app_types.h"
#include "dialogs/button.h"
#include "dialogs/check_group.h"
#include "dialogs/choice_group.h"
#include "dialogs/dialog.h"
#include "dialogs/fixed_text.h"
#include "dialogs/format_text_view.h"
#include "dialogs/history_button.h"
#include "dialogs/input_line.h"
#include "dialogs/label.h"
#include "dialogs/radio_group.h"

namespace corvane {

namespace {

const TypeRecord DIALOG_RECORD = record_of<Dialog>(TYPE_ID_DIALOG);
const TypeRecord INPUT_LINE_RECORD = record_of<InputLine>(TYPE_ID_INPUT_LINE);
const TypeRecord BUTTON_RECORD = record_of<Button>(TYPE_ID_BUTTON);
const TypeRecord CHOICE_GROUP_RECORD = record_of<ChoiceGroup>(TYPE_ID_CHOICE_GROUP);
const TypeRecord RADIO_GROUP_RECORD = record_of<RadioGroup>(TYPE_ID_RADIO_GROUP);
const TypeRecord CHECK_GROUP_RECORD = record_of<CheckGroup>(TYPE_ID_CHECK_GROUP);
const TypeRecord FIXED_TEXT_RECORD = record_of<FixedText>(TYPE_ID_FIXED_TEXT);
const TypeRecord LABEL_RECORD = record_of<Label>(TYPE_ID_LABEL);
const TypeRecord HISTORY_BUTTON_RECORD = record_of<HistoryButton>(TYPE_ID_HISTORY_BUTTON);
const TypeRecord FORMAT_TEXT_RECORD = record_of<FormatText>(TYPE_ID_FORMAT_TEXT);

} // namespace

void register_dialog_types()
{
    register_type_record(DIALOG_RECORD);
    register_type_record(INPUT_LINE_RECORD);
    register_type_record(BUTTON_RECORD);
    register_type_record(CHOICE_GROUP_RECORD);
    register_type_record(RADIO_GROUP_RECORD);
    register_type_record(CHECK_GROUP_RECORD);
    // FIXME: register ListBox (16) here once that class exists.
    register_type_record(FIXED_TEXT_RECORD);
    register_type_record(LABEL_RECORD);
    register_type_record(HISTORY_BUTTON_RECORD);
    register_type_record(FORMAT_TEXT_RECORD);
}

} // namespace corvane
