#include "core/registry/RegistryAccessor.h"

#include <iterator>
#include <memory>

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
    unread.assign(std::make_move_iterator(names.begin() + static_cast<std::ptrdiff_t>(next)),
                  std::make_move_iterator(names.end()));
    throw;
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
