#pragma once

#include <QChar>
#include <QString>

#include <compare>
#include <optional>

namespace tavi {

// One week page: a month of a year and one of its five week slots (A to E).
// The notes database keys it by the text year + month without leading zeros
// ("20266", "202612") in the slot's table (tb_A .. tb_E). Only valid keys can
// be made, so a key that nothing would show is never stored.
class WeekKey {
public:
    static constexpr int kFirstYear = 1000; // four digits: the key text splits after them
    static constexpr int kLastYear = 9999;
    static constexpr int kSlots = 5;

    // Nothing when the year, month or slot is out of range.
    static std::optional<WeekKey> of(int year, int month, int slot);
    // The key of a stored row: the slot and its key text; nothing for text
    // that names no month (a row nothing shows).
    static std::optional<WeekKey> fromStored(int slot, const QString &yearMonth);
    // Slot letters A..E (either case) as 1..5; nothing for anything else.
    static std::optional<int> slotOfLetter(const QString &letter);

    int year() const { return year_; }
    int month() const { return month_; }
    int slot() const { return slot_; }
    QString yearMonth() const;  // "20266"
    QString tableName() const;  // "tb_A"
    QChar slotLetter() const;   // 'A'
    // The same slot in another month (which must be valid).
    WeekKey withMonth(int year, int month) const;
    WeekKey withSlot(int slot) const;

    friend auto operator<=>(const WeekKey &, const WeekKey &) = default;

private:
    WeekKey(int year, int month, int slot) : year_(year), month_(month), slot_(slot) {}
    int year_;
    int month_;
    int slot_;
};

} // namespace tavi
