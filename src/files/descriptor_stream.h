#pragma once
// Writing to an open file descriptor, such as standard output, so that a
// failure is seen and its reason kept: a full disk, a closed descriptor, a
// failed close. The standard streams only set a flag, and errno is long gone
// by the time the program looks at it.

#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace trialsim {

/// Writes all of `bytes`, again after a short write or an interruption.
/// Returns 0, or the errno of the write that failed.
int write_all(int descriptor, std::string_view bytes);

class DescriptorBuffer final : public std::streambuf {
public:
    explicit DescriptorBuffer(int descriptor);

    /// Writes what is buffered, then closes the descriptor. A close that
    /// finds the descriptor already closed counts only when something was
    /// written. Returns 0 or the errno of the first failure since the start.
    int close();

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    int descriptor_;
    int error_ = 0;
    bool wrote_ = false;
    std::vector<char> storage_;
};

/// An output stream onto `descriptor`, which it closes in close().
class DescriptorStream final : public std::ostream {
public:
    explicit DescriptorStream(int descriptor);
    ~DescriptorStream() override;

    /// Flushes and closes. Returns an empty string when every byte reached the
    /// descriptor and it closed cleanly, otherwise the first failure's reason.
    std::string close();

private:
    DescriptorBuffer buffer_;
    bool closed_ = false;
};

} // namespace trialsim
