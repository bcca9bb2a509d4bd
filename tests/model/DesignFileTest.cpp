/*
 * Checks the text form of a teapot design: what format writes, what parse and read accept, and the
 * exact message when they refuse. Most tests send a string through parseText into a
 * TeapotProperties record, then look at single fields, compare two records bit for bit, or compare
 * the text of a DesignFile::Error. Two rules run through the tests: an accepted text starts the
 * record again from its defaults, so fields it leaves out do not keep old values, and a refused
 * text must not reach the record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "model/DesignFile.h"
#include "model/TeapotProperties.h"

namespace {

// Names of the fields whose stored bits differ, so -0 against 0 counts as a difference.
struct BitComparer {
    const TeapotProperties& a;
    const TeapotProperties& b;
    std::vector<std::string>& names;

    // memcmp looks at the stored bytes, so two NaNs with the same bits count as equal here
    // although == would call them different.
    template <typename T>
    static bool sameBits(T x, T y)
    {
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    template <typename T>
    void operator()(const char* name, std::atomic<T> TeapotProperties::*field) const
    {
        if (!sameBits((a.*field).load(), (b.*field).load())) {
            names.push_back(name);
        }
    }
    // A differing element is reported as the field's name with its index appended, so a wrong
    // fourth body width shows up as "bodyDeltas3".
    template <typename T, std::size_t N>
    void operator()(const char* name, std::array<std::atomic<T>, N> TeapotProperties::*field) const
    {
        for (std::size_t i = 0; i < N; ++i) {
            if (!sameBits((a.*field)[i].load(), (b.*field)[i].load())) {
                names.push_back(name + std::to_string(i));
            }
        }
    }
};

// BitComparer holds only references, so a temporary will do and the names still gather in the
// local vector. An empty result means that the records agree in all fields forEachField visits.
std::vector<std::string> fieldsWithOtherBits(const TeapotProperties& a, const TeapotProperties& b)
{
    std::vector<std::string> names;
    TeapotProperties::forEachField(BitComparer {a, b, names});
    return names;
}

// The fixed name "shape.teapot" is what the expected messages begin with. The field lines that
// parse returns are dropped here; a test that needs them calls parse itself.
void parseText(const std::string& text, TeapotProperties& record)
{
    std::istringstream stream(text);
    DesignFile::parse(stream, "shape.teapot", record);
}

// The message of the refusal, or "" when the text was taken.
std::string repeated(const std::string& text, std::size_t count)
{
    std::string all;
    for (std::size_t i = 0; i < count; ++i) {
        all += text;
    }
    return all;
}

// Only DesignFile::Error is caught, so an exception of another type escapes and fails the calling
// test.
std::string refusal(const std::string& text)
{
    TeapotProperties record;
    try {
        parseText(text, record);
    } catch (const DesignFile::Error& error) {
        return error.what();
    }
    return "";
}

// Touches only the per-part settings and the width deltas; heightScale, the moves and the view
// flags keep what they had.
void fillEvery(TeapotProperties& record, int32_t number, float width)
{
    for (std::size_t p = 0; p < kTeapotPartCount; ++p) {
        record.continuityClass[p].store(number);
        record.constructionMode[p].store(number);
    }
    for (auto* deltas : {&record.handleDeltas, &record.spoutDeltas, &record.lidDeltas}) {
        for (auto& value : *deltas) {
            value.store(width);
        }
    }
    // The braced list above needs pointers of one type. bodyDeltas holds ten values and the other
    // lists seven, so its array type differs and it gets its own loop.
    for (auto& value : record.bodyDeltas) {
        value.store(width);
    }
}

TEST(DesignFile, WrittenRecordsReadBackBitForBit)
{
    const struct {
        const char* name;
        std::function<void(TeapotProperties&)> change;
    } cases[] = {
        {"defaults", [](TeapotProperties&) {}},
        {"every part C1 Center", [](TeapotProperties& r) { fillEvery(r, 1, 0.1f); }},
        {"every part C2 BottomUp", [](TeapotProperties& r) { fillEvery(r, 2, 1.0f / 3.0f); }},
        {"mixed classes and modes, view flags",
         [](TeapotProperties& r) {
             r.continuityClass[0].store(2);
             r.constructionMode[1].store(1);
             r.continuityClass[3].store(1);
             r.constructionMode[3].store(2);
             r.showOriginal.store(true);
             r.showControlPoints.store(false);
             r.verifyContinuity.store(true);
             r.verifyClass.store(0);
         }},
        {"extreme sliders",
         [](TeapotProperties& r) {
             r.heightScale.store(0.7f);
             r.handleExtraScale.store(-0.4f);
             r.spoutExtraScale.store(0.5f);
             r.handleMoveBase.store(kHandleMoveBaseRange.last);
             r.handleMoveTop.store(kHandleMoveTopRange.first);
             r.spoutMove.store(kSpoutMoveRange.first);
             r.bodyDeltas[4].store(0.005f);
             r.bodyDeltas[5].store(3.999999f);
         }},
        {"awkward floats",
         [](TeapotProperties& r) {
             // These sit at the limits of a float: denorm_min must not be lost as zero, max must
             // not be refused as overflow, and the step after 1 (about 1.00000012) would come back
             // as 1 if only six digits were written.
             r.bodyDeltas[0].store(std::numeric_limits<float>::denorm_min());
             r.bodyDeltas[1].store(std::numeric_limits<float>::max());
             r.bodyDeltas[2].store(-0.0f);
             r.bodyDeltas[3].store(std::nextafter(1.0f, 2.0f));
             r.lidDeltas[0].store(-std::numeric_limits<float>::min());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TeapotProperties written;
        c.change(written);
        TeapotProperties read;
        fillEvery(read, 0, 9.0f); // nothing of this may survive the read
        parseText(DesignFile::format(written), read);
        // Comparing with an empty list, rather than asking whether it is empty, makes a failure
        // print the names of the fields that differ.
        EXPECT_EQ(fieldsWithOtherBits(written, read), std::vector<std::string>());
    }
}

TEST(DesignFile, WrittenTextNamesEveryFieldOnItsOwnLine)
{
    const std::string text = DesignFile::format(TeapotProperties());
    // The line breaks on both sides pin the whole line, so 3 must be written without a fraction
    // and 2.675 without surplus digits.
    EXPECT_NE(text.find("\nbodyDeltas = 2.8 2.675 2.875 3 3.5 4 4 4 3 3\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nshowControlPoints = true\n"), std::string::npos) << text;
    int fields = 0;
    // The generic parameter accepts single and array members alike, and an array counts as one
    // field because its values share a line.
    TeapotProperties::forEachField([&](const char* name, auto) {
        ++fields;
        EXPECT_NE(text.find(std::string("\n") + name + " = "), std::string::npos) << name;
    });
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), fields + 1); // and the heading comment
}

TEST(DesignFile, BadDesignsAreRefusedWholeWithFileLineAndFault)
{
    // Quoted input is cut after 40 bytes, counted before escaping: the 50 junk bytes show as 2 +
    // 38 escaped ones and "...", the 103-character number as "0." with 38 zeros. The explicit
    // length 16 keeps the zero bytes of the binary case, where a plain literal would end at the
    // first.
    const struct {
        const char* name;
        std::string text;
        std::string message; // the whole message, after "shape.teapot"
    } cases[] = {
        {"NaN", "heightScale = nan\n", ":1: 'nan' is not a number"},
        {"infinity", "lidDeltas = 0 1.6 0 0.4 0.8 2.6 -inf\n", ":1: '-inf' is not a number"},
        {"float overflow", "handleExtraScale = 1e39\n", ":1: '1e39' does not fit a 32-bit float"},
        {"unparsable number", "heightScale = 1,5\n", ":1: '1,5' is not a number"},
        {"integer with fraction", "spoutMove = 1.5\n", ":1: '1.5' is not an integer"},
        {"boolean", "showOriginal = yes\n", ":1: 'yes' is not a boolean (true, false, 1 or 0)"},
        {"unknown field", "heightScale = 1\n# note\n\ncolour = 2\n", ":4: unknown field 'colour'"},
        {"too few values", "bodyDeltas = 1 2 3\n", ":1: bodyDeltas takes 10 values, got 3"},
        {"too many values", "heightScale = 1 2\n", ":1: heightScale takes 1 value, got 2"},
        {"no value", "spoutMove =\n", ":1: spoutMove takes 1 value, got 0"},
        {"no equals sign", "heightScale 1\n", ":1: expected 'name = value ...', got 'heightScale 1'"},
        {"field twice", "spoutMove = 3\nspoutMove = 4\n", ":2: field 'spoutMove' given twice"},
        {"control bytes", std::string("heig\x1b[2Jht\x07 = 1\n"), ":1: unknown field 'heig\\x1b[2Jht\\x07'"},
        {"binary junk", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), ":1: expected 'name = value ...', got '\\x89PNG'"},
        // Once reported as a hang by the fuzzer on a busy machine; read at once alone.
        {"bytes that are no text", std::string("\xbb\xa0") + std::string(47, '\xff') + "\xa0",
         ":1: expected 'name = value ...', got '\\xbb\\xa0" + repeated("\\xff", 38) + "...'"},
        {"very long line", "heightScale = " + std::string(5'000'000, '1') + "\n",
         ":1: line longer than 4096 bytes"},
        {"long word cut short", "heightScale = 0." + std::string(100, '0') + "x\n",
         ":1: '0." + std::string(38, '0') + "...' is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusal(c.text), std::string("shape.teapot") + c.message);

        // Nothing of a refused design reaches the record, not even the lines before the fault.
        TeapotProperties record;
        record.heightScale.store(1.25f);
        EXPECT_THROW(parseText(c.text, record), DesignFile::Error);
        EXPECT_EQ(record.heightScale.load(), 1.25f);
    }
}

// Whether the editor can show a design is not the reader's to say: it takes any record the type
// can hold, a text naming no field among them, and tells where each field was named.
TEST(DesignFile, AnyRecordTheTypeHoldsIsTakenWithTheLineOfEachField)
{
    TeapotProperties record;
    std::istringstream text("continuityClass = 0 3 0 0\n# a lower body, the spout on a row it does not offer\n"
                            "heightScale = 0.2\nspoutMove = -40\n");
    const DesignFile::FieldLines lines = DesignFile::parse(text, "shape.teapot", record);
    EXPECT_EQ(lines, (DesignFile::FieldLines {{"continuityClass", 1}, {"heightScale", 3}, {"spoutMove", 4}}));
    EXPECT_EQ(record.continuityClass[1].load(), 3);
    EXPECT_EQ(record.heightScale.load(), 0.2f);
    EXPECT_EQ(record.spoutMove.load(), -40);

    // The record still holds -40 from the first parse, so getting 12 afterwards proves that a text
    // without fields resets it as well.
    std::istringstream nothing("# only a note\n\n");
    EXPECT_EQ(DesignFile::parse(nothing, "shape.teapot", record), DesignFile::FieldLines {});
    EXPECT_EQ(record.spoutMove.load(), 12) << "a read starts from the defaults";
}

TEST(DesignFile, HarmlessOddTextIsTaken)
{
    TeapotProperties record;
    // Packs several tolerated oddities into one text: a UTF-8 byte order mark, CRLF mixed with LF,
    // a tab and extra blanks around the equals sign, and notes after values.
    parseText("\xEF\xBB\xBF# a design\r\n"
              "  heightScale\t=  0.8   # shorter\r\n"
              "spoutMove = 6#no blank before the note\n"
              "bodyDeltas = 2 2 2 2 2 2 2 2 2 1e-1", // no line end at the end
              record);
    EXPECT_EQ(record.heightScale.load(), 0.8f);
    EXPECT_EQ(record.spoutMove.load(), 6);
    EXPECT_EQ(record.bodyDeltas[9].load(), 0.1f);
    EXPECT_EQ(record.handleMoveTop.load(), 5) << "a field not named keeps its default";

    // Widths are taken as written, however far from any slider.
    parseText("spoutDeltas = 0 -3 100 0 0 0 0\n", record);
    EXPECT_EQ(record.spoutDeltas[2].load(), 100.0f);
    EXPECT_EQ(record.heightScale.load(), 1.0f) << "a read starts from the defaults";
}

TEST(DesignFile, ANameWithControlBytesIsShownEscaped)
{
    TeapotProperties record;
    std::istringstream text("colour = 1\n");
    try {
        // The literal is split after \x07 because a hex escape swallows all hex digits that
        // follow, and the "a" of "ap" is one.
        DesignFile::parse(text, "te\x1b]0;x\x07" "ap\xc3\xb6t.teapot", record);
        ADD_FAILURE() << "taken";
    } catch (const DesignFile::Error& error) {
        // Control bytes come out as visible escapes, while the two-byte UTF-8 letter passes
        // through unchanged.
        EXPECT_EQ(std::string(error.what()), "te\\x1b]0;x\\x07ap\xc3\xb6t.teapot:1: unknown field 'colour'");
    }
}

TEST(DesignFile, FilesThatCannotBeRead)
{
    TeapotProperties record;
    const std::string folder = ::testing::TempDir();
    // The folder itself is tried as well, since on some platforms opening a directory succeeds and
    // only the first read fails.
    for (const std::string& path : {folder + "no-such.teapot", folder}) {
        try {
            DesignFile::read(path, record);
            ADD_FAILURE() << path << " was read";
        } catch (const DesignFile::Error& error) {
            // rfind with start position 0 can match only at the beginning, so this is a prefix
            // test; the reason after the prefix is left open.
            EXPECT_EQ(std::string(error.what()).rfind(path + ": cannot be read: ", 0), 0u) << error.what();
        }
    }
}

} // namespace
