/*
 * Turns a command's raw arguments into typed values that have been checked and can be looked up by
 * name. The free builders make Option descriptions, and needed() and nonEmpty() return altered
 * copies of one. The constructor reads the arguments once, passing each "--name" value and then
 * each positional through checked(), which parses by kind or throws UsageError. It stores every
 * result in one map shared by options and positionals, and the getters read it back with std::get.
 */
#include "tools/Arguments.h"

#include "notes/WeekKey.h"

#include <QStringList>

#include <algorithm>

namespace tavi::cli {

// Returns a copy, so one builder result can be used plain in one command and required in another.
Option Option::needed() const
{
    Option option = *this;
    option.required = true;
    return option;
}

Option Option::nonEmpty() const
{
    Option option = *this;
    option.notEmpty = true;
    return option;
}

Option text(const char *name) { return {name}; }
Option flag(const char *name) { return {name, Option::Kind::Flag}; }
Option number(const char *name, int first, int last, const char *hint)
{
    return {name, Option::Kind::Number, first, last, hint};
}
Option slot(const char *name) { return {name, Option::Kind::Slot}; }
Option month(const char *name) { return {name, Option::Kind::Month, 1, 12}; }
Option year(const char *name) { return {name, Option::Kind::Year, WeekKey::kFirstYear, WeekKey::kLastYear}; }
// The range stays unbounded; a Date is checked by parsing, not by first and last.
Option date(const char *name, const char *hint) { return {name, Option::Kind::Date, INT_MIN, INT_MAX, hint}; }
Option monitors(const char *name) { return {name, Option::Kind::Monitors}; }

namespace {

// How a message names a value: "--day (1 Monday .. 6 Saturday and Sunday)".
std::string shown(const Option &option, bool positional)
{
    std::string name = positional ? option.name : std::string("--") + option.name;
    if (option.hint)
        name += std::string(" (") + option.hint + ')';
    return name;
}

// A whole number as written by hand: digits with an optional '-', nothing around them.
std::optional<int> wholeNumber(const QString &text, int first, int last)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // QString::toInt also accepts a leading '+' and surrounding spaces, so those are refused here;
    // "13" for a month, or text too long for an int, gives no value either.
    if (!ok || value < first || value > last || text.startsWith(u'+') || text.trimmed() != text)
        return std::nullopt;
    return value;
}

std::variant<QString, int, QDate, Monitors, bool> checked(const Option &option, bool positional, const QString &text)
{
    using Kind = Option::Kind;
    switch (option.kind) {
    case Kind::Number:
    case Kind::Month:
    case Kind::Year:
        if (const std::optional<int> value = wholeNumber(text, option.first, option.last))
            return *value;
        // An unbounded Number, such as number("shift"), gets a message without a range.
        if (option.first == INT_MIN && option.last == INT_MAX)
            throw UsageError(shown(option, positional) + " takes a whole number");
        throw UsageError(shown(option, positional) + " takes a whole number from " + std::to_string(option.first)
                         + " to " + std::to_string(option.last));
    case Kind::Slot:
        if (const std::optional<int> value = WeekKey::slotOfLetter(text))
            return *value;
        throw UsageError(shown(option, positional) + " takes A, B, C, D or E");
    case Kind::Date:
        if (const QDate day = QDate::fromString(text, Qt::ISODate); day.isValid())
            return day;
        throw UsageError(std::string(option.name) + " is written YYYY-MM-DD"
                         + (option.hint ? std::string(" (") + option.hint + ')' : std::string()));
    case Kind::Monitors:
        if (std::optional<Monitors> list = parseMonitors(text))
            return *std::move(list);
        throw UsageError(shown(option, positional) + " is written " + kMonitorsForm);
    case Kind::Flag:
        // Reached only for a positional flag, since an option that is a flag is stored before
        // checked() could see it.
        return true;
    case Kind::Text:
        break;
    }
    return text;
}

} // namespace

Arguments::Arguments(std::span<char *const> args, const std::vector<Option> &options, const Positionals &positionals)
{
    QStringList loose;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string arg = args[i];
        // Only the first "--" ends the options; a later one is kept as positional text.
        if (arg == "--" && !optionsEnded) {
            optionsEnded = true; // what follows is text, even when it begins with '-'
            continue;
        }
        // A single-dash word such as "-5" is positional, not an option.
        if (optionsEnded || !arg.starts_with("--")) {
            loose.append(QString::fromLocal8Bit(args[i]));
            continue;
        }
        // Names match exactly, so "--folder=DIR" is an unknown option rather than folder with a
        // value.
        const auto option = std::ranges::find_if(options, [&](const Option &o) { return arg.substr(2) == o.name; });
        if (option == options.end())
            throw UsageError("unknown option " + arg);
        if (option->kind == Option::Kind::Flag) {
            values_[option->name] = true;
            continue;
        }
        if (i + 1 >= args.size())
            throw UsageError("option " + arg + " needs a value");
        // The next argument is taken as the value even when it begins with "--"; a repeated option
        // keeps its last value.
        values_[option->name] = checked(*option, false, QString::fromLocal8Bit(args[++i]));
    }
    // Checked only after every argument is read, since options may come in any order.
    for (const Option &option : options) {
        if (option.required && !has(option.name))
            throw UsageError(std::string("missing --") + option.name);
    }

    // With no positionals expected, the first stray word is named instead of a count.
    if (positionals.values.empty() && !loose.isEmpty())
        throw UsageError("unexpected argument " + loose.first().toStdString());
    if (loose.size() != qsizetype(positionals.values.size()))
        throw UsageError(std::string("expected ") + positionals.expected
                         + (positionals.textMayBeginWithDash ? " (after -- when it begins with -)" : ""));
    for (size_t i = 0; i < positionals.values.size(); ++i) {
        const Option &positional = positionals.values[i];
        if (positional.notEmpty && loose[qsizetype(i)].isEmpty())
            throw UsageError(std::string("expected ") + positionals.expected);
        // Positionals share the map with options, so a positional and an option with the same name
        // would overwrite each other.
        values_[positional.name] = checked(positional, true, loose[qsizetype(i)]);
    }
}

template<typename T>
std::optional<T> Arguments::get(const char *name) const
{
    // std::less<> lets the map be searched with the const char* directly.
    const auto found = values_.find(name);
    if (found == values_.end())
        return std::nullopt;
    // std::get throws std::bad_variant_access when the stored value has another type, such as
    // text() asked of a Number's int.
    return std::get<T>(found->second);
}

std::optional<QString> Arguments::text(const char *name) const { return get<QString>(name); }
std::optional<int> Arguments::number(const char *name) const { return get<int>(name); }
std::optional<QDate> Arguments::date(const char *name) const { return get<QDate>(name); }
std::optional<Monitors> Arguments::monitors(const char *name) const { return get<Monitors>(name); }

} // namespace tavi::cli
