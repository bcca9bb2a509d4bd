#include "model/StreamTee.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

namespace {

// Whatever way the lines are written, the stream and the copy receive the same characters, and the
// stream is itself again afterwards.
TEST(StreamTee, CopiesEveryWriteWhileTheStreamReceivesItUnchanged)
{
    std::ostringstream stream;
    stream << "before\n";
    std::string copy;
    {
        const StreamTee tee(stream);
        stream << "Patch " << 3 << " row " << 1 << " Delta = " << 0.551277f << std::endl;
        stream.put('x');
        stream.write("yz", 2);
        stream << std::setw(4) << 7 << '\n' << std::flush;
        copy = tee.text();
    }
    stream << "after\n";

    EXPECT_EQ(copy, "Patch 3 row 1 Delta = 0.551277\nxyz   7\n");
    EXPECT_EQ(stream.str(), "before\n" + copy + "after\n");
}

} // namespace
