// Upper-casing as the program's names and hot keys want it: only the
// letters a-z change, so drive letters, file names and the characters of
// the upper half of the code page compare the way the machine shows them.
#pragma once

namespace corvane {

constexpr char upper_case(char ch)
{
    return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}

} // namespace corvane
