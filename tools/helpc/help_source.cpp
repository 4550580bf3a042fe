/*
 * Turns the text of a help source into topics, paragraphs and cross references in code page 437,
 * and picks names with their numbers out of C++ headers. The parser goes line by line: a .topic
 * line opens a topic, and any other text is converted and gathered in a paragraph buffer.
 * Finishing a paragraph adds its size to a running count, from which the offsets of later keywords
 * are taken, so paragraphs must be finished in source order. Keyword targets are looked up after
 * the last topic is closed, so a keyword may lead to a topic further down. Errors are collected
 * while parsing goes on.
 */
#include "tools/helpc/help_source.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <optional>

#include "help/help_topic.h"
#include "hosts/common/cp437.h"

namespace helpc {

namespace {

constexpr char LINE_END = corvane::HELP_LINE_END;
constexpr char NON_BREAKING_BLANK = '\xFF';
constexpr int TAB_STOP = 8;
// SourceCrossRef stores the length in a uint8_t, so a longer keyword would be cut off by the cast
// in text_line.
constexpr size_t MAX_KEYWORD_LENGTH = 255;

bool is_name_start(char c)
{
    // The cast matters where char is signed: a byte from 0x80 up would reach isalpha as a negative
    // value, which is undefined.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool is_name_char(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Takes decimal, or hex after 0x: "0x1F" gives 31. The whole of `s` must be used up, so "12u", an
// empty string and a value too big for int all give nullopt. A decimal minus sign is accepted;
// start_topic refuses negative numbers by its range check.
std::optional<int> parse_number(std::string_view s)
{
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

// Code page 437 for a Unicode character. The codes that end or break a
// line (13, 10) and 0 are left out: they are no characters of a text.
std::optional<char> cp437_of(char32_t cp)
{
    if (cp >= 0x20 && cp < 0x7F)
        return static_cast<char>(cp);
    // Built on the first call by running the code page table backwards. If two codes stood for the
    // same character, emplace would keep the lower one.
    static const std::map<char32_t, char> table = [] {
        std::map<char32_t, char> t;
        for (int b = 1; b < 256; ++b)
            if (b != '\r' && b != '\n' && (b < 0x20 || b >= 0x7F))
                t.emplace(hosts::cp437_code_point(static_cast<uint8_t>(b)), static_cast<char>(b));
        return t;
    }();
    auto it = table.find(cp);
    if (it == table.end())
        return std::nullopt;
    return it->second;
}

// One UTF-8 character from `s` at `i`, which moves past it; nullopt for
// bytes that are not UTF-8.
std::optional<char32_t> next_utf8(std::string_view s, size_t& i)
{
    // `i` must be inside `s`. It moves only on success, so after a failure it still points at the
    // lead byte.
    const auto lead = static_cast<unsigned char>(s[i]);
    int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    // Refuses a stray continuation byte as lead, and a sequence that would run past the end of
    // `s`.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size())
        return std::nullopt;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // bytes to follow. The bytes C3 A9 give 3, then 3 << 6 | 0x29 = 0xE9.
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto cont = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((cont & 0xC0) != 0x80)
            return std::nullopt;
        cp = (cp << 6) | (cont & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

std::string hex_code_point(char32_t cp)
{
    std::array<char, 16> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "U+%04X", static_cast<unsigned>(cp));
    return buffer.data();
}

// A keyword as found in a line: where its text starts in the converted
// line, its length, and the topic name it leads to.
struct LineRef {
    size_t at;
    size_t length;
    std::string target;
};

class Parser {
public:
    Parser(const ContextTable& contexts, HelpSource& out) : contexts_(contexts), out_(out) {}

    void parse(std::string_view text);

private:
    // NONE means that no paragraph is open. The other two tell what kind of text paragraph_ holds;
    // a change of kind closes the paragraph.
    enum class Mode { NONE, WRAPPED, KEPT };

    // Reports at the line being read. Checks that run later, when line_ has moved on, use error_at
    // with a stored line.
    void error(std::string message) { out_.errors.push_back(SourceError{line_, std::move(message)}); }
    void error_at(int line, std::string message) { out_.errors.push_back(SourceError{line, std::move(message)}); }

    void directive(std::string_view line);
    void start_topic(std::string_view arguments);
    void text_line(std::string_view content, Mode mode);
    void finish_paragraph();
    void finish_topic();
    void resolve_cross_refs();
    bool convert(std::string_view content, bool wrap, std::string& converted, std::vector<LineRef>& refs);

    const ContextTable& contexts_;
    HelpSource& out_;
    int line_ = 0;
    // Points into out_.topics, so a push_back there may leave it dangling; start_topic therefore
    // closes the old topic first and sets the pointer again after the push. Null before the first
    // .topic.
    SourceTopic* topic_ = nullptr;
    Mode mode_ = Mode::NONE;
    std::string paragraph_;
    int blank_lines_ = 0;       // blank lines waiting for the next text line
    int topic_text_size_ = 0;   // characters of the topic's finished paragraphs
    std::map<std::string, int, std::less<>> topic_lines_;   // name -> its .topic line
    std::map<int, int> number_lines_;                        // number -> its .topic line
};

void Parser::parse(std::string_view text)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Without a last newline `end` is the text's size, so `start` goes one past it and the
        // loop ends. A newline at the very end adds no extra empty line.
        start = end + 1;
        ++line_;

        // Comments are skipped before anything else, so one between two lines of a paragraph does
        // not break it.
        if (!line.empty() && line[0] == '#')
            continue;
        // A name character must follow the dot, so text such as "..." or ".5" at the start of a
        // line stays text.
        if (line.size() >= 2 && line[0] == '.' && is_name_start(line[1])) {
            directive(line);
            continue;
        }
        const bool blank = trim(line).empty();
        if (!topic_) {
            if (!blank)
                error("text before the first .topic");
            continue;
        }
        // A blank line closes a wrapped paragraph but leaves a kept one open, as the empty line
        // can become part of it. The line itself is only counted here; text_line writes it once
        // more text follows.
        if (blank) {
            if (mode_ == Mode::WRAPPED)
                finish_paragraph();
            ++blank_lines_;
        } else if (line[0] == '|') {
            // A bar on its own gives an empty kept line at once. Unlike a blank line, it therefore
            // survives at the start and the end of a topic.
            std::string_view content = line.substr(1);
            if (!content.empty() && content[0] == ' ')
                content.remove_prefix(1);
            text_line(content, Mode::KEPT);
        } else {
            text_line(trim(line), Mode::WRAPPED);
        }
    }
    finish_topic();
    resolve_cross_refs();
}

void Parser::directive(std::string_view line)
{
    size_t end = 1;
    while (end < line.size() && is_name_char(line[end]))
        ++end;
    const std::string_view word = line.substr(1, end - 1);
    if (word == "topic")
        start_topic(line.substr(end));
    else
        error("unknown directive ." + std::string(word) + " (the only one is .topic)");
}

// ".topic NAME [= NUMBER] [, NAME [= NUMBER]]..."
void Parser::start_topic(std::string_view arguments)
{
    // The old topic's checks need its own text size and pointer, so it is closed before either is
    // set anew.
    finish_topic();
    // The topic is added even if none of its names turns out valid. The text below it then has a
    // place to go and does not set off an error for each line.
    out_.topics.push_back(SourceTopic{line_, {}, {}, {}, {}});
    topic_ = &out_.topics.back();
    topic_text_size_ = 0;
    blank_lines_ = 0;

    std::string_view rest = trim(arguments);
    if (rest.empty()) {
        error(".topic needs the name of a help context");
        return;
    }
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        std::string_view item = trim(rest.substr(0, comma));
        // For "HELP_OWN = 40, HELP_OTHER" the first round takes "HELP_OWN = 40" and leaves
        // "HELP_OTHER". With no comma left, the rest becomes empty and the loop ends after this
        // item.
        rest = comma == std::string_view::npos ? std::string_view() : trim(rest.substr(comma + 1));
        std::string_view number_text;
        if (size_t equals = item.find('='); equals != std::string_view::npos) {
            number_text = trim(item.substr(equals + 1));
            item = trim(item.substr(0, equals));
        }
        const std::string name(item);
        if (name.empty() || !is_name_start(name[0]) || !std::all_of(name.begin(), name.end(), is_name_char)) {
            error("\"" + name + "\" is not a help context name");
            continue;
        }
        std::optional<int> number;
        auto known = contexts_.find(name);
        if (!number_text.empty()) {
            number = parse_number(number_text);
            if (!number) {
                error("the number of " + name + " is not a number: " + std::string(number_text));
                continue;
            }
            // A number written in the source may repeat the constant's value but not change it, or
            // the program and the help file would disagree about the topic.
            if (known != contexts_.end() && known->second != *number) {
                error(name + " is " + std::to_string(*number) + " here but " + std::to_string(known->second) +
                      " among the help context constants");
                continue;
            }
        } else if (known != contexts_.end()) {
            number = known->second;
        } else {
            error(name + " is no known help context (give its number: .topic " + name + " = 12)");
            continue;
        }
        // Must come before the number is stored: resolve_cross_refs later casts it to uint16_t
        // without a check.
        if (*number < 0 || *number > MAX_TOPIC_NUMBER) {
            error("topic number " + std::to_string(*number) + " of " + name + " is out of range (0 to " +
                  std::to_string(MAX_TOPIC_NUMBER) + ")");
            continue;
        }
        // Names and numbers are each unique over the whole source, also within one line: "HELP_A =
        // 5, HELP_B = 5" is refused at the second name.
        if (auto seen = topic_lines_.find(name); seen != topic_lines_.end()) {
            error(name + " has a topic already, at line " + std::to_string(seen->second));
            continue;
        }
        if (auto seen = number_lines_.find(*number); seen != number_lines_.end()) {
            error(name + " is help context " + std::to_string(*number) + ", which has a topic already, at line " +
                  std::to_string(seen->second));
            continue;
        }
        topic_lines_.emplace(name, line_);
        number_lines_.emplace(*number, line_);
        // Both lists grow together, so names[k] belongs to numbers[k]. resolve_cross_refs relies
        // on it.
        topic_->names.push_back(name);
        topic_->numbers.push_back(*number);
    }
}

// Adds one line to the open paragraph, after any blank lines that were waiting. `content` comes
// without its bar or outer blanks, and topic_ must be set.
void Parser::text_line(std::string_view content, Mode mode)
{
    // Blank lines between .topic and the first text are dropped, as nothing has been written or
    // begun yet.
    const bool at_topic_start = topic_text_size_ == 0 && paragraph_.empty() && mode_ == Mode::NONE;
    if (blank_lines_ > 0 && !at_topic_start) {
        // Blank lines show as empty lines, which are kept lines.
        if (mode_ != Mode::KEPT)
            finish_paragraph();
        mode_ = Mode::KEPT;
        // "A", one blank line and "B" become three paragraphs: wrapped "A", a kept one holding a
        // single line end, and wrapped "B". Between two kept lines the line ends simply join the
        // same paragraph.
        paragraph_.append(static_cast<size_t>(blank_lines_), LINE_END);
    }
    blank_lines_ = 0;
    if (mode_ != mode)
        finish_paragraph();
    mode_ = mode;

    std::string converted;
    std::vector<LineRef> refs;
    if (!convert(content, mode == Mode::WRAPPED, converted, refs))
        return;
    // The lines of a wrapped paragraph are joined by one blank.
    if (mode == Mode::WRAPPED && !paragraph_.empty())
        paragraph_ += ' ';
    // Taken after the joining blank is added, so the blank counts. With 10 characters in finished
    // paragraphs and "See " in paragraph_, the line starts at 14, and a keyword at its very start
    // gets offset 15, as offsets count from 1.
    const size_t line_start = static_cast<size_t>(topic_text_size_) + paragraph_.size();
    for (const LineRef& r : refs) {
        const size_t offset = line_start + r.at + 1;
        // Tests the keyword's last character, and does so before the offset is cast to uint16_t.
        if (offset + r.length - 1 > static_cast<size_t>(corvane::MAX_HELP_TOPIC_TEXT)) {
            error("the topic is too long for its keywords (more than 65535 characters)");
            break;
        }
        topic_->cross_refs.push_back(SourceCrossRef{r.target, line_, 0, static_cast<uint16_t>(offset),
                                                    static_cast<uint8_t>(r.length)});
    }
    paragraph_ += converted;
    if (mode == Mode::KEPT)
        paragraph_ += LINE_END;
}

// Converts one line and collects its keywords, with positions counted in converted characters. It
// stops at the first error and returns false; `converted` and `refs` are then incomplete, and
// text_line drops them.
bool Parser::convert(std::string_view content, bool wrap, std::string& converted, std::vector<LineRef>& refs)
{
    std::optional<LineRef> open;   // the keyword being read, after its "["
    size_t i = 0;
    while (i < content.size()) {
        const char c = content[i];
        // A doubled bracket is looked for only outside a keyword; inside one, any [ is an error. A
        // ] outside a keyword needs no doubling and goes through as plain text.
        if (c == '[' && !open) {
            if (i + 1 < content.size() && content[i + 1] == '[') {
                converted += '[';
                i += 2;
                continue;
            }
            open = LineRef{converted.size(), 0, {}};
            ++i;
            continue;
        }
        if (c == '[' && open) {
            error("a keyword cannot hold a [ (a cross reference is written [keyword](TOPIC_NAME))");
            return false;
        }
        if (c == ']' && open) {
            const size_t close = content.find(')', i);
            if (i + 1 >= content.size() || content[i + 1] != '(' || close == std::string_view::npos) {
                error("a cross reference is written [keyword](TOPIC_NAME); write [[ for a bracket of its own");
                return false;
            }
            // In "See [the map](HELP_MAP)" the ] is at 12 and the ) at 22, so the target is the 8
            // characters from 14. The keyword starts at 4 in "See the map" and is 7 long.
            const std::string_view target = trim(content.substr(i + 2, close - i - 2));
            open->length = converted.size() - open->at;
            open->target = std::string(target);
            if (open->length == 0) {
                error("a cross reference needs a keyword: [keyword](" + open->target + ")");
                return false;
            }
            if (open->length > MAX_KEYWORD_LENGTH) {
                error("a keyword is longer than 255 characters");
                return false;
            }
            if (target.empty() || !is_name_start(target[0]) ||
                !std::all_of(target.begin(), target.end(), is_name_char)) {
                error("a cross reference leads to a topic name, not to \"" + open->target + "\"");
                return false;
            }
            refs.push_back(*open);
            open.reset();
            i = close + 1;
            continue;
        }
        if (c == '\t') {
            if (wrap) {
                converted += ' ';
            } else {
                // Columns count from the start of the converted line, without the bar: after 5
                // characters a tab adds 3 blanks, after 8 it adds 8.
                converted.append(TAB_STOP - converted.size() % TAB_STOP, ' ');
            }
            ++i;
            continue;
        }
        // The cast keeps the bytes of longer UTF-8 characters, negative where char is signed, out
        // of this test.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            error("a control character (code " + std::to_string(static_cast<unsigned char>(c)) + ") in the text");
            return false;
        }
        const size_t at = i;
        std::optional<char32_t> cp = next_utf8(content, i);
        if (!cp) {
            error("the text is not UTF-8 (byte " + std::to_string(static_cast<unsigned char>(content[at])) + ")");
            return false;
        }
        std::optional<char> b = cp437_of(*cp);
        if (!b) {
            error("character " + hex_code_point(*cp) + " has no code page 437 form");
            return false;
        }
        // A keyword stays whole on one line of a wrapped paragraph.
        converted += open && wrap && *b == ' ' ? NON_BREAKING_BLANK : *b;
    }
    if (open) {
        error("a cross reference is not closed (it is written [keyword](TOPIC_NAME) on one line)");
        return false;
    }
    return true;
}

void Parser::finish_paragraph()
{
    if (mode_ == Mode::NONE)
        return;
    // Wrapped lines were joined by blanks and still need their one line end, while kept lines each
    // brought their own.
    if (mode_ == Mode::WRAPPED)
        paragraph_ += LINE_END;
    // Line ends are counted too, since offsets run through the topic's paragraphs laid end to end.
    // The size must be taken before the text is moved away.
    topic_text_size_ += static_cast<int>(paragraph_.size());
    topic_->paragraphs.push_back(SourceParagraph{mode_ == Mode::WRAPPED, std::move(paragraph_)});
    paragraph_.clear();
    mode_ = Mode::NONE;
}

// Closes the open topic, if there is one, and checks it as a whole. The last paragraph is finished
// first, so that it counts in these checks. Errors go to the .topic line, as line_ is already
// further on.
void Parser::finish_topic()
{
    if (!topic_)
        return;
    finish_paragraph();
    // Blank lines after the last text are dropped.
    blank_lines_ = 0;
    const std::string name = topic_->names.empty() ? std::string() : topic_->names[0] + " ";
    if (topic_->paragraphs.empty())
        error_at(topic_->line, "the topic " + name + "has no text");
    if (topic_text_size_ > corvane::MAX_HELP_TOPIC_TEXT)
        error_at(topic_->line, "the topic " + name + "is longer than 65535 characters");
    if (topic_->cross_refs.size() > static_cast<size_t>(INT16_MAX))
        error_at(topic_->line, "the topic has more than 32767 cross references");
    topic_ = nullptr;
}

void Parser::resolve_cross_refs()
{
    std::map<std::string, int, std::less<>> numbers;
    // Each name keeps its own number, so a keyword that names the second context of a shared topic
    // gets that context's number.
    for (const SourceTopic& t : out_.topics)
        for (size_t k = 0; k < t.names.size(); ++k)
            numbers.emplace(t.names[k], t.numbers[k]);
    for (SourceTopic& t : out_.topics) {
        for (SourceCrossRef& r : t.cross_refs) {
            auto it = numbers.find(r.target);
            if (it == numbers.end())
                error_at(r.line, "a cross reference leads to " + r.target + ", which has no topic in this file");
            else
                r.topic = static_cast<uint16_t>(it->second);
        }
    }
    // Errors about whole topics and targets are found late but carry earlier lines. The stable
    // sort puts them in source order and keeps those of one line in the order they were found.
    std::stable_sort(out_.errors.begin(), out_.errors.end(),
                     [](const SourceError& a, const SourceError& b) { return a.line < b.line; });
}

} // namespace

