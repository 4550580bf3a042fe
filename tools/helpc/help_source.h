// The readable form of a help file, as the help compiler reads it.
//
//     # A comment: a line that starts with "#".
//     .topic HELP_PUZZLE                 a topic, numbered by its constant
//     .topic HELP_OWN = 40, HELP_OTHER   several contexts may share a topic
//     Lines of text run together into a paragraph that is re-wrapped to
//     the window's width; a blank line ends it and shows as an empty line.
//     | A line that starts with a bar is kept as it is written,
//     | column for column (the bar and one blank after it are dropped).
//     A keyword that leads to another topic is written [its text](HELP_NAME);
//     [[ stands for a bracket of its own.
//
// The text is UTF-8 and becomes code page 437; a tab in a kept line goes
// to the next multiple of 8 columns. Blanks inside a keyword of a wrapped
// paragraph become non-breaking blanks, so no keyword is broken across lines.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "help/help_index.h"

namespace helpc {

// Help context names and their numbers.
using ContextTable = std::map<std::string, int, std::less<>>;

// Every "NAME = NUMBER" definition in a C++ header (decimal or 0x hex),
// such as "inline constexpr uint16_t HELP_PUZZLE = 3;".
void read_context_constants(std::string_view header, ContextTable& table);

struct SourceError {
    int line;   // from 1; 0 for the source as a whole
    std::string message;
};

struct SourceParagraph {
    bool wrap;
    std::string text;   // code page 437; every line ends with a carriage return
};

struct SourceCrossRef {
    std::string target;   // the topic's name as written
    int line;             // where it was written
    uint16_t topic;       // the target's number, once resolved
    uint16_t offset;      // first character in the topic's text, from 1
    uint8_t length;
};

struct SourceTopic {
    int line;                      // of its .topic line
    std::vector<std::string> names;
    std::vector<int> numbers;      // one per name
    std::vector<SourceParagraph> paragraphs;
    std::vector<SourceCrossRef> cross_refs;
};

struct HelpSource {
    std::vector<SourceTopic> topics;
    std::vector<SourceError> errors;   // in source order; the topics are unusable unless empty
};

// Numbers a topic may have: the index of a help file reaches no further.
inline constexpr int MAX_TOPIC_NUMBER = corvane::MAX_HELP_INDEX_SIZE - 1;

HelpSource parse_help_source(std::string_view text, const ContextTable& contexts);

} // namespace helpc
