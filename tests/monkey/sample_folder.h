// The folder the whole-program tests give the demo as drive C:.
#pragma once

#include <string>

namespace invariants {

// Puts the files the demo can open into `folder`: texts short, long and
// wide, an empty one, a binary one, and a subfolder with more.
void fill_sample_folder(const std::string& folder);

} // namespace invariants
