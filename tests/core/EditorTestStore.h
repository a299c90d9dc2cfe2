#pragma once

#include <memory>

#include "core/RegistryAccessor.h"

namespace ostrel::testing {

// The registry store of one test of the editor's rules, empty at first: on Linux the SQLite store
// on a temporary file; on Windows the registry itself, relocated below a fresh key of this test
// that goes with everything below it when this object goes.
class EditorTestStore {
 public:
  EditorTestStore();
  ~EditorTestStore();
  EditorTestStore(const EditorTestStore&) = delete;
  EditorTestStore& operator=(const EditorTestStore&) = delete;

  RegistryStore& Store();

  // Whether values come back in the order they were written (Wine lists them by name).
  static bool KeepsCreationOrder();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ostrel::testing
