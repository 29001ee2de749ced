/*
 * Owns one file descriptor and closes it once, however often ownership is moved; a negative number
 * stands for none.
 */
#pragma once

#include <utility>

#include <unistd.h>

namespace pelorin {

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor) : m_descriptor(descriptor) {}
    FileDescriptor(FileDescriptor&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}
    // Taking the argument by value leaves the old descriptor in it, to be closed when it is
    // destroyed.
    FileDescriptor& operator=(FileDescriptor other) noexcept
    {
        std::swap(m_descriptor, other.m_descriptor);
        return *this;
    }
    ~FileDescriptor()
    {
        if (isOpen())
            ::close(m_descriptor);
    }

    bool isOpen() const { return m_descriptor >= 0; }
    int get() const { return m_descriptor; }

private:
    int m_descriptor = -1;
};

} // namespace pelorin
