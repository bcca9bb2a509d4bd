#pragma once

#include <ostream>
#include <streambuf>
#include <string>

// While it lives, everything written to the stream also goes into a copy; the stream itself
// receives the same characters and flushes as before. The stream's own buffer is put back at the end.
class StreamTee {
public:
    explicit StreamTee(std::ostream& stream);
    ~StreamTee();
    StreamTee(const StreamTee&) = delete;
    StreamTee& operator=(const StreamTee&) = delete;

    // What was written since the tee was made.
    const std::string& text() const;

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(std::streambuf* target);
        std::streambuf* target;
        std::string copy;

    protected:
        int_type overflow(int_type character) override;
        std::streamsize xsputn(const char_type* characters, std::streamsize count) override;
        int sync() override;
    };

    std::ostream& stream;
    Buffer buffer;
};
