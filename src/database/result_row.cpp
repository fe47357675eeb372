/*
 * Reads fields of the current row of an SQLite statement by column name and turns them into Qt
 * values. A ResultRow asks its ColumnIndex for the position of a name, checks for NULL, then
 * fetches the value or text there. The index, the kept columns and the text pools live in
 * ColumnIndex and change inside const calls, so one ColumnIndex serves the successive rows of a
 * query and must not outlive the statement it refers to.
 */
#include "database/result_row.h"

#include "database/database_error.h"
#include "database/sql_value.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <sqlite3.h>

#include <cstring>
#include <string_view>
#include <unordered_map>

namespace orvo {

struct ColumnIndex::TextPool {
    // Together with std::equal_to<> this lets find() take a string_view, so a lookup builds no
    // std::string.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view bytes) const
        {
            return std::hash<std::string_view>{}(bytes);
        }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> texts;
    // The entry found or added last (entries stay put when the map grows).
    const decltype(texts)::value_type *last = nullptr;
    int reads = 0;
    int repeats = 0;
    bool off = false;
};

ColumnIndex::ColumnIndex(const SQLite::Statement &statement, const std::string &prefix,
                         bool shareRepeatedTexts)
    : statement_(statement), prefix_(prefix), shareRepeatedTexts_(shareRepeatedTexts)
{
    const int count = statement.getColumnCount();
    columns_.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const std::string name = statement.getColumnName(i);
        // Only names under the prefix are kept, without it, but with their position in the whole
        // result: with the prefix "t.", a column "t.id" at position 3 is stored as ("id", 3). An
        // empty prefix keeps them all.
        if (name.compare(0, prefix.size(), prefix) == 0)
            columns_.emplace_back(name.substr(prefix.size()), i);
    }
}

int ColumnIndex::operator()(const char *column) const
{
    const std::size_t count = columns_.size();
    for (std::size_t k = 0; k < count; ++k) {
        // The search wraps around: after a hit on the last of 3 columns next_ is 3, and 3 % 3
        // starts again at 0. With no columns the loop body, and so the modulo, never runs.
        const std::size_t at = (next_ + k) % count;
        if (std::strcmp(columns_[at].first.c_str(), column) == 0) {
            next_ = at + 1;
            return columns_[at].second;
        }
    }
    // Unknown here: let the statement raise its own error for the name.
    return statement_.getColumnIndex((prefix_ + column).c_str());
}

const SQLite::Column &ColumnIndex::at(int index) const
{
    // Sized by the statement's column count, not by columns_, because the index counts the columns
    // outside the prefix too.
    if (values_.empty())
        values_.resize(std::size_t(statement_.getColumnCount()));
    auto &value = values_.at(std::size_t(index));
    if (!value)
        value.emplace(statement_.getColumn(index));
    return *value;
}

// Defined here because destroying the pools needs the complete TextPool, which the header only
// declares.
ColumnIndex::~ColumnIndex() = default;

QString ColumnIndex::text(int index) const
{
    const SQLite::Column &value = at(index);
    // The text is fetched before its size, so that the byte count is that of the UTF-8 form.
    const char *data = value.getText();
    const int size = value.getBytes();
    if (!shareRepeatedTexts_)
        return QString::fromUtf8(data, size);
    // The call to at() above has already sized values_, so its size is usable here.
    if (pools_.empty())
        pools_.resize(values_.size());
    auto &pool = pools_.at(std::size_t(index));
    if (!pool)
        pool = std::make_unique<TextPool>();
    if (pool->off)
        return QString::fromUtf8(data, size);
    ++pool->reads;
    const std::string_view bytes(data, std::size_t(size));
    // Rows in album order repeat the value of the row before: no hashing.
    if (pool->last && pool->last->first == bytes) {
        ++pool->repeats;
        return pool->last->second;
    }
    if (const auto found = pool->texts.find(bytes); found != pool->texts.end()) {
        ++pool->repeats;
        pool->last = &*found;
        return found->second;
    }
    QString text = QString::fromUtf8(data, size);
    // A column of distinct values (ids, titles) gains nothing: once most of
    // its first reads were new, stop looking.
    if (pool->reads >= 32 && pool->repeats * 4 < pool->reads) {
        pool->off = true;
        pool->last = nullptr;
        pool->texts = {};
    } else {
        // The key is a copy of the bytes, as SQLite's buffer does not outlast the row.
        pool->last = &*pool->texts.emplace(bytes, text).first;
    }
    return text;
}

// own_ is declared before columns_, so it exists when the reference is bound to it.
ResultRow::ResultRow(const SQLite::Statement &statement, std::string prefix)
    : own_(std::in_place, statement, prefix), columns_(*own_)
{
}

// own_ stays empty here, so the given ColumnIndex must outlive the row.
ResultRow::ResultRow(const ColumnIndex &columns) : columns_(columns) {}

int ResultRow::index(const char *column, bool required) const
{
    const int index = columns_(column);
    const SQLite::Column &value = columns_.at(index);
    if (required && value.isNull())
        throw DatabaseError("NULL found in the NOT NULL column \"" + std::string(value.getName()) +
                                '"',
                            SQLITE_CONSTRAINT, SQLITE_CONSTRAINT_NOTNULL);
    return index;
}

const SQLite::Column &ResultRow::value(const char *column, bool required) const
{
    return columns_.at(index(column, required));
}

QString ResultRow::text(const char *column) const
{
    return columns_.text(index(column, true));
}

std::optional<QString> ResultRow::optionalText(const char *column) const
{
    const int at = index(column, false);
    // NULL is tested first because ColumnIndex::text() makes no such check, and null must stay
    // distinct from an empty text.
    if (columns_.at(at).isNull())
        return std::nullopt;
    return columns_.text(at);
}

qint64 ResultRow::integer(const char *column) const
{
    return value(column, true).getInt64();
}

bool ResultRow::boolean(const char *column) const
{
    return integer(column) != 0;
}

QDateTime ResultRow::dateTime(const char *column) const
{
    return sql::fromEpochSeconds(integer(column));
}

} // namespace orvo
