/*
 * Makes and reads the keys of week pages. of() is the one range check, and every other way of
 * making a key goes through it: withMonth and withSlot throw where of() gives nothing. fromStored
 * parses key text back into a key. Slots 1..5 map to the letters A..E in both directions, and the
 * letter names the slot's table.
 */
#include "notes/WeekKey.h"

#include <stdexcept>

namespace tavi {

std::optional<WeekKey> WeekKey::of(int year, int month, int slot)
{
    if (year < kFirstYear || year > kLastYear || month < 1 || month > 12 || slot < 1 || slot > kSlots)
        return std::nullopt;
    return WeekKey(year, month, slot);
}

std::optional<WeekKey> WeekKey::fromStored(int slot, const QString &yearMonth)
{
    // Exactly the text yearMonth() gives: no sign, no spaces, no leading zero.
    if (yearMonth.size() < 5 || yearMonth.size() > 6)
        return std::nullopt;
    for (const QChar c : yearMonth) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    if (yearMonth[4] == u'0')
        return std::nullopt;
    // The year is always the first four characters because years run from 1000 to 9999, so
    // "202612" splits into 2026 and 12.
    const std::optional<WeekKey> key = of(yearMonth.left(4).toInt(), yearMonth.mid(4).toInt(), slot);
    // Rebuilding the text must give the same string, so any spelling that yearMonth() would never
    // produce is refused.
    if (!key || key->yearMonth() != yearMonth)
        return std::nullopt;
    return key;
}

std::optional<int> WeekKey::slotOfLetter(const QString &letter)
{
    if (letter.size() != 1)
        return std::nullopt;
    // Lower case is accepted: "c" becomes 'C' and gives slot 3.
    const char16_t c = letter[0].toUpper().unicode();
    if (c < u'A' || c >= u'A' + kSlots)
        return std::nullopt;
    return int(c - u'A') + 1;
}

QString WeekKey::yearMonth() const
{
    // Months are not padded: 2026 and 6 give "20266", 2026 and 12 give "202612".
    return QString::number(year_) + QString::number(month_);
}

QString WeekKey::tableName() const
{
    return QStringLiteral("tb_") + slotLetter();
}

QChar WeekKey::slotLetter() const
{
    return QChar(char16_t(u'A' + slot_ - 1));
}

WeekKey WeekKey::withMonth(int year, int month) const
{
    const std::optional<WeekKey> key = of(year, month, slot_);
    if (!key)
        throw std::out_of_range("no such month");
    return *key;
}

WeekKey WeekKey::withSlot(int slot) const
{
    const std::optional<WeekKey> key = of(year_, month_, slot);
    if (!key)
        throw std::out_of_range("no such week slot");
    return *key;
}

} // namespace tavi
