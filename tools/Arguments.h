#pragma once

#include "platform/Monitors.h"

#include <QDate>
#include <QString>

#include <climits>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace tavi::cli {

// Wrong arguments: the command's usage line follows the message (exit 2).
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One option ("--name VALUE", or a flag) or positional argument, and what its
// value must be. Values are checked as they are read, so a command never
// sees one it cannot use.
struct Option {
    enum class Kind { Text, Number, Slot, Month, Year, Date, Monitors, Flag };

    const char *name;           // "folder" for --folder; "DATE" for a positional argument
    Kind kind = Kind::Text;
    int first = INT_MIN;        // a Number's range
    int last = INT_MAX;
    const char *hint = nullptr; // in brackets after the name in a message
    bool required = false;      // for an option; positional arguments always are
    bool notEmpty = false;      // for a text

    Option needed() const;
    Option nonEmpty() const;
};

Option text(const char *name);
Option flag(const char *name);
Option number(const char *name, int first = INT_MIN, int last = INT_MAX, const char *hint = nullptr);
Option slot(const char *name);  // A..E in either case, as 1..5
Option month(const char *name); // 1..12
Option year(const char *name);  // the years a week can have
Option date(const char *name, const char *hint = nullptr); // YYYY-MM-DD
Option monitors(const char *name); // WxH[@SCALE][+X+Y],... (parseMonitors)

// The arguments after the options. expected is what they are, for the
// message when their number is wrong ("IN and OUT").
struct Positionals {
    const char *expected = "";
    std::vector<Option> values;
    bool textMayBeginWithDash = false; // the message then says how: after --
};

// A command's arguments: options in any order and place, the positional
// ones in their order. "--" ends the options, so what follows may begin
// with '-'; an unknown option, a missing or wrong value and a wrong number
// of positional arguments throw UsageError.
class Arguments {
public:
    Arguments(std::span<char *const> args, const std::vector<Option> &options, const Positionals &positionals = {});

    bool has(const char *name) const { return values_.contains(name); }
    std::optional<QString> text(const char *name) const;
    std::optional<int> number(const char *name) const; // a Number, Slot, Month or Year
    std::optional<QDate> date(const char *name) const;
    std::optional<Monitors> monitors(const char *name) const;

private:
    using Value = std::variant<QString, int, QDate, Monitors, bool>;
    template<typename T>
    std::optional<T> get(const char *name) const;

    std::map<std::string, Value, std::less<>> values_;
};

} // namespace tavi::cli