// Scans for names followed by a single = and a number, with no other knowledge of C++, so a match
// inside a comment counts as well. A name defined again replaces the earlier value.
void read_context_constants(std::string_view header, ContextTable& table)
{
    size_t i = 0;
    while (i < header.size()) {
        // A name may not begin inside a word or number; otherwise the "x10" of "0x10" would be
        // read as a name.
        if (!is_name_start(header[i]) || (i > 0 && is_name_char(header[i - 1]))) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < header.size() && is_name_char(header[end]))
            ++end;
        const std::string_view name = header.substr(i, end - i);
        size_t j = end;
        while (j < header.size() && (header[j] == ' ' || header[j] == '\t'))
            ++j;
        // In "uint16_t HELP_PUZZLE = 3;" the type is passed over because no = follows it, and
        // HELP_PUZZLE gets 3. A comparison with == is no definition.
        if (j < header.size() && header[j] == '=' && (j + 1 >= header.size() || header[j + 1] != '=')) {
            ++j;
            while (j < header.size() && (header[j] == ' ' || header[j] == '\t'))
                ++j;
            size_t number_end = j;
            while (number_end < header.size() && std::isalnum(static_cast<unsigned char>(header[number_end])))
                ++number_end;
            // A value that is not a plain number, such as "3u", "-1" or another name, leaves the
            // table as it was.
            if (std::optional<int> value = parse_number(header.substr(j, number_end - j)))
                table[std::string(name)] = *value;
        }
        i = end;
    }
}

HelpSource parse_help_source(std::string_view text, const ContextTable& contexts)
{
    HelpSource out;
    // The parser keeps references to both objects, and its line count and name tables last for one
    // source, so each call makes a new one.
    Parser parser(contexts, out);
    parser.parse(text);
    return out;
}

} // namespace helpc
