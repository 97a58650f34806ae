#pragma once
// A fixed-length, blank-padded text field: what an edit control held when its
// dialog was last confirmed, cut to the field's length.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace trialsim {

template <std::size_t Length> class FixedText {
public:
    static constexpr std::size_t length = Length;

    FixedText() { chars_.fill(' '); }

    /// Stores `text` cut to `Length` characters and padded with blanks.
    void assign(std::string_view text)
    {
        chars_.fill(' ');
        std::copy_n(text.begin(), std::min(text.size(), Length), chars_.begin());
    }

    /// The whole field, blanks included.
    std::string_view padded() const { return {chars_.data(), Length}; }

    /// The field without its trailing blanks; leading blanks stay as typed.
    std::string_view text() const
    {
        std::string_view all = padded();
        const auto end = all.find_last_not_of(' ');
        return end == std::string_view::npos ? std::string_view{} : all.substr(0, end + 1);
    }

    bool operator==(const FixedText&) const = default;

private:
    std::array<char, Length> chars_;
};

} // namespace trialsim
