// A small PC program for trying the hosts before the demo exists: it sets
// the best 16-colour graphics mode through the video BIOS, paints text cells
// and a drawing through the EGA/VGA ports, and shows keys and the mouse.
#pragma once

namespace hosts {

int video_check_main();

} // namespace hosts
