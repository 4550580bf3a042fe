// Taking a fuzzer's bytes apart into the words a target wants.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// The bytes split at zero bytes, at most `max_words` words (the last one
// takes no more after that).
inline std::vector<std::string> split_at_zeros(const uint8_t* data, size_t size, size_t max_words)
{
    std::vector<std::string> words(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] != 0) {
            words.back() += static_cast<char>(data[i]);
        } else if (words.size() < max_words) {
            words.emplace_back();
        } else {
            break;
        }
    }
    return words;
}

} // namespace fuzz
