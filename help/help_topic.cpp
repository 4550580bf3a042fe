#include "help/help_topic.h"

#include <algorithm>

#include "core/heap.h"
#include "core/memory.h"
#include "objects/stream.h"

namespace corvane {

namespace {

constexpr std::string_view NO_HELP_TEXT = "\r No help available in this context.";

// Bytes a stored paragraph takes before its text, and a stored keyword.
constexpr int32_t STORED_PARAGRAPH_HEAD = 3;
constexpr int32_t STORED_CROSS_REF = 5;

bool is_blank(char c)
{
    return c == ' ' || c == '\r' || c == '\n';
}

size_t paragraph_block_size(uint16_t text_size)
{
    return sizeof(HelpParagraph) + text_size;
}

// What is left of the stream after its position; -1 when it cannot say.
int32_t bytes_left(Stream& s)
{
    const int32_t here = s.get_pos();
    const int32_t size = s.get_size();
    return here < 0 || size < here ? -1 : size - here;
}

// A stored topic that contradicts itself is refused as a whole.
bool damaged(Stream& s)
{
    if (s.status == STREAM_OK)
        s.error(STREAM_READ_ERROR, 0);
    return false;
}

} // namespace

uint16_t wrap_help_line(const HelpParagraph& paragraph, uint16_t pos, int width, std::string* line)
{
    if (pos >= paragraph.size) {
        if (line)
            line->clear();
        return pos;
    }
    const char* text = paragraph.text();
    const int start = pos;
    const int look_end = std::min<int>(paragraph.size, start + HELP_LINE_LOOKAHEAD);
    const char* found = std::find(text + start, text + look_end, HELP_LINE_END);
    int n = found != text + look_end ? static_cast<int>(found - text) + 1 - start : look_end - start;
    // Only a rest longer than the width is broken: a rest of exactly the
    // width fits, and its end (a carriage return or the paragraph's end)
    // is a break already.
    // A width below 1 (a topic nobody gave one yet) would never get on.
    width = std::max(width, 1);
    if (paragraph.wrap && n > width) {
        int k = start + width;
        while (k > start && !is_blank(text[k]))
            --k;
        n = k == start ? width : k + 1 - start;
    }
    // A stored line too long to hand out goes on in the next line.
    if (n - (text[start + n - 1] == HELP_LINE_END ? 1 : 0) > MAX_HELP_LINE)
        n = MAX_HELP_LINE;
    if (line) {
        const int shown = text[start + n - 1] == HELP_LINE_END ? n - 1 : n;
        line->assign(text + start, static_cast<size_t>(shown));
    }
    return static_cast<uint16_t>(start + n);
}

// ---- building and storing ----------------------------------------------------

HelpTopic::~HelpTopic()
{
    while (paragraphs) {
        HelpParagraph* after = paragraphs->next;
        heap_free(paragraphs, paragraph_block_size(paragraphs->size));
        paragraphs = after;
    }
    if (cross_refs)
        heap_free(cross_refs, sizeof(HelpCrossRef) * static_cast<size_t>(num_refs));
}

HelpParagraph* HelpTopic::append_paragraph(HelpParagraph**& tail, uint16_t size, bool wrap)
{
    // Sizes come from files: a block that would eat the memory reserve is
    // refused rather than stopping the program.
    auto* p = static_cast<HelpParagraph*>(alloc_checked(paragraph_block_size(size)));
    if (!p)
        return nullptr;
    p->next = nullptr;
    p->wrap = wrap;
    p->size = size;
    *tail = p;
    tail = &p->next;
    reset_cache();
    return p;
}

bool HelpTopic::add_paragraph(std::string_view text, bool wrap)
{
    if (text.size() > static_cast<size_t>(MAX_HELP_TOPIC_TEXT - text_size()))
        return false;
    HelpParagraph** tail = &paragraphs;
    while (*tail)
        tail = &(*tail)->next;
    HelpParagraph* p = append_paragraph(tail, static_cast<uint16_t>(text.size()), wrap);
    if (!p)
        return false;
    std::copy(text.begin(), text.end(), p->text());
    return true;
}

bool HelpTopic::add_cross_ref(uint16_t topic, uint16_t offset, uint8_t length)
{
    if (num_refs == INT16_MAX)
        return false;
    const size_t old_bytes = sizeof(HelpCrossRef) * static_cast<size_t>(num_refs);
    auto* grown = static_cast<HelpCrossRef*>(alloc_checked(old_bytes + sizeof(HelpCrossRef)));
    if (!grown)
        return false;
    if (cross_refs) {
        std::copy_n(cross_refs, num_refs, grown);
        heap_free(cross_refs, old_bytes);
    }
    grown[num_refs] = HelpCrossRef{topic, offset, length};
    cross_refs = grown;
    ++num_refs;
    return true;
}

HelpTopic::HelpTopic(Stream& s)
{
    int32_t left = bytes_left(s);
    if (left < 0) {
        damaged(s);
        return;
    }
    if (read_paragraphs(s, left))
        read_cross_refs(s, left);
}

// Every count and size is checked against what the stream still holds
// before anything is built from it, so a damaged topic costs no more
// memory than its file is long.
bool HelpTopic::read_paragraphs(Stream& s, int32_t& left)
{
    const uint16_t count = s.read16();
    left -= 2;
    int total = 0;
    HelpParagraph** tail = &paragraphs;
    for (uint16_t i = 0; i < count && s.status == STREAM_OK; ++i) {
        if (left < STORED_PARAGRAPH_HEAD)
            return damaged(s);
        const uint16_t size = s.read16();
        const bool wrap = s.read8() != 0;
        left -= STORED_PARAGRAPH_HEAD;
        if (size > left || total + size > MAX_HELP_TOPIC_TEXT)
            return damaged(s);
        if (!s.has_room())
            return false;
        HelpParagraph* p = append_paragraph(tail, size, wrap);
        if (!p)
            return damaged(s);
        s.read(p->text(), size);
        left -= size;
        total += size;
    }
    return s.status == STREAM_OK;
}

bool HelpTopic::read_cross_refs(Stream& s, int32_t left)
{
    const int16_t count = s.read_int16();
    left -= 2;
    if (s.status != STREAM_OK)
        return false;
    if (count < 0 || count * STORED_CROSS_REF > left)
        return damaged(s);
    if (count == 0)
        return true;
    if (!s.has_room())
        return false;
    cross_refs = static_cast<HelpCrossRef*>(alloc_checked(sizeof(HelpCrossRef) * static_cast<size_t>(count)));
    if (!cross_refs)
        return damaged(s);
    num_refs = count;
    const int total = text_size();
    for (HelpCrossRef* r = cross_refs; r != cross_refs + count; ++r) {
        r->topic = s.read16();
        r->offset = s.read16();
        r->length = s.read8();
        // A keyword lies inside the text, or the topic is not what was stored.
        if (s.status == STREAM_OK && (r->offset < 1 || r->offset - 1 + r->length > total))
            return damaged(s);
    }
    return s.status == STREAM_OK;
}

void HelpTopic::store(Stream& s) const
{
    uint16_t count = 0;
    for (const HelpParagraph* p = paragraphs; p; p = p->next)
        ++count;
    s.write16(count);
    for (const HelpParagraph* p = paragraphs; p; p = p->next) {
        s.write16(p->size);
        s.write_bool(p->wrap);
        s.write(p->text(), p->size);
    }
    s.write_int16(num_refs);
    for (int i = 0; i < num_refs; ++i) {
        s.write16(cross_refs[i].topic);
        s.write16(cross_refs[i].offset);
        s.write8(cross_refs[i].length);
    }
}

HelpTopic* new_no_help_topic()
{
    auto* topic = new HelpTopic;
    if (topic && !topic->add_paragraph(NO_HELP_TEXT, false)) {
        topic->destroy();
        return nullptr;
    }
    return topic;
}

// ---- lines -------------------------------------------------------------------

int HelpTopic::text_size() const
{
    int total = 0;
    for (const HelpParagraph* p = paragraphs; p; p = p->next)
        total += p->size;
    return total;
}

void HelpTopic::reset_cache()
{
    last_line = HELP_NO_CACHED_LINE;
    last_paragraph = nullptr;
    last_offset = 0;
}

void HelpTopic::set_width(int w)
{
    w = std::clamp(w, 1, MAX_HELP_LINE);
    if (w == width)
        return;
    width = static_cast<int16_t>(w);
    reset_cache();
}

int HelpTopic::num_lines()
{
    int count = 0;
    for (const HelpParagraph* p = paragraphs; p; p = p->next)
        for (uint16_t pos = 0; pos < p->size; ++count)
            pos = wrap_help_line(*p, pos, width, nullptr);
    return count;
}

std::string HelpTopic::get_line(int n)
{
    std::string line;
    if (n < 1)
        return line;
    HelpParagraph* p = paragraphs;
    uint16_t pos = 0;
    int produced = 0;
    if (last_paragraph && last_line < n) {
        p = last_paragraph;
        pos = last_offset;
        produced = last_line;
    }
    while (p) {
        if (pos >= p->size) {
            p = p->next;
            pos = 0;
            continue;
        }
        ++produced;
        pos = wrap_help_line(*p, pos, width, produced == n ? &line : nullptr);
        if (produced == n) {
            if (n < HELP_NO_CACHED_LINE) {
                last_paragraph = p;
                last_offset = pos;
                last_line = static_cast<int16_t>(n);
            }
            break;
        }
    }
    return line;
}

HelpKeywordPlace HelpTopic::get_cross_ref(int i)
{
    HelpKeywordPlace place;
    if (i < 1 || i > num_refs)
        return place;
    const HelpCrossRef& ref = cross_refs[i - 1];
    const int offset = ref.offset;
    // The keyword is on the last line that starts before it.
    int line = 0;
    int line_start = 0;
    int paragraph_start = 0;
    for (const HelpParagraph* p = paragraphs; p && paragraph_start < offset; p = p->next) {
        for (uint16_t pos = 0; pos < p->size && paragraph_start + pos < offset;) {
            ++line;
            line_start = paragraph_start + pos;
            pos = wrap_help_line(*p, pos, width, nullptr);
        }
        paragraph_start += p->size;
    }
    place.line = line;
    place.column = offset - line_start - 1;
    place.length = ref.length;
    place.topic = ref.topic;
    return place;
}

} // namespace corvane
