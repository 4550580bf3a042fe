// The help compiler: a source with every feature parsed, compiled and read
// back by the help file reader byte for byte; bad sources and their
// messages; and the program itself on the command line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/heap.h"
#include "help/help_file.h"
#include "help/help_topic.h"
#include "help/help_types.h"
#include "objects/file_stream.h"
#include "objects/type_registry.h"
#include "platform/machine.h"
#include "tools/helpc/help_source.h"
#include "tools/helpc/help_writer.h"

namespace helpc {
namespace {

namespace fs = std::filesystem;

// Every feature of the source form in two topics.
constexpr const char* FEATURES = "# a comment line\n"
                                 ".topic FIRST = 1, ALIAS = 7\n"
                                 "\n"
                                 "Title line\n"
                                 "\n"
                                 "A wrapped paragraph that leads to [the second topic](SECOND) and\n"
                                 "   goes on here.\n"
                                 "| kept   line with [[brackets]\n"
                                 "|\ttab\n"
                                 "\n"
                                 "\n"
                                 ".topic SECOND\n"
                                 "Second [back](FIRST). \xE2\x89\xA1\n";   // ends with U+2261, code 0xF0

// FEATURES gives SECOND no number of its own, so it depends on this header text. OTHER is
// hexadecimal to test that form as well.
constexpr const char* CONSTANTS = "inline constexpr uint16_t SECOND = 3;\n"
                                  "inline constexpr uint16_t OTHER = 0x10;  // not used\n";

// Low byte first, as the file stores its numbers: 10000 is 0x2710 and becomes the bytes 10 27.
std::string le16(unsigned v)
{
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

std::string le32(unsigned v)
{
    return le16(v & 0xFFFF) + le16(v >> 16);
}

// A paragraph as stored in the file: its length as a word, one byte for the wrap flag, then the
// text. The length does not count these three bytes.
std::string paragraph(const std::string& text, bool wrap)
{
    return le16(static_cast<unsigned>(text.size())) + std::string(1, wrap ? '\1' : '\0') + text;
}

std::string read_host_file(const fs::path& path)
{
    // Binary mode keeps the bytes as they are, which the byte for byte comparison relies on.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives each test a folder of its own on the host and the constants already read into contexts_.
// The parser tests need no more; a machine is built only when open_compiled() is called.
class HelpCompilerTest : public ::testing::Test {
protected:
    HelpCompilerTest()
    {
        static int counter = 0;
        // The process id keeps test programs running side by side apart, the counter keeps the
        // tests within one process apart.
        dir_ = fs::temp_directory_path() / ("corvane-helpc-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        // A folder left by an earlier process with the same id would bring in old files.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        read_context_constants(CONSTANTS, contexts_);
    }
    ~HelpCompilerTest() override
    {
        // The machine has this folder as its drive C:, so it goes before the folder does.
        close_machine();
        // With an error code remove_all() reports a failure quietly; an exception from a
        // destructor would end the program.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // The compiled file, on a PC whose C: is the test's folder.
    corvane::HelpFile* open_compiled(const std::string& host_dir, const std::string& name)
    {
        pc::MachineConfig config;
        config.clock = pc::ClockKind::VIRTUAL;
        config.mounts = {pc::Mount{'C', host_dir}};
        // The machine comes first, then the heap and the type registry. The help types must be
        // registered before the file is opened, since its index and topics are read as registered
        // objects.
        machine_ = std::make_unique<pc::Machine>(config);
        corvane::init_heap();
        corvane::reset_type_registry();
        corvane::register_help_types();
        // The caller must destroy() the file before close_machine() takes the registry and the
        // machine away.
        return new corvane::HelpFile(new corvane::FileStream("C:\\" + name, corvane::STREAM_OPEN_READ));
    }
    // Also runs for tests that never opened a file; resetting an empty pointer does nothing.
    void close_machine()
    {
        corvane::reset_type_registry();
        machine_.reset();
    }

    static std::vector<std::string> lines_of(corvane::HelpTopic& topic, int width)
    {
        // The width comes before the count, because the wrapping decides how many lines there are.
        // Lines are numbered from 1.
        topic.set_width(width);
        std::vector<std::string> lines;
        for (int i = 1; i <= topic.num_lines(); ++i)
            lines.push_back(topic.get_line(i));
        return lines;
    }

    // The errors of a source, as the program prints them after the file name.
    std::vector<std::string> errors_of(const std::string& source)
    {
        std::vector<std::string> out;
        for (const SourceError& e : parse_help_source(source, contexts_).errors)
            out.push_back(std::to_string(e.line) + ": " + e.message);
        return out;
    }

    fs::path dir_;
    ContextTable contexts_;
    std::unique_ptr<pc::Machine> machine_;
};

TEST_F(HelpCompilerTest, ConstantsAreReadFromAHeader)
{
    // 0x10 is read as 16.
    EXPECT_EQ(contexts_, (ContextTable{{"SECOND", 3}, {"OTHER", 16}}));
    ContextTable more;
    // The second name after a comma counts, blanks around the equals sign are optional, and the
    // comparison y == 3 must not be taken for a constant.
    read_context_constants("constexpr int A_1 = 12, B = 7; bool x = y == 3; int C=4;", more);
    EXPECT_EQ(more, (ContextTable{{"A_1", 12}, {"B", 7}, {"C", 4}}));
}

TEST_F(HelpCompilerTest, EveryFeatureOfTheSourceBecomesParagraphsAndKeywords)
{
    HelpSource parsed = parse_help_source(FEATURES, contexts_);
    // The message prints errors[0] only when the assertion fails, so the list is not empty then.
    ASSERT_TRUE(parsed.errors.empty()) << parsed.errors[0].line << ": " << parsed.errors[0].message;
    ASSERT_EQ(parsed.topics.size(), 2u);

    const SourceTopic& first = parsed.topics[0];
    EXPECT_EQ(first.line, 2);
    EXPECT_EQ(first.names, (std::vector<std::string>{"FIRST", "ALIAS"}));
    EXPECT_EQ(first.numbers, (std::vector<int>{1, 7}));
    // The title, the blank line, the wrapped text and the two kept lines, which share one
    // paragraph.
    ASSERT_EQ(first.paragraphs.size(), 4u);
    // The blank line before the title is dropped, the one after it kept.
    EXPECT_TRUE(first.paragraphs[0].wrap);
    EXPECT_EQ(first.paragraphs[0].text, "Title line\r");
    EXPECT_FALSE(first.paragraphs[1].wrap);
    EXPECT_EQ(first.paragraphs[1].text, "\r");
    // Lines joined by one blank; the keyword's blanks do not break.
    EXPECT_TRUE(first.paragraphs[2].wrap);
    // Byte 0xFF stands for a blank inside a keyword, so the wrapping can't split it. The indent of
    // the second source line is gone as well.
    EXPECT_EQ(first.paragraphs[2].text, "A wrapped paragraph that leads to the\xFFsecond\xFFtopic and goes on here.\r");
    // Kept lines lose the bar and one blank; a tab goes to column 8; the
    // two blank lines at the end are dropped.
    EXPECT_FALSE(first.paragraphs[3].wrap);
    EXPECT_EQ(first.paragraphs[3].text, "kept   line with [brackets]\r        tab\r");
    ASSERT_EQ(first.cross_refs.size(), 1u);
    EXPECT_EQ(first.cross_refs[0].topic, 3);
    // Offsets count from 1 through the topic's whole text: 11 for the title with its return, 1 for
    // the blank line, 34 up to the keyword, and one more make 47.
    EXPECT_EQ(first.cross_refs[0].offset, 11 + 1 + 34 + 1);
    EXPECT_EQ(first.cross_refs[0].length, 16);
    EXPECT_EQ(first.cross_refs[0].line, 6);

    const SourceTopic& second = parsed.topics[1];
    EXPECT_EQ(second.numbers, (std::vector<int>{3}));
    ASSERT_EQ(second.paragraphs.size(), 1u);
    // U+2261 takes three bytes in the source but one here, its code page 437 form.
    EXPECT_EQ(second.paragraphs[0].text, "Second back. \xF0\r");
    ASSERT_EQ(second.cross_refs.size(), 1u);
    EXPECT_EQ(second.cross_refs[0].topic, 1);
    EXPECT_EQ(second.cross_refs[0].offset, 8);
    EXPECT_EQ(second.cross_refs[0].length, 4);
}

TEST_F(HelpCompilerTest, TheCompiledFileIsTheHelpFileFormatByteForByte)
{
    HelpSource parsed = parse_help_source(FEATURES, contexts_);
    ASSERT_TRUE(parsed.errors.empty());
    std::string error;
    ASSERT_TRUE(write_help_file(parsed.topics, (dir_ / "features.hlp").string(), error)) << error;

    const std::string p3 = "A wrapped paragraph that leads to the\xFFsecond\xFFtopic and goes on here.\r";
    const std::string p4 = "kept   line with [brackets]\r        tab\r";
    // The type number 10000 and the paragraph count come first, then the paragraphs. After them
    // stand the number of keywords and, for the one there is, topic 3, offset 47 and a single byte
    // for the length 16.
    const std::string first = le16(10000) + le16(4) + paragraph("Title line\r", true) + paragraph("\r", false) +
                              paragraph(p3, true) + paragraph(p4, false) + le16(1) + le16(3) + le16(47) + "\x10";
    const std::string second = le16(10000) + le16(1) + paragraph("Second back. \xF0\r", true) + le16(1) + le16(1) +
                               le16(8) + "\x04";
    // The sizes are checked on their own, because the index position and the entries below are
    // worked out from them.
    ASSERT_EQ(first.size(), 144u);
    ASSERT_EQ(second.size(), 29u);
    const unsigned index_pos = 12 + 144 + 29;
    // Type number 10001, eight entries for the contexts 0 to 7, and in each the position of its
    // topic. Contexts 1 and 7 share the topic at 12, context 3 has the one at 12 + 144 = 156, and
    // zero means no topic.
    const std::string index = le16(10001) + le16(8) + le32(0) + le32(12) + le32(0) + le32(156) + le32(0) + le32(0) +
                              le32(0) + le32(12);
    // The size field leaves out the first eight bytes: the index ends at 185 + 36 = 221, so it
    // holds 213. The index position 185 follows.
    const std::string header = "ZQWK" + le32(index_pos + static_cast<unsigned>(index.size()) - 8) + le32(index_pos);
    EXPECT_EQ(read_host_file(dir_ / "features.hlp"), header + first + second + index);

    // And the help file reader shows what the source says.
    corvane::HelpFile* file = open_compiled(dir_.string(), "FEATURES.HLP");
    ASSERT_EQ(file->stream->status, corvane::STREAM_OK);
    // Topic 7 is reached by its second name, ALIAS.
    corvane::HelpTopic* topic = file->get_topic(7);
    ASSERT_NE(topic, nullptr);
    // At width 20 a blank at the break stays on its line, even as the 21st character. The kept
    // line has 27 characters and is neither wrapped nor cut.
    EXPECT_EQ(lines_of(*topic, 20), (std::vector<std::string>{"Title line", "", "A wrapped paragraph ",
                                                              "that leads to ", "the\xFFsecond\xFFtopic and ",
                                                              "goes on here.", "kept   line with [brackets]",
                                                              "        tab"}));
    const corvane::HelpKeywordPlace ref = topic->get_cross_ref(1);
    EXPECT_EQ(ref.line, 5);
    EXPECT_EQ(ref.column, 0);
    EXPECT_EQ(ref.topic, 3);
    topic->destroy();
    // ref is a copy, so its topic number can still be used after the topic is destroyed.
    topic = file->get_topic(ref.topic);
    EXPECT_EQ(lines_of(*topic, 20), (std::vector<std::string>{"Second back. \xF0"}));
    topic->destroy();
    file->destroy();
}

TEST_F(HelpCompilerTest, BadSourcesAreToldByLine)
{
    // A source and the complete list of its errors, so an extra message fails the case just as a
    // missing one does.
    struct Case {
        const char* source;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"Text first\n.topic SECOND\nx\n", {"1: text before the first .topic"}},
        {".topic\nx\n", {"1: .topic needs the name of a help context"}},
        {".topic UNKNOWN\nx\n", {"1: UNKNOWN is no known help context (give its number: .topic UNKNOWN = 12)"}},
        {".topic 3D = 3\nx\n", {"1: \"3D\" is not a help context name"}},
        {".topic A = two\nx\n", {"1: the number of A is not a number: two"}},
        {".topic SECOND = 4\nx\n", {"1: SECOND is 4 here but 3 among the help context constants"}},
        {".topic A = 99999\nx\n", {"1: topic number 99999 of A is out of range (0 to 16379)"}},
        {".topic A = 1\nx\n.topic A = 2\ny\n", {"3: A has a topic already, at line 1"}},
        {".topic A = 1\nx\n.topic B = 1\ny\n", {"3: B is help context 1, which has a topic already, at line 1"}},
        {".topic A = 1\n", {"1: the topic A has no text"}},
        {".topic A = 1\n.wrap\nx\n", {"2: unknown directive .wrap (the only one is .topic)"}},
        {".topic A = 1\nsee [this](B)\n", {"2: a cross reference leads to B, which has no topic in this file"}},
        {".topic A = 1\nsee [this\n", {"2: a cross reference is not closed (it is written [keyword](TOPIC_NAME) on one line)"}},
        {".topic A = 1\nsee [this] there\n",
         {"2: a cross reference is written [keyword](TOPIC_NAME); write [[ for a bracket of its own"}},
        {".topic A = 1\nsee [a [b](A)\n",
         {"2: a keyword cannot hold a [ (a cross reference is written [keyword](TOPIC_NAME))"}},
        {".topic A = 1\n[](A)\n", {"2: a cross reference needs a keyword: [keyword](A)"}},
        {".topic A = 1\n[x](two words)\n", {"2: a cross reference leads to a topic name, not to \"two words\""}},
        {".topic A = 1\nsmile \xF0\x9F\x98\x80\n", {"2: character U+1F600 has no code page 437 form"}},
        {".topic A = 1\nbad \xFF byte\n", {"2: the text is not UTF-8 (byte 255)"}},
        {".topic A = 1\ncut \xE2\x89\n", {"2: the text is not UTF-8 (byte 226)"}},
        {".topic A = 1\nx\x01y\n", {"2: a control character (code 1) in the text"}},
        // Several errors, in the order of their lines.
        {".topic A = 1\nsee [x](NONE)\n.topic B\n.topic A = 3\ny\n",
         {"2: a cross reference leads to NONE, which has no topic in this file",
          "3: B is no known help context (give its number: .topic B = 12)", "3: the topic has no text",
          "4: A has a topic already, at line 1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errors_of(c.source), c.errors) << c.source;
}

TEST_F(HelpCompilerTest, ATopicTooLongForItsKeywordsIsRefused)
{
    std::string source = ".topic A = 1\n";
    for (int i = 0; i < 700; ++i)
        source += "| " + std::string(99, 'x') + "\n";
    const std::vector<std::string> errors = errors_of(source);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors, (std::vector<std::string>{"1: the topic A is longer than 65535 characters"}));
}

// ---- the program ---------------------------------------------------------------

struct ProgramRun {
    // The program's exit code, or -1 when it did not end by itself, for instance through a signal.
    int code;
    std::string errors;
};

ProgramRun run_helpc(const fs::path& dir, const std::string& arguments)
{
    // Running inside the folder lets the arguments and the messages use bare file names.
    // errors.txt is written anew by each run, so it holds the messages of that run alone.
    const std::string command = "cd '" + dir.string() + "' && '" HELPC_PATH "' " + arguments + " 2>errors.txt";
    // system() returns a wait status, from which the macros below take the exit code.
    const int status = std::system(command.c_str());
    return ProgramRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_host_file(dir / "errors.txt")};
}

TEST_F(HelpCompilerTest, TheProgramWritesTheFileOrSaysWhyNot)
{
    // These streams are temporaries, closed at the end of each statement, so the program finds
    // complete files.
    std::ofstream(dir_ / "good.txt") << FEATURES;
    std::ofstream(dir_ / "consts.h") << CONSTANTS;
    std::ofstream(dir_ / "bad.txt") << ".topic A = 1\nsee [x](NONE)\n\n.topic B = 2\n";

    ProgramRun good = run_helpc(dir_, "--constants consts.h good.txt OUT.HLP");
    EXPECT_EQ(good.code, 0) << good.errors;
    EXPECT_EQ(read_host_file(dir_ / "OUT.HLP").substr(0, 4), "ZQWK");

    // Without the constants SECOND has no number.
    ProgramRun no_constants = run_helpc(dir_, "good.txt OTHER.HLP");
    EXPECT_EQ(no_constants.code, 1);
    EXPECT_EQ(no_constants.errors,
              "good.txt:6: a cross reference leads to SECOND, which has no topic in this file\n"
              "good.txt:12: SECOND is no known help context (give its number: .topic SECOND = 12)\n");
    EXPECT_FALSE(fs::exists(dir_ / "OTHER.HLP"));

    // The output is the good file from the first run, on purpose, to see that it survives.
    ProgramRun bad = run_helpc(dir_, "bad.txt OUT.HLP");
    EXPECT_EQ(bad.code, 1);
    EXPECT_EQ(bad.errors, "bad.txt:2: a cross reference leads to NONE, which has no topic in this file\n"
                          "bad.txt:4: the topic B has no text\n");
    // A failed compilation leaves the file that was there.
    EXPECT_EQ(read_host_file(dir_ / "OUT.HLP").substr(0, 4), "ZQWK");

    ProgramRun missing = run_helpc(dir_, "none.txt OUT.HLP");
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.errors, "helpc: cannot read none.txt\n");

    // The option may also follow the source and be joined to its value by an equals sign.
    ProgramRun nowhere = run_helpc(dir_, "good.txt --constants=consts.h no/such/dir/OUT.HLP");
    EXPECT_EQ(nowhere.code, 1);
    // Only the start of the message is compared; what follows it is left open.
    EXPECT_NE(nowhere.errors.find("helpc: no/such/dir/OUT.HLP: cannot write"), std::string::npos) << nowhere.errors;

    // Code 2 is for a wrong command line, here a missing output name and an unknown option; code 1
    // is for a compilation that failed.
    EXPECT_EQ(run_helpc(dir_, "good.txt").code, 2);
    EXPECT_EQ(run_helpc(dir_, "--verbose good.txt OUT.HLP").code, 2);
}

} // namespace
} // namespace helpc
