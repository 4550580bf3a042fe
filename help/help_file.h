// An open help file: its header and index, read when it is opened, and the
// topics it holds, read one at a time. The writing side (recording topics
// and, when the file is closed, the index and the header) is what the help
// compiler uses; a file opened only to be read is never written to.
#pragma once

#include <cstdint>

#include "objects/base_object.h"

namespace corvane {

class HelpIndex;
class HelpTopic;
class Stream;

// "ZQWK" at offset 0, read as a 32-bit little-endian value.
inline constexpr uint32_t HELPFILE_SIGNATURE = 0x4B57515A;
// The header: signature, file size minus 8, index position; topics follow.
inline constexpr int32_t HELPFILE_HEADER_SIZE = 12;

class HelpFile : public BaseObject {
public:
    // Takes the stream over. A file with the signature gets its index
    // read; one whose header or index is damaged leaves the stream's
    // status set, which the caller looks at. A file without the signature
    // (an empty new one, or any other file) counts as a help file with no
    // topics.
    explicit HelpFile(Stream* s);
    // Writes the index and the header if topics were put, then closes the
    // stream.
    ~HelpFile() override;

    // The topic stored for help context `number`, or the no-help topic
    // when there is none or it cannot be read; null only when memory is
    // short.
    HelpTopic* get_topic(int number);

    // The writing side: the topic put next is the one for `number`
    // (several numbers may share one topic); `put_topic` appends it.
    bool record_position(int number);
    void put_topic(const HelpTopic* topic);
    // Writes the index behind the topics and the header in front of them,
    // if topics were put; the destructor does it when nobody did before.
    // The stream's status then says whether the file is whole.
    void write_index();

    Stream* stream = nullptr;    // owned
    bool modified = false;
    HelpIndex* index = nullptr;  // owned
    int32_t index_pos = HELPFILE_HEADER_SIZE;
};

} // namespace corvane
