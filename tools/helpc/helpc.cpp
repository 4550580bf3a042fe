// helpc: compiles a help source into a help file.
//
//     helpc [--constants HEADER]... SOURCE OUTPUT
//
// Topics are named by help context constants, whose numbers come from the
// C++ headers given with --constants (or are written in the source). Errors
// name the source line, one per line on the error output; the exit code is
// 1 when the source has errors or the file cannot be written, 2 for a bad
// command line.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/helpc/help_source.h"
#include "tools/helpc/help_writer.h"

namespace {

constexpr const char* USAGE = "usage: helpc [--constants HEADER]... SOURCE OUTPUT\n";

bool read_file(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    return !in.bad();
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> headers;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--constants" && i + 1 < argc) {
            headers.push_back(argv[++i]);
        } else if (arg.rfind("--constants=", 0) == 0) {
            headers.push_back(arg.substr(12));
        } else if (arg == "--help") {
            std::fputs(USAGE, stdout);
            return 0;
        } else if (arg.rfind("--", 0) == 0) {
            std::fprintf(stderr, "helpc: unknown option %s\n%s", arg.c_str(), USAGE);
            return 2;
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 2) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    const std::string& source_path = files[0];
    const std::string& output_path = files[1];

    helpc::ContextTable contexts;
    for (const std::string& header : headers) {
        std::string text;
        if (!read_file(header, text)) {
            std::fprintf(stderr, "helpc: cannot read %s\n", header.c_str());
            return 1;
        }
        helpc::read_context_constants(text, contexts);
    }
    std::string source;
    if (!read_file(source_path, source)) {
        std::fprintf(stderr, "helpc: cannot read %s\n", source_path.c_str());
        return 1;
    }
    helpc::HelpSource parsed = helpc::parse_help_source(source, contexts);
    for (const helpc::SourceError& e : parsed.errors)
        std::fprintf(stderr, "%s:%d: %s\n", source_path.c_str(), e.line, e.message.c_str());
    if (!parsed.errors.empty())
        return 1;
    std::string error;
    if (!helpc::write_help_file(parsed.topics, output_path, error)) {
        std::fprintf(stderr, "helpc: %s: %s\n", output_path.c_str(), error.c_str());
        return 1;
    }
    return 0;
}
