/*
 * Builds and shows the indented tree of a directory path, or the list of drives. new_directory
 * remembers the directory, fills a fresh DirCollection through list_path or list_drives, and hands
 * it to the list box with the focus on current_entry. Both fillers set current_entry as they go,
 * and is_item_selected answers from it. A double click only posts CMD_GO_TO_DIR; the tree changes
 * when new_directory is called.
 */
#include "dialogs/dir_list_box.h"

#include <algorithm>

#include "dialogs/button.h"
#include "dialogs/change_dir_dialog.h"
#include "dialogs/dir_collection.h"
#include "dialogs/file_paths.h"
#include "dialogs/message_box.h"

namespace corvane {

namespace {

constexpr std::string_view TOO_MANY_DIRECTORIES_TEXT = "Too many directories.";
constexpr int16_t TREE_CAPACITY = 5;
constexpr int16_t TREE_GROWTH = 5;

// Line characters of the PC's character set.
constexpr char CORNER = '\xC0';  // └
constexpr char LINE = '\xC4';    // ─
constexpr char TEE = '\xC3';     // ├
constexpr std::string_view PATH_BRANCH = "\xC0\xC4\xC2";    // └─┬
constexpr std::string_view FIRST_BRANCH = "\xC0\xC2\xC4";   // └┬─
constexpr std::string_view NEXT_BRANCH = " \xC3\xC4";       //  ├─
constexpr std::string_view LAST_BRANCH = " \xC0\xC4";       //  └─
// Two columns put a child's └ under the ┬ of its parent's └─┬. The ┬ of └┬─ stands one column
// further right, which is why the later branches begin with a space.
constexpr std::string_view INDENT_STEP = "  ";

// The last line of a path tree closes its branch: a └ gets a straight
// line after it, a ├ becomes the └ of the last subdirectory.
void close_last_branch(DirCollection& tree)
{
    if (tree.count == 0)
        return;
    OwnedString* text = tree.entry_at(static_cast<int16_t>(tree.count - 1))->display_text;
    if (!text)
        return;
    char* chars = text->chars();
    const std::string_view line = text->text();
    // A final "└─┬SRC" without subdirectories becomes "└──SRC", a lone "└┬─LIB" becomes "└──LIB",
    // and a last " ├─LIB" becomes " └─LIB".
    if (const size_t corner = line.find(CORNER); corner != std::string_view::npos) {
        for (size_t i = corner + 1; i < corner + 3 && i < line.size(); ++i)
            chars[i] = LINE;
    } else if (const size_t tee = line.find(TEE); tee != std::string_view::npos) {
        chars[tee] = CORNER;
    }
}

} // namespace

DirListBox::DirListBox(const Rect& bounds, ScrollBar* v_bar_) : ListBox(bounds, 1, v_bar_) {}

DirListBox::~DirListBox()
{
    if (list)
        list->destroy();
    list = nullptr;
}

DirCollection* DirListBox::dirs() const
{
    // new_list takes any collection; another kind reads as no entries.
    return dynamic_cast<DirCollection*>(list);
}

void DirListBox::handle_event(Event& event)
{
    if (event.what == EVT_MOUSE_DOWN && event.mouse.double_click) {
        Event go;
        go.what = EVT_COMMAND;
        go.message.command = CMD_GO_TO_DIR;
        go.message.info = nullptr;
        put_event(go);
        consume_event(event);
        return;
    }
    ListBox::handle_event(event);
}

void DirListBox::set_state(uint16_t flags, bool enable)
{
    ListBox::set_state(flags, enable);
    // One call can carry several flags. The button follows the focus both ways: make_default gets
    // true when the tree gains it and false when it loses it.
    if (!(flags & STATE_FOCUSED))
        return;
    if (auto* dialog = dynamic_cast<ChangeDirDialog*>(owner); dialog && dialog->chdir_button)
        dialog->chdir_button->make_default(enable);
}

std::string DirListBox::item_text(int item, int max_length)
{
    const DirCollection* tree = dirs();
    if (!tree || item < 0 || item >= tree->count)
        return std::string();
    const std::string_view text = text_of(tree->entry_at(static_cast<int16_t>(item))->display_text);
    return std::string(text.substr(0, static_cast<size_t>(std::clamp(max_length, 0, MAX_STRING_LENGTH))));
}

bool DirListBox::is_item_selected(int item)
{
    return item == current_entry;
}

void DirListBox::new_directory(std::string_view dir)
{
    shown_dir = std::string(dir.substr(0, MAX_DIRECTORY_LENGTH));
    current_entry = 0;
    auto* tree = new DirCollection(TREE_CAPACITY, TREE_GROWTH);
    if (tree) {
        // A tree that could not be finished is still shown after the message, with the lines that
        // fitted.
        const bool whole = tree->append(DRIVES_ENTRY, DRIVES_ENTRY) &&
                           (shown_dir == DRIVES_ENTRY ? list_drives(*tree) : list_path(*tree));
        if (!whole)
            message_box(TOO_MANY_DIRECTORIES_TEXT, nullptr, BOX_WARNING | BOX_OK_BUTTON);
    }
    new_list(tree);
    move_focus_clamped(current_entry);
    refresh();
}

// A and B are always listed (asking a diskette drive would wait for a
// disk); the other letters only when their drive answers.
bool DirListBox::list_drives(DirCollection& tree)
{
    const char current = current_drive_letter();
    bool first = true;
    char previous = ' ';
    for (char c = 'A'; c <= 'Z'; ++c) {
        if (c > 'B' && !drive_valid(c))
            continue;
        // Each drive is added one step late, once a following one is known, so that the last can
        // get its closing branch after the loop.
        if (previous != ' ') {
            if (!tree.append(std::string(first ? FIRST_BRANCH : NEXT_BRANCH) + previous,
                             std::string{previous, ':', '\\'}))
                return false;
            first = false;
        }
        // The drive itself is not in the tree yet, so the count is the place it will take: with
        // Drives, A and B added, C is entry 3.
        if (c == current)
            current_entry = tree.count;
        previous = c;
    }
    if (previous == ' ')
        return true;
    return tree.append(std::string(LAST_BRANCH) + previous, std::string{previous, ':', '\\'});
}

// The root, each directory on the way down, then the subdirectories of the
// last one. A backslash at the end or two together make no directory.
bool DirListBox::list_path(DirCollection& tree)
{
    std::string indent(INDENT_STEP);
    // For C:\WORK\SRC the lines are Drives, C:\, WORK and SRC, the last three each holding their
    // full path, and current_entry becomes 3.
    std::string path = shown_dir.substr(0, 3);
    if (!tree.append(std::string(PATH_BRANCH) + path, path))
        return false;
    // The bound matters for a text shorter than three characters, where substr would throw.
    const std::string_view rest = std::string_view(shown_dir).substr(std::min<size_t>(3, shown_dir.size()));
    size_t start = 0;
    while (start < rest.size()) {
        size_t end = std::min(rest.find('\\', start), rest.size());
        const std::string_view name = rest.substr(start, end - start);
        start = end + 1;
        if (name.empty())
            continue;
        path += name;
        if (!tree.append(indent + std::string(PATH_BRANCH) + std::string(name), path))
            return false;
        indent += INDENT_STEP;
        path += '\\';
    }
    current_entry = static_cast<int16_t>(tree.count - 1);

    bool first = true;
    bool whole = true;
    for (DirectorySearch s(with_backslash(path) + "*.*", FILE_ATTR_DIRECTORY); s.found(); s.next()) {
        // Names starting with a dot are passed over, which takes out "." and "..".
        if (!s.is_directory() || s.name().substr(0, 1) == ".")
            continue;
        if (!tree.append(indent + std::string(first ? FIRST_BRANCH : NEXT_BRANCH) + std::string(s.name()),
                         with_backslash(path) + std::string(s.name()))) {
            // Leaving the loop instead of returning lets the last line added still get its closing
            // branch.
            whole = false;
            break;
        }
        first = false;
    }
    close_last_branch(tree);
    return whole;
}

} // namespace corvane
