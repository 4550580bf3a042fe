// Checks that hold whenever the program waits for input, whatever the user
// did before: the view tree is well linked, the screen is what a repaint
// from scratch draws, and the heap's books balance. Each answers an empty
// text when all is well, else what it found wrong.
#pragma once

#include <string>

namespace pc {
class Machine;
}

namespace corvane {
class ViewGroup;
}

namespace invariants {

// Every group's ring closes, every subview names its group as owner, the
// current subview is in the ring and selected, the focus runs down the
// current subviews only, exposure follows visibility, no group is left
// locked, windows' frames and the links between siblings point into the
// tree, and the modal view and the application's three views are in it.
std::string check_view_tree(corvane::ViewGroup* root);

// Captures the screen, drops every cached image, repaints the whole
// application and captures again: the two must agree cell by cell.
std::string check_repaint(pc::Machine& machine, corvane::ViewGroup* root);

// The heap census finds nothing out of order.
std::string check_heap();

// All three, the first fault found.
std::string check_all(pc::Machine& machine, corvane::ViewGroup* root);

} // namespace invariants
