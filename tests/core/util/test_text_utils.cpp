/*
 * Parameterised and direct gtest cases fix how the text helpers read whole-text integers with
 * signs and hex prefixes, cut a file name or a lower-case extension out of paths with either
 * slash, and split a line into tokens.
 */
#include "core/util/text_utils.h"

#include <gtest/gtest.h>

using namespace mapedit;

struct ParseCase {
    const char* text;
    int32_t def;
    int32_t expected;
};

class ParseIntDefTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseIntDefTest, ReadsWholeTextOrGivesDefault) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(ParseIntDef(c.text, c.def), c.expected) << '"' << c.text << '"';
}

// Only a whole-text number parses: spaces on either side, trailing letters, or a lone sign or
// prefix give the default. Values past 32 bits keep their low 32 bits while they fit in 64:
// 4294967297 = 2^32 + 1 gives 1, 2^63 − 1 gives -1 and 2^31 gives INT32_MIN. 2^63 gives the
// default, while −2^63, whose low half is zero, gives 0. In these rows "$" reads as hex only after
// a sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseIntDefTest,
    ::testing::Values(ParseCase{"", 7, 7}, ParseCase{" 5", 7, 7}, ParseCase{"+5", 7, 5},
                      ParseCase{"-12", 0, -12}, ParseCase{"12abc", 0, 0},
                      ParseCase{"4294967297", 0, 1}, ParseCase{"-", 3, 3}, ParseCase{"0x10", 0, 16},
                      ParseCase{"0X1f", 0, 31}, ParseCase{"+$10", 0, 16}, ParseCase{"$10", 9, 9},
                      ParseCase{"-0x10", 0, -16}, ParseCase{"5 ", 2, 2}, ParseCase{"0x", 4, 4},
                      ParseCase{"9223372036854775807", 0, -1},
                      ParseCase{"9223372036854775808", 6, 6},
                      ParseCase{"-9223372036854775808", 6, 0}, ParseCase{"260", 0, 260},
                      ParseCase{"2147483648", 0, INT32_MIN}));

struct NameCase {
    const char* path;
    const char* name;
};

class FileNameOnlyTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileNameOnlyTest, DropsFolderAndFirstOccurrenceOfExtension) {
    EXPECT_EQ(FileNameOnly(GetParam().path), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileNameOnlyTest,
                         ::testing::Values(NameCase{"C:\\maps\\town.map", "town"},
                                           NameCase{"C:\\maps\\a.map.map", "a"},
                                           NameCase{"C:\\maps\\noext", "noext"},
                                           NameCase{"C:\\d.ir\\file", "file"},
                                           NameCase{"/home/u/maps/town.map", "town"},
                                           NameCase{"/home/u.v/file", "file"},
                                           NameCase{"Tiles.orb", "Tiles"}, NameCase{"", ""}));

// A folder's dot is no extension, and ".SEM" from another system is a
// segment file all the same.
TEST(LowerExtension, LastPartOnlyInLowerCase) {
    EXPECT_EQ(LowerExtension("/maps/Town.MAP"), ".map");
    EXPECT_EQ(LowerExtension("w/A100101.SeM"), ".sem");
    EXPECT_EQ(LowerExtension("/a.dir/file"), "");
    EXPECT_EQ(LowerExtension("a.b.mp"), ".mp");
    EXPECT_EQ(LowerExtension(""), "");
}

TEST(NextToken, SplitsOnSeparatorsConsumingOnlyOne) {
    std::string token;
    EXPECT_EQ(NextToken("  12 34", token, " "), "34");
    EXPECT_EQ(token, "12");
    // Only one of the two spaces is consumed, so the rest keeps a leading space, which the next
    // call skips as it did the leading spaces above.
    EXPECT_EQ(NextToken("12  34", token, " "), " 34");
    EXPECT_EQ(token, "12");
    EXPECT_EQ(NextToken("12", token, " "), "");
    EXPECT_EQ(token, "12");
    EXPECT_EQ(NextToken("   ", token, " "), "");
    EXPECT_EQ(token, "");
    EXPECT_EQ(NextToken("", token, " "), "");
    EXPECT_EQ(token, "");
}

TEST(NextToken, WalksAFieldLine) {
    std::string rest = "3 -1 17  200", token;
    std::vector<std::string> fields;
    while (true) {
        rest = NextToken(rest, token, " ");
        if (token.empty()) break;
        fields.push_back(token);
    }
    EXPECT_EQ(fields, (std::vector<std::string>{"3", "-1", "17", "200"}));
}

TEST(NextToken, LongSourceGivesNothing) {
    std::string token = "x";
    // 20478 characters still come back as one token; one more and both the token and the rest are
    // empty.
    EXPECT_EQ(NextToken(std::string(20479, 'a'), token, " "), "");
    EXPECT_EQ(token, "");
    EXPECT_EQ(NextToken(std::string(20478, 'a'), token, " "), "");
    EXPECT_EQ(token.size(), 20478u);
}

TEST(NextToken, TokenIsCutAtNul) {
    std::string token;
    std::string source("ab\0cd ef", 8);
    // The token ends at the NUL, yet the rest starts after the space, so cd is lost.
    EXPECT_EQ(NextToken(source, token, " "), "ef");
    EXPECT_EQ(token, "ab");
}

TEST(IntMin, PicksSmaller) {
    EXPECT_EQ(IntMin(65535, 120), 120);
    EXPECT_EQ(IntMin(3, 3), 3);
    EXPECT_EQ(IntMin(-4, 2), -4);
}
