/*
 * Default behaviour for stores that do not supply their own: reading values one by one, checking
 * write access by opening keys, and a write hold that locks nothing. ReadValues works on the key
 * already open, while CheckKeyWritable opens keys itself and replaces it.
 */
#include "core/registry/RegistryAccessor.h"

#include <iterator>
#include <memory>

#include "core/errors/ConfigError.h"
#include "core/registry/RegistryKeyText.h"

namespace ostrel {

void RegistryAccessor::ReadValues(const ValueTypeFilter& wanted, const ValueVisitor& visit,
                                  std::vector<std::string>& unread) {
  std::vector<std::string> names = GetValueNames();
  std::size_t next = 0;
  try {
    for (; next < names.size(); ++next) {
      const std::string& name = names[next];
      const std::optional<ValueInfo> info = GetDataInfo(name);
      if (!info || !wanted(info->type)) continue;
      const std::string data = ReadData(name);
      visit(ValueView{name, info->type, data});
    }
  } catch (...) {
    // `next` still points at the value that failed, also when `visit` threw: with five names and a
    // failure at index 2, the last three are handed back.
    unread.assign(std::make_move_iterator(names.begin() + static_cast<std::ptrdiff_t>(next)),
                  std::make_move_iterator(names.end()));
    throw;
  }
}

void RegistryAccessor::CheckKeyWritable(std::string_view path) {
  while (path.ends_with('\\')) path.remove_suffix(1);
  for (;;) {
    if (OpenKeyReadOnly(path)) {
      const bool writable = OpenKey(path);
      CloseKey();
      if (!writable) throw RegistryError(KeyNotText(path, "opened for writing"));
      return;
    }
    // The root itself has been tried by now: "\A\B" is followed by "\A" and then "".
    if (path.empty()) return;
    const std::size_t parent = path.rfind('\\');
    path = path.substr(0, parent == std::string_view::npos ? 0 : parent);
  }
}

namespace {

class NoWriteHold final : public RegistryWriteHold {
 public:
  void Commit() override {}
};

}  // namespace

std::unique_ptr<RegistryWriteHold> RegistryStore::HoldWriteLock() {
  return std::make_unique<NoWriteHold>();
}

}  // namespace ostrel
