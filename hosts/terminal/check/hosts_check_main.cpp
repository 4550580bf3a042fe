// The hosts check program: the launcher's options and hosts around the
// small graphics program, so every host can be tried without the demo.
#include "hosts/all_hosts.h"
#include "hosts/terminal/check/video_check.h"

int main(int argc, char** argv)
{
    return hosts::launch(argc, argv, hosts::all_host_factories(), hosts::video_check_main);
}
