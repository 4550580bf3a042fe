// The common base of the radio and check groups: labelled items laid out in
// columns, each behind a five-character box, with a current item that the
// arrow keys, the hot keys and the mouse move and press. What the group's
// 16-bit value means, and how an item shows it, is left to the kinds.
#pragma once

#include <cstdint>
#include <string_view>

#include "objects/heap_record.h"
#include "objects/owned_string.h"
#include "objects/string_collection.h"
#include "views/view.h"

namespace corvane {

inline constexpr uint16_t TYPE_ID_CHOICE_GROUP = 13;

// One caption in the chain a group is built from; the group takes over the
// strings and frees the records.
struct ChoiceItem : HeapRecord {
    OwnedString* text = nullptr;  // owning
    ChoiceItem* next = nullptr;   // owning until a group takes the chain
};

// A record holding a copy of `text` in front of `next`. Without memory for
// it the chain given is freed and the answer is null.
ChoiceItem* choice_item(std::string_view text, ChoiceItem* next);

class ChoiceGroup : public View {
public:
    ChoiceGroup(const Rect& bounds, ChoiceItem* items);
    explicit ChoiceGroup(Stream& s);

    uint16_t data_size() override;
    void get_data(void* record) override;
    uint16_t help_context() override;
    Palette palette() override;
    void handle_event(Event& event) override;
    void set_data(const void* record) override;
    void set_state(uint16_t flags, bool enable) override;
    // 18-20: what the kinds make of an item; the base marks and does nothing.
    virtual bool item_marked(int index);
    virtual void item_pressed(int index);
    virtual void focus_moved(int index);

    void store(Stream& s) const;

    // Items fill the columns top to bottom; each column group is as wide as
    // its longest caption, tildes counted, plus 6.
    int column_of(int index) const;
    int row_of(int index) const;
    // The item at a point in the view's own coordinates, or -1.
    int item_at(Point p) const;

    int item_count() const { return item_texts ? item_texts->count : 0; }
    std::string_view caption(int index) const;

    uint16_t value = 0;
    int16_t current = 0;
    StringCollection* item_texts = nullptr;  // owning; in the order given

protected:
    ~ChoiceGroup() override;

    // Every row: the box text at each item's column with the marker on its
    // middle cell when the item is marked, and the caption after it.
    void draw_box(std::string_view box, uint8_t marker);

private:
    // The rows the layout counts with: a view of no height still lays its
    // items out one to a column instead of dividing by zero.
    int rows() const { return size.y > 0 ? size.y : 1; }
    bool move_with_arrow(uint16_t key_code);
    void track_mouse(Event& event);
};

} // namespace corvane
