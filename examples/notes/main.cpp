// The program's entry on the host: the launcher reads the command line
// (the same options as codemo's: --host, --script, --adapter, ...), builds
// the PC and runs the program on it.
#include <corvane/hosts/all_hosts.h>

#include "notes_app.h"

int main(int argc, char** argv)
{
    return hosts::launch(argc, argv, hosts::all_host_factories(), notes::program_main,
                         "Notes: small notes in windows on a desktop, on an emulated PC.\n");
}
