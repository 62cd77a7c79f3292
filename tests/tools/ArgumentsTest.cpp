/*
 * Tests the tavi-cli argument parser by building Arguments from a word list and a spec of named
 * options plus one group of positional values, then checking either the parsed values or the exact
 * UsageError text. parse() holds one spec with every kind of value, so each case varies only the
 * words; the monitor test builds its own spec with one option. Values are checked while the words
 * are read, so a bad value refuses the whole command.
 */
#include "tools/Arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tavi::cli;

namespace {

// One command's worth of every kind of value.
Arguments parse(std::vector<std::string> words)
{
    // Arguments takes char pointers; words is taken by value so the strings behind those pointers
    // live through the call.
    std::vector<char *> args;
    for (std::string &word : words)
        args.push_back(word.data());
    return Arguments(args,
                     {text("folder"), flag("replace"), slot("slot").needed(), month("month"), year("year"),
                      number("day", 1, 6, "1 Monday .. 6 Saturday and Sunday"), number("shift")},
                     {"the DATE", {date("DATE", "see backups"), text("TEXT").nonEmpty()}, true});
}

} // namespace

TEST(Arguments, EveryValueIsCheckedAsItIsRead)
{
    // Accepted cases show a slot letter in either case, zero-padded years, a negative shift and
    // "--" ending the options so "--day" becomes the TEXT; each refusal must carry its exact
    // wording.
    const struct {
        std::vector<std::string> args;
        const char *message; // nullptr: accepted
    } cases[] = {
        {{"--slot", "c", "2026-06-01", "x"}, nullptr},
        {{"2026-06-01", "--month", "12", "--slot", "E", "--year", "02026", "--day", "6", "x"}, nullptr},
        {{"--slot", "A", "--shift", "-40", "--", "2026-06-01", "--day"}, nullptr},
        {{"--slot", "F", "2026-06-01", "x"}, "--slot takes A, B, C, D or E"},
        {{"--slot", "AB", "2026-06-01", "x"}, "--slot takes A, B, C, D or E"},
        {{"--slot", "A", "--month", "13", "2026-06-01", "x"}, "--month takes a whole number from 1 to 12"},
        {{"--slot", "A", "--month", "+7", "2026-06-01", "x"}, "--month takes a whole number from 1 to 12"},
        {{"--slot", "A", "--month", " 7", "2026-06-01", "x"}, "--month takes a whole number from 1 to 12"},
        {{"--slot", "A", "--year", "999", "2026-06-01", "x"}, "--year takes a whole number from 1000 to 9999"},
        {{"--slot", "A", "--year", "10000", "2026-06-01", "x"}, "--year takes a whole number from 1000 to 9999"},
        {{"--slot", "A", "--day", "0", "2026-06-01", "x"},
         "--day (1 Monday .. 6 Saturday and Sunday) takes a whole number from 1 to 6"},
        {{"--slot", "A", "--shift", "3.5", "2026-06-01", "x"}, "--shift takes a whole number"},
        {{"--slot", "A", "2026-02-30", "x"}, "DATE is written YYYY-MM-DD (see backups)"},
        {{"--slot", "A", "2026-06-01", ""}, "expected the DATE"},
        {{"--slot", "A", "2026-06-01"}, "expected the DATE (after -- when it begins with -)"},
        {{"--slot", "A", "2026-06-01", "x", "y"}, "expected the DATE (after -- when it begins with -)"},
        {{"2026-06-01", "x"}, "missing --slot"},
        {{"--slot", "A", "--colour", "red", "2026-06-01", "x"}, "unknown option --colour"},
        {{"--slot", "A", "2026-06-01", "--> x"}, "unknown option --> x"},
        {{"2026-06-01", "x", "--slot"}, "option --slot needs a value"},
    };
    // joined wraps each word in brackets so empty and spaced words show; an unexpected refusal is
    // compared with "(accepted)" so the real message is printed.
    for (const auto &c : cases) {
        std::string joined;
        for (const std::string &word : c.args)
            joined += '[' + word + ']';
        try {
            parse(c.args);
            EXPECT_EQ(c.message, nullptr) << joined;
        } catch (const UsageError &error) {
            EXPECT_STREQ(error.what(), c.message ? c.message : "(accepted)") << joined;
        }
    }
    std::string stray = "x";
    char *const strayArgs[] = {stray.data()};
    EXPECT_THROW(Arguments(strayArgs, {text("folder")}), UsageError); // a command without positional arguments
}

TEST(Arguments, ValuesAreTheirKinds)
{
    const Arguments args = parse({"--replace", "--slot", "e", "--month", "07", "--year", "02026", "--folder", "--day",
                                  "--", "2026-06-01", "--replace"});
    EXPECT_TRUE(args.has("replace"));
    // The slot letter e reads as the number 5.
    EXPECT_EQ(args.number("slot"), 5);
    // Zero-padded values read as plain numbers: 07 is 7 and 02026 is 2026.
    EXPECT_EQ(args.number("month"), 7);
    EXPECT_EQ(args.number("year"), 2026);
    EXPECT_EQ(args.text("folder"), QStringLiteral("--day")); // an option's value is never an option
    EXPECT_EQ(args.date("DATE"), QDate(2026, 6, 1));
    EXPECT_EQ(args.text("TEXT"), QStringLiteral("--replace"));
    // After "--" the second "--replace" is the TEXT, and "--day" was taken as the folder, so day
    // is never set.
    EXPECT_FALSE(args.has("day"));

    const Arguments none = parse({"--slot", "A", "2026-06-01", "x"});
    EXPECT_FALSE(none.has("replace"));
    // An option not given reads as nullopt, not zero.
    EXPECT_EQ(none.number("year"), std::nullopt);
}

TEST(Arguments, MonitorListsAreReadWithTheirPlaces)
{
    using tavi::Monitor;
    const struct {
        const char *text;
        std::vector<Monitor> expected; // empty: refused
    } cases[] = {
        {"1920x1080", {{{}, {1920, 1080}, 1, {0, 0}, true}}},
        {"3840x2160@2,1920x1080", {{{}, {3840, 2160}, 2, {0, 0}, true}, {{}, {1920, 1080}, 1, {1920, 0}, false}}},
        {"DP-1:2560x1440@1.25+0+0,1920x1080-1920+180",
         {{"DP-1", {2560, 1440}, 1.25, {0, 0}, true}, {{}, {1920, 1080}, 1, {-1920, 180}, false}}},
        {"", {}}, {"1920x", {}}, {"1920x1080,", {}}, {"0x1080", {}}, {"1920x1080@", {}}, {"1920x1080@0.1", {}},
        {"1920x1080+5", {}}, {"40000x10", {}}, {" 1920x1080", {}},
    };
    // Refused lists include empty text, a missing height, a trailing comma, zero width, a missing
    // or tiny scale, a lone offset, an oversize width and a leading space.
    for (const auto &c : cases) {
        std::string option = "--screens", value = c.text;
        char *const args[] = {option.data(), value.data()};
        try {
            const Arguments parsed(args, {monitors("screens")});
            EXPECT_EQ(*parsed.monitors("screens"), tavi::Monitors(c.expected.begin(), c.expected.end())) << c.text;
        } catch (const UsageError &error) {
            EXPECT_TRUE(c.expected.empty()) << c.text;
            // Every refusal carries the same fixed message showing the format and an example.
            EXPECT_STREQ(error.what(), "--screens is written WxH[@SCALE][+X+Y],... (e.g. 3840x2160@2,1920x1080+1920+0)");
        }
    }
}
