// codemo's entry on the host: the launcher parses the options, builds the
// chosen host and the PC, and runs the program inside it.
#include "demo/program.h"
#include "hosts/all_hosts.h"

int main(int argc, char** argv)
{
    return hosts::launch(argc, argv, hosts::all_host_factories(), codemo::program_main);
}
