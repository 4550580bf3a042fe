#include "tools/helpc/help_writer.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/heap.h"
#include "help/help_file.h"
#include "help/help_topic.h"
#include "help/help_types.h"
#include "objects/file_stream.h"
#include "objects/type_registry.h"
#include "platform/machine.h"

namespace helpc {

namespace fs = std::filesystem;

namespace {

// The file is made on drive C: of the compiler's PC, a folder of its own.
constexpr const char* DOS_OUTPUT_NAME = "C:\\OUTPUT.HLP";

// A new folder for the PC's drive C:, gone again with the object.
class WorkFolder {
public:
    WorkFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "helpc-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~WorkFolder()
    {
        std::error_code ec;
        if (!path_.empty())
            fs::remove_all(path_, ec);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The one file the PC made in the folder, whatever case DOS gave its name.
fs::path made_file(const fs::path& folder)
{
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        if (e.is_regular_file())
            return e.path();
    return {};
}

corvane::HelpTopic* build_topic(const SourceTopic& source)
{
    auto* topic = new corvane::HelpTopic;
    if (!topic)
        return nullptr;
    for (const SourceParagraph& p : source.paragraphs) {
        if (!topic->add_paragraph(p.text, p.wrap)) {
            topic->destroy();
            return nullptr;
        }
    }
    for (const SourceCrossRef& r : source.cross_refs) {
        if (!topic->add_cross_ref(r.topic, r.offset, r.length)) {
            topic->destroy();
            return nullptr;
        }
    }
    return topic;
}

// Every topic through the help file's writing side; the stream's status
// at the end, or an error of our own.
bool write_topics(const std::vector<SourceTopic>& topics, std::string& error)
{
    auto* stream = new corvane::FileStream(DOS_OUTPUT_NAME, corvane::STREAM_CREATE);
    if (!stream || stream->status != corvane::STREAM_OK) {
        error = "cannot create the help file";
        if (stream)
            stream->destroy();
        return false;
    }
    auto* file = new corvane::HelpFile(stream);
    if (!file) {
        stream->destroy();
        error = "out of memory";
        return false;
    }
    bool ok = true;
    for (const SourceTopic& source : topics) {
        corvane::HelpTopic* topic = build_topic(source);
        if (!topic) {
            error = "out of memory for the topic of line " + std::to_string(source.line);
            ok = false;
            break;
        }
        for (int number : source.numbers)
            ok = ok && file->record_position(number);
        file->put_topic(topic);
        topic->destroy();
        if (!ok) {
            error = "out of memory for the index";
            break;
        }
    }
    if (ok) {
        file->write_index();
        if (file->stream->status != corvane::STREAM_OK) {
            error = "writing the help file failed";
            ok = false;
        }
    }
    file->modified = false;   // a file that failed is thrown away anyway
    file->destroy();
    return ok;
}

} // namespace

bool write_help_file(const std::vector<SourceTopic>& topics, const std::string& host_path, std::string& error)
{
    WorkFolder folder;
    if (folder.path().empty()) {
        error = "cannot make a work folder";
        return false;
    }
    bool ok = false;
    {
        pc::MachineConfig config;
        config.clock = pc::ClockKind::VIRTUAL;
        config.mounts = {pc::Mount{'C', folder.path().string()}};
        pc::Machine machine(config);
        corvane::init_heap();
        corvane::reset_type_registry();
        corvane::register_help_types();
        ok = write_topics(topics, error);
        corvane::reset_type_registry();
    }
    if (!ok)
        return false;
    const fs::path made = made_file(folder.path());
    std::error_code ec;
    fs::rename(made, host_path, ec);
    if (ec) {
        // Another file system: copy, then the work folder goes anyway.
        ec.clear();
        fs::copy_file(made, host_path, fs::copy_options::overwrite_existing, ec);
    }
    if (ec) {
        error = "cannot write " + host_path + ": " + ec.message();
        return false;
    }
    return true;
}

} // namespace helpc
