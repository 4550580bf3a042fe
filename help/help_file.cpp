#include "help/help_file.h"

#include "help/help_index.h"
#include "help/help_topic.h"
#include "objects/stream.h"

namespace corvane {

namespace {

constexpr int32_t SIGNATURE_SIZE = 4;
constexpr int32_t INDEX_POS_OFFSET = 8;
// What the file size field leaves out: the signature and itself.
constexpr int32_t SIZE_NOT_COUNTED = 8;
// The smallest stored object: its type id.
constexpr int32_t TYPE_ID_SIZE = 2;

} // namespace

HelpFile::HelpFile(Stream* s) : stream(s)
{
    stream->seek(0);
    const int32_t size = stream->get_size();
    const uint32_t signature = size > SIGNATURE_SIZE ? stream->read32() : 0;
    if (signature == HELPFILE_SIGNATURE && stream->status == STREAM_OK) {
        stream->seek(INDEX_POS_OFFSET);
        index_pos = static_cast<int32_t>(stream->read32());
        // The index lies behind the header and inside the file.
        if (stream->status == STREAM_OK &&
            (index_pos < HELPFILE_HEADER_SIZE || index_pos > size - TYPE_ID_SIZE))
            stream->error(STREAM_READ_ERROR, 0);
        stream->seek(index_pos);
        index = stream->get_as<HelpIndex>();
        if (!index && stream->status == STREAM_OK)
            stream->error(STREAM_READ_ERROR, 0);   // a null object where the index should be
    } else {
        index_pos = HELPFILE_HEADER_SIZE;
        stream->seek(index_pos);
    }
    // Every later call may rely on an index, even for a file that failed.
    if (!index)
        index = new HelpIndex;
}

HelpFile::~HelpFile()
{
    write_index();
    if (stream)
        stream->destroy();
    if (index)
        index->destroy();
}

HelpTopic* HelpFile::get_topic(int number)
{
    // Topics lie between the header and the index; a position anywhere
    // else is no topic of this file.
    const int32_t pos = index ? index->position(number) : -1;
    if (pos >= HELPFILE_HEADER_SIZE && pos < index_pos && stream->status == STREAM_OK) {
        stream->seek(pos);
        if (HelpTopic* topic = stream->get_as<HelpTopic>())
            return topic;
        // A damaged topic spoils only itself: the other topics of the
        // file can still be read.
        stream->status = STREAM_OK;
        stream->error_info = 0;
    }
    return new_no_help_topic();
}

bool HelpFile::record_position(int number)
{
    if (!index || !index->add(number, index_pos))
        return false;
    modified = true;
    return true;
}

void HelpFile::put_topic(const HelpTopic* topic)
{
    stream->seek(index_pos);
    stream->put(topic);
    const int32_t end = stream->get_pos();
    if (end > index_pos)
        index_pos = end;
    modified = true;
}

void HelpFile::write_index()
{
    if (!modified || !index)
        return;
    modified = false;
    stream->seek(index_pos);
    stream->put(index);
    const int32_t size = stream->get_size();
    stream->seek(0);
    stream->write32(HELPFILE_SIGNATURE);
    stream->write32(static_cast<uint32_t>(size - SIZE_NOT_COUNTED));
    stream->write32(static_cast<uint32_t>(index_pos));
}

} // namespace corvane
