#include "files/descriptor_stream.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace trialsim {

int write_all(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (written == 0) return EIO; // no progress and no reason: never loop on it
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

DescriptorBuffer::DescriptorBuffer(int descriptor) : descriptor_(descriptor), storage_(64 * 1024)
{
    setp(storage_.data(), storage_.data() + storage_.size());
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c)
{
    if (sync() != 0) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

// After a failure the rest is dropped: a stream that lost bytes in the middle
// must not go on as if the reader could use what follows.
int DescriptorBuffer::sync()
{
    const std::string_view pending(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(storage_.data(), storage_.data() + storage_.size());
    if (error_ == 0 && !pending.empty()) {
        wrote_ = true;
        error_ = descriptor_ < 0 ? EBADF : write_all(descriptor_, pending);
    }
    return error_ == 0 ? 0 : -1;
}

int DescriptorBuffer::close()
{
    sync();
    if (descriptor_ < 0) return error_;
    if (::close(descriptor_) != 0 && error_ == 0 && (wrote_ || errno != EBADF)) error_ = errno;
    descriptor_ = -1;
    return error_;
}

DescriptorStream::DescriptorStream(int descriptor) : std::ostream(nullptr), buffer_(descriptor) { rdbuf(&buffer_); }

DescriptorStream::~DescriptorStream()
{
    if (!closed_) buffer_.pubsync();
}

std::string DescriptorStream::close()
{
    closed_ = true;
    const int error = buffer_.close();
    if (error == 0) return {};
    setstate(std::ios::badbit);
    return std::strerror(error);
}

} // namespace trialsim
