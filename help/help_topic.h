// One topic of a help file: paragraphs of text, some re-wrapped to the width
// of the window that shows them and some kept line for line, and the cross
// references that make keywords of the text lead to other topics.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "objects/base_object.h"

namespace corvane {

class Stream;

inline constexpr uint16_t TYPE_ID_HELP_TOPIC = 10000;

// The widest line a topic hands out, and the farthest it looks for the
// carriage return that ends one.
inline constexpr int MAX_HELP_LINE = 255;
inline constexpr int HELP_LINE_LOOKAHEAD = 256;
// Keyword offsets are 16-bit, so a topic's text stays within their reach.
inline constexpr int MAX_HELP_TOPIC_TEXT = 0xFFFF;
// `last_line` of an empty line cache.
inline constexpr int16_t HELP_NO_CACHED_LINE = 32767;

inline constexpr char HELP_LINE_END = '\r';

// A paragraph and its text, in one block on the heap: the characters
// follow the record.
struct HelpParagraph {
    HelpParagraph* next;
    bool wrap;       // re-wrapped to the topic's width, or kept as stored
    uint16_t size;   // characters of text

    char* text() { return reinterpret_cast<char*>(this + 1); }
    const char* text() const { return reinterpret_cast<const char*>(this + 1); }
};

// A keyword as stored: the topic it leads to, its first character in the
// topic's whole text counting from 1, and its length.
struct HelpCrossRef {
    uint16_t topic;
    uint16_t offset;
    uint8_t length;
};

// Where a keyword shows at the current width: column from 0, line from 1.
struct HelpKeywordPlace {
    int column = 0;
    int line = 0;
    int length = 0;
    uint16_t topic = 0;
};

class HelpTopic : public BaseObject {
public:
    // A topic without paragraphs or cross references, to be filled.
    HelpTopic() = default;
    // A stored topic; counts, sizes and keyword places that do not fit
    // what the stream holds make it a damaged one (the stream's status).
    explicit HelpTopic(Stream& s);
    ~HelpTopic() override;

    void store(Stream& s) const;

    // Building a topic. Both answer false, leaving the topic as it was,
    // when memory is short or the text would outgrow the keyword offsets.
    bool add_paragraph(std::string_view text, bool wrap);
    bool add_cross_ref(uint16_t topic, uint16_t offset, uint8_t length);

    // The width wrapped paragraphs are broken to, at least 1.
    void set_width(int w);
    // Lines at the current width.
    int num_lines();
    // Line n (from 1) at the current width, empty past the end.
    std::string get_line(int n);
    int16_t get_num_cross_refs() const { return num_refs; }
    // Cross reference i (from 1) placed in the wrapped text.
    HelpKeywordPlace get_cross_ref(int i);
    // Characters in all paragraphs together.
    int text_size() const;

    HelpParagraph* paragraphs = nullptr;   // owned, in file order
    int16_t num_refs = 0;
    HelpCrossRef* cross_refs = nullptr;    // owned: num_refs records on the heap
    int16_t width = 0;
    // The line cache: the paragraph and the offset in it just after line
    // `last_line`, so lines asked for in order cost one step each.
    uint16_t last_offset = 0;
    int16_t last_line = HELP_NO_CACHED_LINE;
    HelpParagraph* last_paragraph = nullptr;

private:
    void reset_cache();
    // A paragraph record for `size` characters linked in at `tail`, which
    // moves on to its link; null when the heap refused it.
    HelpParagraph* append_paragraph(HelpParagraph**& tail, uint16_t size, bool wrap);
    bool read_paragraphs(Stream& s, int32_t& left);
    bool read_cross_refs(Stream& s, int32_t left);
};

// The topic shown for a help context that has none: an empty line, then
// " No help available in this context.". Null when memory is short.
HelpTopic* new_no_help_topic();

// One line of a paragraph from `pos` at `width`: its characters without a
// final carriage return go to `line` (when given); answers where the next
// line starts. At the paragraph's end the line is empty and `pos` stays.
uint16_t wrap_help_line(const HelpParagraph& paragraph, uint16_t pos, int width, std::string* line);

} // namespace corvane
