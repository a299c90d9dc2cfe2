/*
 * Loads the values of an id range with one query, then finds them by name without regard to letter
 * case. The constructor fills values_ and folded_ in step, so one index serves both. Find first
 * tries the places at and after its last hit, and turns to the folded names when those miss.
 */
#include "core/registry/sqlite/SqliteKeyValues.h"

#include "core/registry/sqlite/SqliteStatement.h"
#include "core/text/TextCompare.h"

namespace ostrel {

SqliteKeyValues::SqliteKeyValues(SqliteStatement& listAll, std::int64_t firstId,
                                 std::int64_t lastId) {
  StatementUse list(listAll);
  list->BindInt(1, firstId).BindInt(2, lastId);
  while (list->Step()) {
    values_.push_back({list->ColumnBytes(0), static_cast<std::uint32_t>(list->ColumnInt(2)),
                       list->ColumnBytes(3)});
    folded_.push_back(list->ColumnBytes(1));
  }
}

const SqliteKeyValues::Value* SqliteKeyValues::Find(std::string_view name) {
  // The same name as written is the same value: names are unique by their folded form.
  for (std::size_t at = next_; at < values_.size() && at <= next_ + 1; ++at) {
    if (values_[at].name == name) {
      // Names asked for in stored order skip folding: after a hit at 4, the next call tries 4,
      // then 5.
      next_ = at;
      return &values_[at];
    }
  }
  if (byFolded_.empty()) {
    byFolded_.reserve(folded_.size());
    for (std::size_t i = 0; i < folded_.size(); ++i) byFolded_.emplace(folded_[i], i);
  }
  const auto found = byFolded_.find(FoldCase(name));
  if (found == byFolded_.end()) return nullptr;
  next_ = found->second;
  return &values_[found->second];
}

}  // namespace ostrel
