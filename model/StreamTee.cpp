/*
 * Puts a buffer in front of the stream's own one that records the characters and passes them on,
 * until the destructor restores the old buffer.
 */
#include "model/StreamTee.h"

StreamTee::StreamTee(std::ostream& stream) : stream(stream), buffer(stream.rdbuf())
{
    // The target was read in the initialiser list, before this swap; read afterwards, the buffer
    // would forward to itself.
    stream.rdbuf(&buffer);
}

StreamTee::~StreamTee()
{
    stream.rdbuf(buffer.target);
}

const std::string& StreamTee::text() const
{
    return buffer.copy;
}

StreamTee::Buffer::Buffer(std::streambuf* target) : target(target) {}

StreamTee::Buffer::int_type StreamTee::Buffer::overflow(int_type character)
{
    // Eof carries no character to store, and returning eof would signal failure.
    if (traits_type::eq_int_type(character, traits_type::eof())) {
        return traits_type::not_eof(character);
    }
    copy.push_back(traits_type::to_char_type(character));
    return target->sputc(traits_type::to_char_type(character));
}

std::streamsize StreamTee::Buffer::xsputn(const char_type* characters, std::streamsize count)
{
    copy.append(characters, static_cast<std::size_t>(count));
    return target->sputn(characters, count);
}

int StreamTee::Buffer::sync()
{
    return target->pubsync();
}
