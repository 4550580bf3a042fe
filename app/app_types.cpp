#include "app/app_types.h"

#include "app/backdrop.h"
#include "app/desktop.h"
#include "app/menu_bar.h"
#include "app/menu_popup.h"
#include "app/status_line.h"
#include "objects/stream.h"
#include "views/list_view.h"
#include "views/scroll_bar.h"
#include "views/scroll_view.h"
#include "views/view.h"
#include "views/view_group.h"
#include "views/window.h"
#include "views/window_frame.h"

namespace corvane {

namespace {

std::vector<const TypeRecord*> records;

const TypeRecord VIEW_RECORD = record_of<View>(TYPE_ID_VIEW);
const TypeRecord WINDOW_FRAME_RECORD = record_of<WindowFrame>(TYPE_ID_WINDOW_FRAME);
const TypeRecord SCROLL_BAR_RECORD = record_of<ScrollBar>(TYPE_ID_SCROLL_BAR);
const TypeRecord SCROLL_VIEW_RECORD = record_of<ScrollView>(TYPE_ID_SCROLL_VIEW);
const TypeRecord LIST_VIEW_RECORD = record_of<ListView>(TYPE_ID_LIST_VIEW);
const TypeRecord VIEW_GROUP_RECORD = record_of<ViewGroup>(TYPE_ID_VIEW_GROUP);
const TypeRecord WINDOW_RECORD = record_of<Window>(TYPE_ID_WINDOW);
const TypeRecord BACKDROP_RECORD = record_of<Backdrop>(TYPE_ID_BACKDROP);
const TypeRecord DESKTOP_RECORD = record_of<Desktop>(TYPE_ID_DESKTOP);
const TypeRecord MENU_BAR_RECORD = record_of<MenuBar>(TYPE_ID_MENU_BAR);
const TypeRecord MENU_POPUP_RECORD = record_of<MenuPopup>(TYPE_ID_MENU_POPUP);
const TypeRecord STATUS_LINE_RECORD = record_of<StatusLine>(TYPE_ID_STATUS_LINE);

// FIXME: hand each record to the type registry's register_type once it exists.
void register_record(const TypeRecord& record)
{
    records.push_back(&record);
}

} // namespace

void register_view_types()
{
    register_record(VIEW_RECORD);
    register_record(WINDOW_FRAME_RECORD);
    register_record(SCROLL_BAR_RECORD);
    register_record(SCROLL_VIEW_RECORD);
    register_record(LIST_VIEW_RECORD);
    register_record(VIEW_GROUP_RECORD);
    register_record(WINDOW_RECORD);
}

void register_menu_types()
{
    register_record(MENU_BAR_RECORD);
    register_record(MENU_POPUP_RECORD);
    register_record(STATUS_LINE_RECORD);
}

void register_app_types()
{
    register_record(BACKDROP_RECORD);
    register_record(DESKTOP_RECORD);
}

const std::vector<const TypeRecord*>& registered_types()
{
    return records;
}

void register_type_record(const TypeRecord& record)
{
    register_record(record);
}

} // namespace corvane
