#include "hosts/common/screenshot.h"

#if __has_include("platform/png_writer.h")
#include "platform/png_writer.h"
#define HOSTS_HAVE_PNG_WRITER 1
#endif

namespace hosts {

bool write_screenshot(pc::Machine& machine, const std::string& path)
{
#ifdef HOSTS_HAVE_PNG_WRITER
    return pc::write_png(machine, path);
#else
    // FIXME: the picture's PNG writer is not in the platform yet.
    (void)machine;
    (void)path;
    return false;
#endif
}

} // namespace hosts
